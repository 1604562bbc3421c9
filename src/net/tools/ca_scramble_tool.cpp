// Build tool: turns the room's PEM CA bundle into a C++ source holding it in
// scrambled form (net/ca_scramble.h).
//   morvask_ca_scramble <bundle.pem> <output.cpp>
#include <cstdio>
#include <string>

#include "common/whole_file.h"
#include "net/ca_scramble.h"

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <bundle.pem> <output.cpp>\n", argv[0]);
    return 2;
  }
  std::string data;
  if (!read_whole_file(argv[1], data)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  if (data.empty()) {
    std::fprintf(stderr, "%s is empty\n", argv[1]);
    return 1;
  }
  auto* bytes = reinterpret_cast<unsigned char*>(data.data());
  ca_scramble(bytes, data.size());
  std::string out = "// Generated from the room's CA bundle; do not edit.\n#include <cstddef>\n"
                    "extern const unsigned char g_embedded_ca[] = {";
  char buf[8];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%u,", i % 16 ? "" : "\n  ", unsigned(bytes[i]));
    out += buf;
  }
  out += "\n};\nextern const size_t g_embedded_ca_size = " + std::to_string(data.size()) + ";\n";
  if (!write_whole_file(argv[2], out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
