// Paths in the folders the build names to the tests: the source tree, the
// build tree and the development room's files in it.
//
// Join them here rather than in a test: GCC 12 at -O3 warns wrongly
// (-Warray-bounds) about `std::string(MORVASK_DEVROOM_DIR) + "/x"` and the
// like when it sees the whole folder, which depends on where the tree is
// built (a short folder shows it). The test `release_paths_check` compiles
// every test source that joins a folder so in a Release build at short
// folders.
#pragma once

#include <string>
#include <string_view>

// "<source tree>/<relative>"
std::string source_path(std::string_view relative);
// "<build tree>/<relative>"
std::string binary_path(std::string_view relative);
// "<build tree>/devroom/<relative>"
std::string devroom_path(std::string_view relative);
