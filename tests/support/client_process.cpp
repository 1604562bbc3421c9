/*
 * Runs a program as a child process in a given folder and reads what it prints, so that a test can
 * wait for lines or for its exit. The pipes are read by read_some(), which runs while a test is
 * inside one of the waiting calls; standard output is split into lines and standard error kept as
 * one text. ClientFolder prepares a folder to run in, and settings_hold() watches the settings
 * file there.
 */
#include "support/client_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

ClientProcess::ClientProcess(const std::string& program, const std::string& cwd, const std::string& runtime_dir,
                             const std::vector<std::pair<std::string, std::string>>& env)
{
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  m_pid = fork();
  if (m_pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // Exit codes 121 and 122 tell a failed chdir from a failed exec. _exit() skips the exit
    // handlers and buffers copied from the test process.
    if (chdir(cwd.c_str()) != 0) _exit(121);
    setenv("LOCAL_TEST", "1", 1);
    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  // While the test held these write ends open, the pipes would not report a hangup after the child
  // ends.
  close(out[1]);
  close(err[1]);
  m_out = out[0];
  m_err = err[0];
}

ClientProcess::~ClientProcess()
{
  // After wait_exit() has reaped the child, its number may belong to another process, so it must
  // not be signalled.
  if (m_pid > 0 && !m_exited) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_out >= 0) close(m_out);
  if (m_err >= 0) close(m_err);
}

void ClientProcess::read_for(ms time)
{
  const auto end = clock_type::now() + time;
  while (clock_type::now() < end) read_some(end);
}

bool ClientProcess::next_line(const std::string& line, ms timeout)
{
  const int at = wait_line(line, m_cursor, timeout);
  if (at < 0) return false;
  // The cursor moves past the match, so successive calls check the order of lines; after a timeout
  // it stays.
  m_cursor = size_t(at) + 1;
  return true;
}

int ClientProcess::index_of(const std::string& line) const
{
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i] == line) return int(i);
  return -1;
}

std::string ClientProcess::last_with_prefix(const std::string& prefix) const
{
  for (size_t i = m_lines.size(); i-- > 0;)
    if (m_lines[i].rfind(prefix, 0) == 0) return m_lines[i].substr(prefix.size());
  return {};
}

int ClientProcess::wait_exit(ms timeout)
{
  const auto end = clock_type::now() + timeout;
  while (clock_type::now() < end) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_exited = true;
      // Output written just before the exit may still be in the pipes; this reads until 100 ms
      // bring nothing.
      while (read_some(clock_type::now() + ms(100))) {
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    read_some(clock_type::now() + ms(50));
  }
  return -1;
}

int ClientProcess::quit(ms timeout)
{
  if (m_pid <= 0 || m_exited) return -1;
  kill(m_pid, SIGTERM);
  return wait_exit(timeout);
}

bool ClientProcess::read_some(clock_type::time_point end)
{
  pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
  // Kept from going negative, which would make poll() wait without limit.
  const int wait_ms =
      int(std::max<int64_t>(0, std::chrono::duration_cast<ms>(end - clock_type::now()).count()));
  if (poll(fds, 2, wait_ms) <= 0) return false;
  char buf[4096];
  bool got = false;
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = read(m_out, buf, sizeof buf);
    if (n > 0) {
      got = true;
      m_partial.append(buf, size_t(n));
      size_t nl;
      // A read can end inside a line: "rea" and then "dy\nx" give the line "ready" and leave "x"
      // waiting for its newline.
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
  // Both ends closed: nothing more will come; do not spin on them.
  if (!got && (fds[0].revents & POLLHUP) && (fds[1].revents & POLLHUP)) {
    const auto left = end - clock_type::now();
    if (left > ms(0)) std::this_thread::sleep_for(std::min<clock_type::duration>(left, ms(50)));
  }
  return got;
}

ClientFolder::ClientFolder(const std::string& install_dir, const std::string& settings)
{
  namespace fs = std::filesystem;
  for (const char* entry : {"gfx", "locale"})
    fs::create_directory_symlink(fs::path(install_dir) / entry, fs::path(folder.path()) / entry);
  for (const char* entry : {"badwords.def", "dialogs.ini"})
    fs::create_symlink(fs::path(install_dir) / entry, fs::path(folder.path()) / entry);
  // The unnamed stream closes at the end of this statement, so the file is written out before the
  // constructor returns.
  std::ofstream(fs::path(folder.path()) / "settings.ini") << settings;
}

bool ClientFolder::settings_hold(const std::string& text, std::chrono::milliseconds timeout) const
{
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::ifstream in(settings_file());
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(text) != std::string::npos) return true;
    // Tested after the search, so even a zero timeout looks at the file once.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
