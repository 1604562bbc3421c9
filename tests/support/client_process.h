// The client program started as a process from a folder, against the
// development room's test server (LOCAL_TEST), with its standard output and
// error read line by line.
#pragma once

#include "support/temp_dir.h"

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

class ClientProcess {
public:
  using clock_type = std::chrono::steady_clock;
  using ms = std::chrono::milliseconds;
  // Waits take up to a minute by default: a loaded machine is slow, and a
  // wait ends as soon as what it waits for comes.

  // `env`: extra variables of the client's environment.
  ClientProcess(const std::string& program, const std::string& cwd, const std::string& runtime_dir,
                const std::vector<std::pair<std::string, std::string>>& env = {});
  ~ClientProcess();
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }

  // Reads what the client writes for `time`.
  void read_for(ms time);
  // Waits until a line for which `match` holds arrives after line `from`;
  // its index, or -1 when the time is up.
  template <class Match>
  int wait_for(Match match, size_t from = 0, ms timeout = std::chrono::seconds(60))
  {
    const auto end = clock_type::now() + timeout;
    for (;;) {
      for (size_t i = from; i < m_lines.size(); ++i)
        if (match(m_lines[i])) return int(i);
      from = std::max(from, m_lines.size());
      if (clock_type::now() >= end) return -1;
      read_some(std::min(end, clock_type::now() + ms(100)));
    }
  }
  int wait_line(const std::string& line, size_t from = 0, ms timeout = std::chrono::seconds(60))
  {
    return wait_for([&](const std::string& l) { return l == line; }, from, timeout);
  }
  // Waits for the next line equal to `line` after the last one found so (a
  // cursor through the output); false when none came in time.
  bool next_line(const std::string& line, ms timeout = std::chrono::seconds(60));
  // Waits until a line equal to `line` has arrived at any point of the run.
  bool seen_line(const std::string& line, ms timeout = std::chrono::seconds(60))
  {
    return wait_line(line, 0, timeout) >= 0;
  }
  // Index of the first line equal to `line`, or -1.
  int index_of(const std::string& line) const;
  int count(const std::string& line) const { return int(std::count(m_lines.begin(), m_lines.end(), line)); }
  // The last line that starts with `prefix` (without the prefix); empty when none did.
  std::string last_with_prefix(const std::string& prefix) const;

  // Waits for the process to end; its exit status, or -1 on time-out.
  int wait_exit(ms timeout = std::chrono::seconds(60));
  // Quits the client as closing the lobby does (SIGTERM); its exit status.
  int quit(ms timeout = std::chrono::seconds(60));

  const std::vector<std::string>& lines() const { return m_lines; }
  const std::string& errors() const { return m_errors; }

private:
  bool read_some(clock_type::time_point end);

  pid_t m_pid = -1;
  int m_out = -1, m_err = -1;
  bool m_exited = false;
  std::string m_partial, m_errors;
  std::vector<std::string> m_lines;
  size_t m_cursor = 0;
};

// A folder from which the client runs like from its installation (the
// build tree's files linked in), with a settings file of its own.
class ClientFolder {
public:
  ClientFolder(const std::string& install_dir, const std::string& settings);
  const std::string& path() const { return folder.path(); }
  std::string settings_file() const { return folder.path() + "/settings.ini"; }
  // Waits until the settings file holds `text`.
  bool settings_hold(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
  TempDir folder;
};
