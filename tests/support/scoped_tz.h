// Sets the TZ variable for the life of a test fixture and puts back what
// was there (or unsets it), so local-time output is the same everywhere.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTz {
public:
  explicit ScopedTz(const char* tz = "CET-1CEST,M3.5.0,M10.5.0/3")
  {
    if (const char* old = std::getenv("TZ")) m_saved = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz()
  {
    if (m_saved)
      setenv("TZ", m_saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

private:
  std::optional<std::string> m_saved;
};
