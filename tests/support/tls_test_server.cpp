#include "support/tls_test_server.h"

std::string devroom_file(const std::string& name) { return std::string(MORVASK_DEVROOM_DIR) + "/" + name; }
