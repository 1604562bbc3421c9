#include "common/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

void debug_print(const char* format, ...)
{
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
