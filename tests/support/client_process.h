// The client program started as a process from a folder, against the
// development room's test server (LOCAL_TEST), with its standard output and
// error read line by line; and a few looks at the X server it draws on.
#pragma once

#include "support/gui_app.h"
#include "support/temp_dir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class ClientProcess {
public:
  using clock_type = std::chrono::steady_clock;

  // `env`: extra variables of the client's environment.
  ClientProcess(const std::string& program, const std::string& cwd, const std::string& runtime_dir,
                const std::vector<std::pair<std::string, std::string>>& env = {})
  {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]);
      close(err[0]);
      if (chdir(cwd.c_str()) != 0) _exit(121);
      setenv("LOCAL_TEST", "1", 1);
      setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
  }
  ~ClientProcess()
  {
    if (m_pid > 0 && !m_exited) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
    if (m_err >= 0) close(m_err);
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }

  // Reads what the client wrote for about `ms` milliseconds.
  void read_for(std::chrono::milliseconds ms)
  {
    const auto end = clock_type::now() + ms;
    while (clock_type::now() < end) read_some(end);
  }
  // Waits until a line for which `match` holds arrives after line `from`;
  // its index, or -1 when the time is up.
  template <class Match>
  int wait_for(Match match, size_t from = 0, std::chrono::milliseconds timeout = std::chrono::seconds(60))
  {
    const auto end = clock_type::now() + timeout;
    for (;;) {
      for (size_t i = from; i < m_lines.size(); ++i)
        if (match(m_lines[i])) return int(i);
      from = std::max(from, m_lines.size());
      if (clock_type::now() >= end) return -1;
      read_some(std::min(end, clock_type::now() + std::chrono::milliseconds(100)));
    }
  }
  int wait_line(const std::string& line, size_t from = 0, std::chrono::milliseconds timeout = std::chrono::seconds(60))
  {
    return wait_for([&](const std::string& l) { return l == line; }, from, timeout);
  }
  // Waits for the process to end; its exit status, or -1 on time-out.
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(60))
  {
    const auto end = clock_type::now() + timeout;
    while (clock_type::now() < end) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exited = true;
        while (read_some(clock_type::now() + std::chrono::milliseconds(100))) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      read_some(clock_type::now() + std::chrono::milliseconds(50));
    }
    return -1;
  }
  const std::vector<std::string>& lines() const { return m_lines; }
  const std::string& errors() const { return m_errors; }
  int count(const std::string& line) const { return int(std::count(m_lines.begin(), m_lines.end(), line)); }

private:
  bool read_some(clock_type::time_point end)
  {
    pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    const int ms = int(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(end - clock_type::now()).count()));
    if (poll(fds, 2, ms) <= 0) return false;
    char buf[4096];
    bool got = false;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(m_out, buf, sizeof buf);
      if (n > 0) {
        got = true;
        m_partial.append(buf, size_t(n));
        size_t nl;
        while ((nl = m_partial.find('\n')) != std::string::npos) {
          m_lines.push_back(m_partial.substr(0, nl));
          m_partial.erase(0, nl + 1);
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(m_err, buf, sizeof buf);
      if (n > 0) {
        got = true;
        m_errors.append(buf, size_t(n));
      }
    }
    return got;
  }

  pid_t m_pid = -1;
  int m_out = -1, m_err = -1;
  bool m_exited = false;
  std::string m_partial, m_errors;
  std::vector<std::string> m_lines;
};

// A folder from which the client runs like from its installation (the
// build tree's files linked in), with a settings file of its own.
class ClientFolder {
public:
  ClientFolder(const std::string& install_dir, const std::string& settings)
  {
    namespace fs = std::filesystem;
    for (const char* entry : {"gfx", "locale"})
      fs::create_directory_symlink(fs::path(install_dir) / entry, fs::path(folder.path()) / entry);
    for (const char* entry : {"badwords.def", "dialogs.ini"})
      fs::create_symlink(fs::path(install_dir) / entry, fs::path(folder.path()) / entry);
    std::ofstream(fs::path(folder.path()) / "settings.ini") << settings;
  }
  const std::string& path() const { return folder.path(); }

private:
  TempDir folder;
};

// The top-level windows mapped on the screen, with their titles (the
// client is the only program on the test display).
struct screen_window_t {
  Window id = 0;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  bool has_icon = false;  // _NET_WM_ICON is set
};

inline std::vector<screen_window_t> screen_windows()
{
  std::vector<screen_window_t> out;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return out;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
      screen_window_t w;
      w.id = children[i];
      w.x = a.x;
      w.y = a.y;
      w.width = a.width;
      w.height = a.height;
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name) {
        w.title = name;
        XFree(name);
      }
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, left = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, children[i], icon, 0, 2, False, XA_CARDINAL, &type, &format, &items, &left,
                             &data) == Success &&
          type == XA_CARDINAL && items == 2) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        w.has_icon = v[0] > 0 && v[1] > 0;
      }
      if (data) XFree(data);
      out.push_back(w);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return out;
}

// The mapped window whose title contains `title`, or an empty entry.
inline screen_window_t screen_window(const std::string& title)
{
  for (const screen_window_t& w : screen_windows())
    if (w.title.find(title) != std::string::npos) return w;
  return {};
}
