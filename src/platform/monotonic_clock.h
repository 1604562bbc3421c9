// The program's one monotonic clock: time since boot, suspended time
// included, never set back by a change of the wall clock. Every tick count,
// deadline and pacing of the program reads it, so its readings compare
// across areas. Any thread.
#pragma once

#include <cstdint>

// Milliseconds; 64 bits, so it never wraps.
uint64_t monotonic_ms();
// Microseconds of the same clock.
int64_t monotonic_us();
