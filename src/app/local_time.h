// Central European time for every time the program shows, whatever the
// machine's own zone.
#pragma once

#include <ctime>

// The time-zone rule of the room: Central European time with its summer time.
inline constexpr const char* central_european_tz = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ to that rule. Call once in main(), before any thread starts
// (setenv is not safe while other threads read the environment).
void set_central_european_time();

// The broken-down local time of `t` in one buffer shared by every caller and
// overwritten by the next call. GUI thread only.
const std::tm* local_time(const std::time_t* t);
