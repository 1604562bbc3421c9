// The client the updater end-to-end tests install: records how it was
// started ("<pid> <working directory> <argv[0]> <argument count>") in
// marker.txt of its working directory, and ends.
#include <unistd.h>

#include <climits>
#include <cstdio>

int main(int argc, char** argv)
{
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return 1;
  std::FILE* f = std::fopen("marker.txt", "a");
  if (!f) return 1;
  std::fprintf(f, "%ld %s %s %d\n", long(::getpid()), cwd, argv[0], argc - 1);
  return std::fclose(f) == 0 ? 0 : 1;
}
