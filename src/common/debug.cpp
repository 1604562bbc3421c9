#include "common/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>

namespace {

// Whether the debug output goes anywhere: standard output closed, or sent
// to /dev/null (a launcher's), reads nothing, so nothing is formatted or
// written for it. Asked once.
bool output_is_read()
{
  static const bool read = [] {
    struct stat out {};
    if (fstat(1, &out) != 0) return false;
    struct stat null {};
    return !(S_ISCHR(out.st_mode) && stat("/dev/null", &null) == 0 && out.st_rdev == null.st_rdev);
  }();
  return read;
}

}  // namespace

void debug_print(const char* format, ...)
{
  if (!output_is_read()) return;
  char local[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(local, sizeof local, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof local) {
    std::fputs(local, stdout);
  } else {
    std::vector<char> heap(static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(heap.data(), heap.size(), format, args);
    va_end(args);
    std::fputs(heap.data(), stdout);
  }
  std::fflush(stdout);
}

void assert_failed(const char* function)
{
  debug_print("assert: '%s'\n", function);
  std::abort();
}
