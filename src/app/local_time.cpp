/*
 * Sets TZ and applies it with tzset, so that localtime_r converts by it; a null or unconvertible
 * time gives null.
 */
#include "app/local_time.h"

#include <cstdlib>

void set_central_european_time()
{
  setenv("TZ", central_european_tz, 1);
  tzset();
}

const std::tm* local_time(const std::time_t* t)
{
  static std::tm buffer;
  if (!t || !localtime_r(t, &buffer)) return nullptr;
  return &buffer;
}
