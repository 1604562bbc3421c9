// A folder on a file system without locks (an NFSv3 mount whose lock
// daemon is not running), where every flock fails: loaded with LD_PRELOAD
// into a program a test starts (the updater, a child of a test binary),
// never linked into one. The error is ENOLCK, or the number in
// MORVASK_TEST_FLOCK_ERRNO. (Not in support/'s own folder: its files all go
// into the helper library every test links.)
#include <cerrno>
#include <cstdlib>

extern "C" int flock(int, int)
{
  const char* v = std::getenv("MORVASK_TEST_FLOCK_ERRNO");
  errno = v ? std::atoi(v) : ENOLCK;
  return -1;
}
