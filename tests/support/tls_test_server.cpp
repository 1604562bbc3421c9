/*
 * Finds the development room's files by name through devroom_path().
 */
#include "support/tls_test_server.h"

#include "support/test_paths.h"

std::string devroom_file(const std::string& name) { return devroom_path(name); }
