// The client program as a player starts it: from its folder, against the
// development room's test server (LOCAL_TEST, 127.0.0.1:34445, TLS).
#include "app/single_instance.h"
#include "net/records.h"
#include "support/game_script.h"
#include "support/game_server.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

constexpr uint16_t kTestServerPort = 34445;  // LOCAL_TEST's port

// One started client: its standard output and error read line by line.
class Client {
public:
  Client(const std::string& cwd, const std::string& runtime_dir)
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
      execl(MORVASK_CLIENT, MORVASK_CLIENT, static_cast<char*>(nullptr));
      _exit(122);
    }
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
  }
  ~Client()
  {
    if (m_pid > 0 && !m_exited) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
    if (m_err >= 0) close(m_err);
  }

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }

  // Reads output until a line equal to `line` arrives (true) or the time is up.
  bool wait_line(const std::string& line, std::chrono::milliseconds timeout = 20s)
  {
    const auto end = clock_type::now() + timeout;
    for (;;) {
      for (; m_checked < m_lines.size(); ++m_checked)
        if (m_lines[m_checked] == line) {
          ++m_checked;
          return true;
        }
      if (clock_type::now() >= end || !read_some(end)) return false;
    }
  }
  // Waits for the process to end; its exit status, or -1 on time-out.
  int wait_exit(std::chrono::milliseconds timeout = 20s)
  {
    const auto end = clock_type::now() + timeout;
    while (clock_type::now() < end) {
      int status = 0;
      const pid_t r = waitpid(m_pid, &status, WNOHANG);
      if (r == m_pid) {
        m_exited = true;
        while (read_some(clock_type::now() + 100ms)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      read_some(clock_type::now() + 50ms);
    }
    return -1;
  }
  const std::vector<std::string>& lines() const { return m_lines; }
  const std::string& errors() const { return m_errors; }
  // Index of the first line equal to `line`, or -1.
  int index_of(const std::string& line) const
  {
    for (size_t i = 0; i < m_lines.size(); ++i)
      if (m_lines[i] == line) return int(i);
    return -1;
  }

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
  size_t m_checked = 0;
};

// The whole screen as it is now (the client is the only window on it).
void screenshot(const std::string& name)
{
  pump_events();
  int w = 0, h = 0;
  wxDisplaySize(&w, &h);
  wxBitmap shot(w, h, 24);
  {
    wxScreenDC screen;
    wxMemoryDC mem(shot);
    mem.Blit(0, 0, w, h, &screen, 0, 0);
  }
  save_image_screenshot(shot.ConvertToImage(), name);
}

tableEventOut record(int msg)
{
  tableEventOut h{};
  h.w[0] = msg;
  return h;
}

class ClientStart : public ::testing::Test {
protected:
  TempDir runtime;
  const std::string install_dir = MORVASK_BINARY_DIR;  // the client's files sit at the build root
};

TEST_F(ClientStart, ConnectsToTheRoomSingleInstanceAndQuitsCleanly)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  Client client(install_dir, runtime.path());
  ASSERT_TRUE(client.started());

  ASSERT_TRUE(client.wait_line("lobby: DISCONNECTED")) << client.errors();
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED")) << client.errors();
  ASSERT_TRUE(server.wait_for_client(1));
  server.send_record(record(1092));
  server.send_record(record(4242));
  EXPECT_TRUE(client.wait_line("lobby: record 1092"));
  EXPECT_TRUE(client.wait_line("lobby: record 4242"));
  EXPECT_LT(client.index_of("lobby: DISCONNECTED"), client.index_of("lobby: CONNECTED"));
  EXPECT_NE(client.index_of("lobby: first frame painted"), -1);
  std::this_thread::sleep_for(300ms);
  screenshot("client_lobby_connected");

  // A second start ends at once, silently, without touching the first.
  {
    Client second(install_dir, runtime.path());
    ASSERT_TRUE(second.started());
    const int rc = second.wait_exit(15s);
    EXPECT_NE(rc, -1) << "the second client kept running";
    EXPECT_NE(rc, 0);
    EXPECT_EQ(second.index_of("lobby: DISCONNECTED"), -1);
  }

  // Quit (as closing the lobby window): every service stops in order.
  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  const int closing = client.index_of("closing application");
  const int http = client.index_of("http_close()");
  const int conn = client.index_of("connect_close()");
  const int joined = client.index_of("every thread joined");
  EXPECT_NE(closing, -1);
  EXPECT_LT(closing, http);
  EXPECT_LT(http, conn);
  EXPECT_LT(conn, joined);
  // The lock is free again.
  EXPECT_TRUE(check_single_instance(runtime.path() + "/morvaskholdem.lock"));
  close_instance_event();
}

TEST_F(ClientStart, FailedStartUndoesEverythingAndSaysWhy)
{
  // A folder with the skin and the catalogs but without badwords.def: the
  // connection has started by then and must be stopped again.
  TempDir folder;
  namespace fs = std::filesystem;
  fs::create_directory_symlink(fs::path(install_dir) / "gfx", fs::path(folder.path()) / "gfx");
  fs::create_directory_symlink(fs::path(install_dir) / "locale", fs::path(folder.path()) / "locale");
  {
    Client client(folder.path(), runtime.path());
    ASSERT_TRUE(client.started());
    const int rc = client.wait_exit(20s);
    EXPECT_NE(rc, -1);
    EXPECT_NE(rc, 0);
    EXPECT_NE(client.errors().find("badwords.def"), std::string::npos) << client.errors();
    EXPECT_EQ(client.index_of("closing application"), -1);  // no normal shut-down ran
  }
  EXPECT_TRUE(check_single_instance(runtime.path() + "/morvaskholdem.lock"));
  close_instance_event();

  // Started from the wrong folder (no gfx/): says so.
  TempDir empty;
  Client lost(empty.path(), runtime.path());
  ASSERT_TRUE(lost.started());
  EXPECT_NE(lost.wait_exit(20s), 0);
  EXPECT_NE(lost.errors().find("gfx/"), std::string::npos) << lost.errors();
}

TEST_F(ClientStart, TourneyOfTheRoomOpensItsWindowAndIsLeftAtQuit)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  Client client(install_dir, runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED")) << client.errors();
  ASSERT_TRUE(server.wait_for_client(1));

  // The room's tourney scenario up to the tables of the running tourney
  // (the rest needs a logged-in player).
  std::ifstream in(std::string(MORVASK_SOURCE_DIR) + "/programs/morvask_gameserver/scenarios/tourney_room.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  ASSERT_TRUE(parse_game_script(text.str(), steps, error)) << error;
  size_t end = 1;
  while (end < steps.size() && !(steps[end].kind == script_step_t::kSend && steps[end].header.w[0] == 1072)) ++end;
  ASSERT_LT(end, steps.size());
  const std::vector<script_step_t> part(steps.begin() + 1, steps.begin() + long(end) + 1);
  ASSERT_TRUE(run_game_script(server, part, error)) << error;
  std::this_thread::sleep_for(1500ms);
  screenshot("client_tourney_window");

  // Quitting closes the window, which leaves the tourney on the server.
  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  bool left = false;
  for (const ClientRecord& r : server.received())
    if ((uint32_t(r.header.w[0]) & ~kPayloadFlag) == 22 && r.header.w[1] == 5120) left = true;
  EXPECT_TRUE(left);
}

}  // namespace
