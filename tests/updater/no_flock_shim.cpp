// Loaded into the updater with LD_PRELOAD by its end-to-end tests: an
// installation on a file system without locks (an NFSv3 mount whose lock
// daemon is not running), where every flock fails. The error is ENOLCK, or
// the number in MORVASK_TEST_FLOCK_ERRNO.
#include <cerrno>
#include <cstdlib>

extern "C" int flock(int, int)
{
  const char* v = std::getenv("MORVASK_TEST_FLOCK_ERRNO");
  errno = v ? std::atoi(v) : ENOLCK;
  return -1;
}
