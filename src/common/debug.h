// Debug output and the program's assert convention.
#pragma once

// printf-style debug output to standard output, flushed at once. No newline
// is added; there are no levels and no log file. Safe from any thread (lines
// of different threads may interleave). Where standard output is closed or
// /dev/null nothing is formatted.
void debug_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints "assert: '<function>'\n" to the debug output and ends the program
// through the crash path (abort, which the crash handler reports).
[[noreturn]] void assert_failed(const char* function);

// A broken internal invariant: always checked.
#define MV_ASSERT(cond) \
  do { \
    if (!(cond)) assert_failed(__PRETTY_FUNCTION__); \
  } while (0)

// A caller's limit (empty list, null position, ...): checked in debug and
// test builds, where it ends the program like MV_ASSERT.
#ifdef MORVASK_DEBUG_ASSERTS
#define MV_DEBUG_ASSERT(cond) MV_ASSERT(cond)
#else
#define MV_DEBUG_ASSERT(cond) \
  do { \
  } while (0)
#endif
