#include "support/test_paths.h"

namespace {

// Out of line, with the folder as a run-time value: the compiler sees no
// literal's length to reason about.
[[gnu::noipa]] std::string joined(std::string_view folder, std::string_view relative)
{
  std::string out;
  out.reserve(folder.size() + 1 + relative.size());
  out.append(folder);
  out.push_back('/');
  out.append(relative);
  return out;
}

}  // namespace

std::string source_path(std::string_view relative) { return joined(MORVASK_SOURCE_DIR, relative); }

std::string binary_path(std::string_view relative) { return joined(MORVASK_BINARY_DIR, relative); }

std::string devroom_path(std::string_view relative) { return joined(MORVASK_DEVROOM_DIR, relative); }
