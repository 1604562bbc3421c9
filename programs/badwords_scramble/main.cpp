// Writes the scrambled bad-words list that the client reads:
//   badwords_scramble <plain list> <badwords.def>
// Scrambling is its own inverse, so a scrambled file turns back into text.
#include "app/badwords_scramble.h"
#include "common/whole_file.h"
#include "room_config.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <input> <output>\n", argv[0]);
    return 2;
  }
  std::string data;
  if (!read_whole_file(argv[1], data)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  badwords_scramble(data, room::badwords_key);
  if (!write_whole_file(argv[2], data)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
