// The client program as a player starts it: from its folder, against the
// development room's test server (LOCAL_TEST, 127.0.0.1:34445, TLS).
#include "app/single_instance.h"
#include "net/records.h"
#include "net/wire.h"
#include "support/game_script.h"
#include "support/game_server.h"
#include "morvask_gameserver/web_site.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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
  // `env`: more variables of the client's environment, "NAME=value" each.
  Client(const std::string& cwd, const std::string& runtime_dir, const std::vector<std::string>& env = {})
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
      for (const std::string& e : env) {
        const size_t eq = e.find('=');
        if (eq != std::string::npos) setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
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
  bool wait_line(const std::string& line, std::chrono::milliseconds timeout = 60s)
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
  int wait_exit(std::chrono::milliseconds timeout = 60s)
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

// Waits until a line equal to `line` has arrived at any point of the run.
bool seen_line(Client& client, const std::string& line, std::chrono::milliseconds timeout = 60s)
{
  const auto end = clock_type::now() + timeout;
  while (client.index_of(line) == -1) {
    if (clock_type::now() >= end) return false;
    client.wait_line("(reads what the client wrote meanwhile)", 100ms);
  }
  return true;
}

// The whole screen as the X server holds it now (the client is the only
// window on it). Read straight from the server: the toolkit's own screen
// context may hand back pixels it read before.
void screenshot(const std::string& name)
{
  pump_events();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs{};
  XGetWindowAttributes(display, root, &attrs);
  XImage* shot = XGetImage(display, root, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  wxImage image(attrs.width, attrs.height);
  for (int y = 0; y < attrs.height; ++y)
    for (int x = 0; x < attrs.width; ++x) {
      const unsigned long p = XGetPixel(shot, x, y);
      image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
  XDestroyImage(shot);
  XCloseDisplay(display);
  save_image_screenshot(image, name);
}

// The number of viewable windows on the root (the client's top-level
// windows: the lobby and its dialogs).
int mapped_windows()
{
  int n = 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return n;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width > 50) ++n;
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return n;
}

// The whole screen as the X server shows it.
wxImage grab_screen()
{
  wxImage image;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return image;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs{};
  XGetWindowAttributes(display, root, &attrs);
  if (XImage* shot = XGetImage(display, root, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap)) {
    image.Create(attrs.width, attrs.height);
    for (int y = 0; y < attrs.height; ++y)
      for (int x = 0; x < attrs.width; ++x) {
        const unsigned long p = XGetPixel(shot, x, y);
        image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
      }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return image;
}

// The menus a "lobby: menu cover at X,Y,W,H parts X,Y,W,H;..." line names.
std::vector<wxRect> cover_parts(const std::string& line)
{
  std::vector<wxRect> out;
  const size_t at = line.find(" parts ");
  if (at == std::string::npos) return out;
  std::stringstream in(line.substr(at + 7));
  for (std::string part; std::getline(in, part, ';');) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(part.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4) out.emplace_back(x, y, w, h);
  }
  return out;
}

// The msgstr of a msgid in locale/<lang>.po (single-line entries), or "".
std::string catalog_text(const std::string& lang, const std::string& msgid)
{
  std::ifstream in(std::string(MORVASK_SOURCE_DIR) + "/locale/" + lang + ".po");
  const std::string key = "msgid \"" + msgid + "\"";
  for (std::string line; std::getline(in, line);)
    if (line == key && std::getline(in, line) && line.rfind("msgstr \"", 0) == 0 && line.size() > 9)
      return line.substr(8, line.size() - 9);
  return std::string();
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

// --- the lobby against the development room's lobby scenario ------------------

// A folder from which the client runs like from its installation, with a
// settings file of its own.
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

// Installs the answers of the shipped lobby scenario (its steps before the
// first client arrives: the version greeting and the replies to the login
// and the list requests); the test sends everything else itself.
bool install_lobby_room(TestGameServer& server)
{
  std::ifstream in(devroom_file("scenarios/lobby_room.txt"));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  if (!parse_game_script(text.str(), steps, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  std::vector<script_step_t> answers;
  for (const script_step_t& step : steps) {
    if (step.kind == script_step_t::kWaitClient) break;
    answers.push_back(step);
  }
  EXPECT_FALSE(answers.empty());
  return run_game_script(server, answers, error);
}

// Types into the window under the screen's centre (the login dialog sits
// there; without a window manager the focus follows the pointer).
void type_at_centre(const std::string& text)
{
  int w = 0, h = 0;
  wxDisplaySize(&w, &h);
  wxUIActionSimulator sim;
  sim.MouseMove(w / 2, h / 2);
  pump_events();
  std::this_thread::sleep_for(200ms);
  sim.Text(text.c_str());
  sim.Char(WXK_RETURN);
  pump_events();
}

// The client records `msg` the server received, in order.
std::vector<ClientRecord> records_of(const GameServer& server, int msg)
{
  std::vector<ClientRecord> out;
  for (const ClientRecord& r : server.received())
    if (int32_t(uint32_t(r.header.w[0]) & ~kPayloadFlag) == msg) out.push_back(r);
  return out;
}

TEST_F(ClientStart, LogsInThroughTheDialogAndAgainAfterAReconnect)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());

  // Version first, then the seven lists, then the dialog with the name
  // filled in: the password is typed and Enter confirms.
  ASSERT_TRUE(client.wait_line("lobby: record 18")) << client.errors();
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  // The dialog's window is mapped beside the lobby's before its picture.
  for (int i = 0; i < 100 && mapped_windows() < 2; ++i) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(500ms);
  screenshot("client_lobby_login_dialog");
  type_at_centre("secret12");
  ASSERT_TRUE(server.wait_for_message(20));
  {
    const auto logins = records_of(server, 20);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].payload.size(), 25u);  // "ana", "secret12", two addresses
    EXPECT_EQ(logins[0].payload.substr(0, 13), std::string("ana\0secret12\0", 13));
  }
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  EXPECT_TRUE(client.wait_line("lobby: record 1025"));
  ASSERT_TRUE(server.wait_for_message(25));    // login acknowledged
  ASSERT_TRUE(server.wait_for_message(1122));  // the tournaments asked for
  // The seven of the connection, and one more each time the lobby became
  // the active window again (the dialog closed).
  EXPECT_GE(records_of(server, 19).size(), 7u);
  {
    const auto asks = records_of(server, 1122);
    ASSERT_FALSE(asks.empty());
    EXPECT_EQ(asks[0].header.w[1], 2);
  }

  // A ping comes back with its words.
  tableEventOut ping = record(1141);
  ping.w[1] = 7;
  ping.w[2] = 9;
  server.send_record(ping);
  ASSERT_TRUE(client.wait_line("ytping..."));
  for (int i = 0; i < 50 && records_of(server, 1141).empty(); ++i) std::this_thread::sleep_for(100ms);
  const auto echoes = records_of(server, 1141);
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(echoes[0].header.w[1], 7);
  EXPECT_EQ(echoes[0].header.w[2], 9);
  std::this_thread::sleep_for(500ms);
  screenshot("client_lobby_logged_in");

  // The link drops: the client connects again, asks for every list and
  // logs in with the same credentials, without a dialog.
  server.close_client();
  ASSERT_TRUE(client.wait_line("lobby: DISCONNECTED"));
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED", 30s)) << client.errors();
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  const auto logins = records_of(server, 20);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].payload, logins[0].payload);
  EXPECT_GE(records_of(server, 19).size(), 14u);
  int dialogs = 0;
  for (const std::string& line : client.lines()) dialogs += line == "lobby: login dialog";
  EXPECT_EQ(dialogs, 1);

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// The client's top-level window on the screen: the largest window mapped
// on the root (the client is the only program on the display).
wxRect client_window_rect()
{
  wxRect best;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return best;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
      if (a.width * a.height > best.width * best.height) best = wxRect(a.x, a.y, a.width, a.height);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return best;
}

void click_at(int x, int y)
{
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump_events();
  std::this_thread::sleep_for(200ms);
  sim.MouseClick();
  pump_events();
  std::this_thread::sleep_for(300ms);
}

TEST_F(ClientStart, MenuBarOptionIsCheckedAndStored)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ClientFolder folder(install_dir, "[registry]\nopt_deck_id=5\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED")) << client.errors();
  ASSERT_TRUE(seen_line(client, "lobby: first frame painted")) << client.errors();
  std::this_thread::sleep_for(500ms);

  // Eight titles, laid out from the left edge.
  std::vector<int> titles;
  for (const std::string& line : client.lines())
    if (line.rfind("lobby: menu titles at ", 0) == 0) {
      titles.clear();
      std::stringstream in(line.substr(22));
      for (std::string x; std::getline(in, x, ',');) titles.push_back(std::stoi(x));
    }
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_EQ(titles[0], 0);
  const wxRect window = client_window_rect();
  ASSERT_GT(window.width, 0);

  // "How to play" opens below its title; the pointer on its first row
  // opens "Poker school" beside it. The cover over the lists shows the two
  // menus only: what lies between and below them is as it was before.
  const wxImage before = grab_screen();
  click_at(window.x + titles[3] + 8, window.y + 8);
  {
    wxUIActionSimulator sim;
    sim.MouseMove(window.x + titles[3] + 30, window.y + 17 + 9);
  }
  std::vector<wxRect> parts;
  for (int i = 0; i < 100 && parts.size() < 2; ++i) {
    client.wait_line("(reads what the client wrote meanwhile)", 100ms);
    for (const std::string& line : client.lines())
      if (line.rfind("lobby: menu cover at ", 0) == 0) parts = cover_parts(line);
  }
  ASSERT_EQ(parts.size(), 2u) << "no cascade opened";
  std::this_thread::sleep_for(300ms);
  const wxImage cascade = grab_screen();
  save_image_screenshot(cascade, "client_lobby_menu_cascade");
  {
    wxRect all = parts[0];
    all.Union(parts[1]);  // (Union changes the rectangle it is called on)
    all.Offset(window.GetPosition());
    int outside = 0, same = 0;
    for (int y = all.y; y < all.GetBottom(); y += 3)
      for (int x = all.x; x < all.GetRight(); x += 3) {
        const wxPoint p(x - window.x, y - window.y);
        if (parts[0].Contains(p) || parts[1].Contains(p)) continue;
        ++outside;
        same += before.GetRed(x, y) == cascade.GetRed(x, y) && before.GetGreen(x, y) == cascade.GetGreen(x, y) &&
                before.GetBlue(x, y) == cascade.GetBlue(x, y);
      }
    ASSERT_GT(outside, 100) << parts[0].x << "," << parts[0].y << "," << parts[0].width << "," << parts[0].height << " "
                            << parts[1].x << "," << parts[1].y << "," << parts[1].width << "," << parts[1].height;
    EXPECT_GT(same, outside * 95 / 100) << "the cover hides what lies between the menus";
  }
  click_at(window.x + 990, window.y + 300);  // a press beside the menus closes them

  // Options opens below its title; its first item ("Muck losing hands",
  // off at a first start) is checked and stored.
  click_at(window.x + titles[2] + 8, window.y + 8);
  screenshot("client_lobby_options_menu");
  click_at(window.x + titles[2] + 30, window.y + 17 + 9);
  const std::string settings = folder.path() + "/settings.ini";
  bool stored = false;
  for (int i = 0; i < 50 && !stored; ++i) {
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    stored = text.str().find("opt_muck_losing_hands=1") != std::string::npos;
    if (!stored) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(stored);

  // A click on "Română" switches the language: the menus are built again
  // (with the Romanian titles, so the title places move) and it is stored.
  int lx = -1, ly = -1;
  for (const std::string& line : client.lines())
    if (std::sscanf(line.c_str(), "lobby: language labels at %d,%d", &lx, &ly) == 2) break;
  ASSERT_GE(lx, 0);
  click_at(window.x + lx + 6, window.y + ly + 5);
  bool switched = false;
  for (int i = 0; i < 50 && !switched; ++i) {
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    switched = text.str().find("language=ro") != std::string::npos;
    if (!switched) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(switched);
  const std::string english_titles = std::to_string(titles[0]) + "," + std::to_string(titles[1]) + "," +
                                     std::to_string(titles[2]) + "," + std::to_string(titles[3]) + "," +
                                     std::to_string(titles[4]) + "," + std::to_string(titles[5]) + "," +
                                     std::to_string(titles[6]) + "," + std::to_string(titles[7]);
  std::string last_titles;
  for (int i = 0; i < 100; ++i) {  // a loaded machine may take a while
    client.wait_line("(reads what the client wrote meanwhile)", 100ms);
    for (const std::string& line : client.lines())
      if (line.rfind("lobby: menu titles at ", 0) == 0) last_titles = line;
    if (last_titles.substr(22) != english_titles) break;
  }
  EXPECT_NE(last_titles.substr(22), english_titles);
  // The lobby is painted in Romanian: its menu titles are the catalog's
  // Romanian texts (Options is "Opțiuni").
  std::string shown;
  for (int i = 0; i < 100 && shown.empty(); ++i) {
    client.wait_line("(reads what the client wrote meanwhile)", 100ms);
    for (const std::string& line : client.lines())
      if (line.rfind("lobby: shown in ro: ", 0) == 0) shown = line.substr(20);
  }
  const std::string options_ro = catalog_text("ro", "&Options");
  ASSERT_FALSE(options_ro.empty());
  std::string options_shown = options_ro;
  options_shown.erase(std::remove(options_shown.begin(), options_shown.end(), '&'), options_shown.end());
  EXPECT_NE(shown.find("|" + options_shown + "|"), std::string::npos) << shown;
  screenshot("client_lobby_romanian");

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// The lobby in each of the five languages, as the player sees it after the
// login: menus, list tabs, column headers of every list, buttons and panels.
// The client reports each text it draws cut with "..." or out of its box;
// none may be. The login dialog and the lobby are pictured per language.
TEST_F(ClientStart, LobbyFitsItsLabelsInEveryLanguage)
{
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    TestGameServer server;
    ASSERT_TRUE(server.start(kTestServerPort));
    ASSERT_TRUE(install_lobby_room(server));
    ClientFolder folder(install_dir, std::string("[registry]\nlast_loginname=ana\nlanguage=") + lang + "\n");
    Client client(folder.path(), runtime.path(), {"MORVASK_REPORT_TEXT_CUTS=1"});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
    std::this_thread::sleep_for(500ms);
    screenshot(std::string("label_fit_login_") + lang);
    type_at_centre("secret12");
    ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
    ASSERT_TRUE(server.wait_for_message(1122));  // the lists are asked for and come
    std::this_thread::sleep_for(800ms);
    client.wait_line("(reads what the client wrote meanwhile)", 100ms);
    screenshot(std::string("label_fit_lobby_") + lang);
    kill(client.pid(), SIGTERM);
    EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
    close_instance_event();
    for (const std::string& line : client.lines())
      if (line.rfind("text cut: ", 0) == 0) ADD_FAILURE() << "lobby (" << lang << "): " << line.substr(10);
  }
}

// The mapped top-level windows (the client's and its pop-ups) on the screen.
std::vector<wxRect> top_level_rects()
{
  std::vector<wxRect> out;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return out;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
      out.emplace_back(a.x, a.y, a.width, a.height);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return out;
}

// Each filter box of the lobby, opened by a click on its drop button: its
// list opens right under the box (or right above it), as wide as the box.
TEST_F(ClientStart, FilterDropDownsOpenAtTheirBoxes)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ClientFolder folder(install_dir, "");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED")) << client.errors();
  ASSERT_TRUE(seen_line(client, "lobby: first frame painted")) << client.errors();
  std::this_thread::sleep_for(500ms);
  client.wait_line("(reads what the client wrote meanwhile)", 100ms);
  std::map<int, wxRect> boxes;
  for (const std::string& line : client.lines()) {
    int slot = 0, x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "lobby: filter box %d at %d,%d,%d,%d", &slot, &x, &y, &w, &h) == 5)
      boxes[slot] = wxRect(x, y, w, h);
  }
  ASSERT_EQ(boxes.size(), 3u);  // Hold'em: stakes, betting, seats
  const wxRect window = client_window_rect();
  ASSERT_GT(window.width, 0);
  bool shot = false;
  for (const auto& [slot, r] : boxes) {
    SCOPED_TRACE(slot);
    const wxRect box(window.x + r.x, window.y + r.y, r.width, r.height);
    const std::vector<wxRect> before = top_level_rects();
    click_at(box.GetRight() - 6, box.y + box.height / 2);
    // The list's window as the X server shows it; the toolkit may place it
    // once more after mapping it, so wait until it stands at its box (or
    // the time is up, and the last place seen is checked).
    const auto at_box = [&](const wxRect& t) {
      return t.x == box.x && (t.y == box.GetBottom() + 1 || t.GetBottom() + 1 == box.y);
    };
    wxRect popup;
    for (int i = 0; i < 100 && (popup.IsEmpty() || !at_box(popup)); ++i) {
      for (const wxRect& t : top_level_rects())
        if (std::find(before.begin(), before.end(), t) == before.end() && t.width < window.width) popup = t;
      if (popup.IsEmpty() || !at_box(popup)) std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(popup.IsEmpty()) << "the click opened no list";
    EXPECT_EQ(popup.x, box.x);
    EXPECT_EQ(popup.width, box.width);
    EXPECT_TRUE(popup.y == box.GetBottom() + 1 || popup.GetBottom() + 1 == box.y)
        << "list at " << popup.y << ".." << popup.GetBottom() << ", box at " << box.y << ".." << box.GetBottom();
    if (!shot) {
      shot = true;
      screenshot("client_lobby_filter_open");
    }
    // The drop button again closes it.
    click_at(box.GetRight() - 6, box.y + box.height / 2);
    for (int i = 0; i < 50 && top_level_rects().size() > before.size(); ++i) std::this_thread::sleep_for(100ms);
  }

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

TEST_F(ClientStart, VersionMismatchEndsTheClient)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  tableEventOut version = record(18);
  version.w[1] = 1;
  version.w[2] = 31;
  server.add_greeting(encode_server_record(version, nullptr, 0));
  ClientFolder folder(install_dir, "");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: version mismatch 1.31")) << client.errors();
  // The box says why; OK ends the client.
  std::this_thread::sleep_for(500ms);
  screenshot("client_lobby_version_mismatch");
  type_at_centre("");
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  EXPECT_EQ(client.index_of("lobby: login dialog"), -1);
  close_instance_event();
}

// The top-level window whose title contains `title`, searched from `parent`
// down; 0 when none is on the screen.
Window find_window(Display* display, Window parent, const std::string& title)
{
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string(name).find(title) != std::string::npos) found = children[i];
      XFree(name);
    }
    if (!found) found = find_window(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// Where the window titled `title` has its top-left corner on the screen;
// false when no such window is shown within the time.
bool window_origin(const std::string& title, wxPoint& origin, std::chrono::milliseconds timeout = 30s)
{
  const auto end = clock_type::now() + timeout;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool found = false;
  while (!found && clock_type::now() < end) {
    if (const Window w = find_window(display, DefaultRootWindow(display), title)) {
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
      origin = wxPoint(x, y);
      found = true;
    } else {
      std::this_thread::sleep_for(100ms);
    }
  }
  XCloseDisplay(display);
  return found;
}

void click_at(const wxPoint& p)
{
  wxUIActionSimulator sim;
  sim.MouseMove(p.x, p.y);
  pump_events();
  std::this_thread::sleep_for(200ms);
  sim.MouseClick();
  pump_events();
}

TEST_F(ClientStart, CashierButtonOpensTheCashierWhichGetsItsRecordsAndResultsShowTheirBox)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();

  // Before the cashier is open its state records are dropped, while a
  // result still shows its box over the lobby.
  server.send_record(record(1103));
  ASSERT_TRUE(client.wait_line("lobby: cashier record 1103 dropped")) << client.errors();

  // The Cashier button (the skin's rect_btn_cashier) opens the window, which
  // asks for its data.
  wxPoint lobby;
  ASSERT_TRUE(window_origin("Lobby: logged in as ana", lobby));
  click_at(lobby + wxPoint(834 + 75, 562 + 15));
  ASSERT_TRUE(server.wait_for_message(1103)) << client.errors();
  ASSERT_TRUE(server.wait_for_message(1136));

  // Its state records now reach it; a withdrawal's result shows a box.
  tableEventOut limit = record(1127);
  server.send_record(limit);
  ASSERT_TRUE(client.wait_line("lobby: cashier record 1127 handed on")) << client.errors();
  tableEventOut withdrawal = record(1125);  // word 1 = 0: recorded
  server.send_record(withdrawal);
  ASSERT_TRUE(client.wait_line("lobby: cashier box 'Success'")) << client.errors();
  wxPoint box;
  EXPECT_TRUE(window_origin("Success", box));
  std::this_thread::sleep_for(500ms);
  screenshot("client_lobby_cashier_result");

  // The client quits with the box and the cashier open.
  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// --- the room's news and banners ----------------------------------------------------

constexpr uint16_t kTestWebPort = 8444;  // LOCAL_TEST's web site

TEST_F(ClientStart, LobbyShowsTheRoomsNewsAndBannersAndPagesThem)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  // The development room's web site, as tools/run-client starts it.
  WebSite site(devroom_file("web"), devroom_file("server.pem"), devroom_file("server.key"));
  ASSERT_TRUE(site.start(kTestWebPort));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();

  // Both boxes show their first item; the list's first banner is centred on
  // the skin's pos_news3 (828,520).
  EXPECT_TRUE(seen_line(client, "lobby: news 1: 3 items")) << client.errors();
  EXPECT_TRUE(seen_line(client, "lobby: news 2: 3 items"));
  EXPECT_TRUE(seen_line(client, "lobby: banner 300x44 at 678,498"));
  const std::vector<std::string> asked = site.requests();
  for (const char* target : {"/news/index.php?id=1&lang=en", "/news/index.php?id=2&lang=en", "/news/bannerlist_en",
                             "/news/banners/freeroll.png"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), target), asked.end()) << target;
  std::this_thread::sleep_for(1000ms);  // the fades end
  screenshot("client_lobby_news");

  // The next arrow of the first box (rect_news1 18,560,302,120: its 16 px
  // arrow at 298,567) turns its page.
  wxPoint lobby;
  ASSERT_TRUE(window_origin("Lobby: logged in as ana", lobby));
  click_at(lobby + wxPoint(298 + 8, 567 + 8));
  EXPECT_TRUE(seen_line(client, "lobby: news 1 shows item 2 of 3", 10s)) << client.errors();
  std::this_thread::sleep_for(3000ms);  // the cross-fade ends (slow under the sanitizers)
  screenshot("client_lobby_news_turned");

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// --- find player ----------------------------------------------------------------

// Lobby > Find Player: the typed name goes to the room, whose answer (two
// tables) fills the dialog's list.
TEST_F(ClientStart, FindPlayerFromTheMenuAsksTheRoomAndListsTheTables)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  std::this_thread::sleep_for(1s);
  const wxRect window = client_window_rect();
  ASSERT_GT(window.width, 0);

  // The Lobby menu's third row (a separator takes no row).
  click_at(window.x + 8, window.y + 8);
  click_at(window.x + 30, window.y + 17 + 2 * 19 + 9);
  ASSERT_TRUE(client.wait_line("lobby: find player dialog", 10s)) << client.errors();
  // The name typed into its field, then Find.
  wxPoint dialog;
  ASSERT_TRUE(window_origin("Find Player", dialog));
  click_at(dialog + wxPoint(200, 28));
  wxUIActionSimulator sim;
  sim.Text("Ildiko");
  pump_events();
  click_at(dialog + wxPoint(385, 28));
  ASSERT_TRUE(server.wait_for_message(1091));
  const auto asks = records_of(server, 1091);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].payload, std::string("Ildiko\0", 7));
  ASSERT_TRUE(client.wait_line("find player: 4 lines", 10s)) << client.errors();
  std::this_thread::sleep_for(300ms);
  screenshot("client_find_player");
  // The open menu was shown above the lists.
  bool covered = false;
  for (const std::string& line : client.lines()) covered = covered || line.rfind("lobby: menu cover at ", 0) == 0;
  EXPECT_TRUE(covered);

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// --- the account dialogs against the development room ------------------------------

// Types into the window titled `title`, at `at` in its client area (the
// pointer goes there: without a window manager the focus follows it).
void type_into(const std::string& title, const wxPoint& at, const std::string& text, bool enter = true)
{
  wxPoint origin;
  ASSERT_TRUE(window_origin(title, origin)) << title;
  click_at(origin + at);
  std::this_thread::sleep_for(200ms);
  wxUIActionSimulator sim;
  if (!text.empty()) sim.Text(text.c_str());
  if (enter) sim.Char(WXK_RETURN);
  pump_events();
  std::this_thread::sleep_for(300ms);
}

// Waits for the settings file to hold `text`.
bool settings_hold(const std::string& path, const std::string& text)
{
  for (int i = 0; i < 50; ++i) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Where the shown top-level window titled exactly `title` has its corner.
bool shown_window_origin(const std::string& title, wxPoint& origin, std::chrono::milliseconds timeout = 30s)
{
  const auto end = clock_type::now() + timeout;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool found = false;
  while (!found && clock_type::now() < end) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count)) {
      for (unsigned i = count; i-- > 0 && !found;) {  // topmost first
        XWindowAttributes a{};
        char* name = nullptr;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (XFetchName(display, children[i], &name) && name) {
          if (title == name) {
            origin = wxPoint(a.x, a.y);
            found = true;
          }
          XFree(name);
        }
      }
      if (children) XFree(children);
    }
    if (!found) std::this_thread::sleep_for(100ms);
  }
  XCloseDisplay(display);
  return found;
}

TEST_F(ClientStart, ProfileChangeRefusedThenMadeForgetsTheRememberedPassword)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  std::this_thread::sleep_for(500ms);

  // Account > Change Profile (the fourth row of the menu).
  std::vector<int> titles;
  for (const std::string& line : client.lines())
    if (line.rfind("lobby: menu titles at ", 0) == 0) {
      titles.clear();
      std::stringstream in(line.substr(22));
      for (std::string x; std::getline(in, x, ',');) titles.push_back(std::stoi(x));
    }
  ASSERT_EQ(titles.size(), 8u);
  wxPoint lobby;
  ASSERT_TRUE(window_origin("Lobby: logged in as ana", lobby));
  click_at(lobby.x + titles[1] + 8, lobby.y + 8);
  click_at(lobby.x + titles[1] + 30, lobby.y + 17 + 3 * 19 + 9);
  wxPoint dialog;
  ASSERT_TRUE(window_origin("Enter Password", dialog)) << client.errors();

  // The room refuses the current password "wrong1".
  type_into("Enter Password", {194 + 30, 42 + 12}, "wrong1\tn3wpass1\tn3wpass1", false);
  screenshot("client_profile_dialog");
  type_into("Enter Password", {194 + 30, 42 + 12}, "", true);
  ASSERT_TRUE(client.wait_line("profile: answer 0")) << client.errors();
  ASSERT_TRUE(server.wait_for_message(1113));  // the server answers before it records
  {
    const auto asks = records_of(server, 1113);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].payload.size(), 212u);
    EXPECT_EQ(asks[0].payload.substr(0, 11), std::string("\x05\0\0\0wrong1\0", 11));
    EXPECT_EQ(asks[0].payload.substr(37, 16), std::string("ana@example.com\0", 16));
    EXPECT_EQ(asks[0].payload.substr(179, 9), std::string("n3wpass1\0", 9));
  }
  // The box: a click on it and Enter answer it.
  auto answer_box = [&](const std::string& caption) {
    wxPoint box;
    ASSERT_TRUE(shown_window_origin(caption, box)) << caption;
    click_at(box + wxPoint(12, 12));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    pump_events();
    std::this_thread::sleep_for(300ms);
  };
  answer_box("Error");
  std::this_thread::sleep_for(500ms);

  // The right password, typed over the wrong one. Keys typed while the
  // display moves the focus can be lost: without an answer the password is
  // typed again.
  bool accepted = false;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    type_into("Enter Password", {194 + 30, 42 + 12}, "", false);
    wxUIActionSimulator sim;
    sim.Char(WXK_END);
    for (int i = 0; i < 8; ++i) sim.Char(WXK_BACK);
    pump_events();
    sim.Text("secret12");
    pump_events();
    std::this_thread::sleep_for(500ms);
    sim.Char(WXK_RETURN);
    pump_events();
    accepted = client.wait_line("profile: answer 1", 8s);
    wxPoint box;
    if (!accepted && shown_window_origin("Error", box, 1s)) answer_box("Error");
  }
  ASSERT_TRUE(accepted) << client.errors();
  for (int i = 0; i < 50 && records_of(server, 1113).size() < 2; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_GE(records_of(server, 1113).size(), 2u);
  EXPECT_NE(records_of(server, 1113).back().payload.substr(4, 7), std::string("wrong1\0", 7));
  answer_box("Account Change");
  EXPECT_TRUE(settings_hold(folder.path() + "/settings.ini", "last_password=\n"));

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

TEST_F(ClientStart, ForgottenPasswordFromTheLoginDialog)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);

  // The login dialog's "Forgot password" button opens the dialog.
  wxPoint login;
  ASSERT_TRUE(window_origin("Login", login));
  click_at(login + wxPoint(268 + 59, 208 + 13));
  wxPoint forgot;
  ASSERT_TRUE(window_origin("Forgot Password", forgot)) << client.errors();
  type_into("Forgot Password", {176 + 30, 50 + 12}, "nobody\tana@example.com", false);
  screenshot("client_forgot_dialog");
  type_into("Forgot Password", {176 + 30, 84 + 12}, "", true);

  // The room knows no player "nobody" with that address.
  ASSERT_TRUE(client.wait_line("lobby: record 1083")) << client.errors();
  ASSERT_TRUE(server.wait_for_message(1083));
  const auto asks = records_of(server, 1083);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].payload, std::string("nobody\0ana@example.com\0", 23));
  wxPoint box;
  ASSERT_TRUE(shown_window_origin("Error", box));
  std::this_thread::sleep_for(300ms);
  screenshot("client_forgot_refused");
  click_at(box + wxPoint(12, 12));
  wxUIActionSimulator sim;
  sim.Char(WXK_RETURN);
  pump_events();

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

TEST_F(ClientStart, BirthDateAskedAfterTheLoginOfAnAccountWithoutIt)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=newbie\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  ASSERT_TRUE(client.wait_line("lobby: birth date dialog")) << client.errors();
  wxPoint dialog;
  ASSERT_TRUE(window_origin("Additional Information", dialog));

  // Typed letters pick the list items; the phone takes digits.
  const std::string title = "Additional Information";
  type_into(title, {150 + 20, 58 + 12}, "1980", false);
  type_into(title, {248 + 15, 58 + 12}, "7", false);
  type_into(title, {326 + 15, 58 + 12}, "3", false);
  type_into(title, {150 + 40, 98 + 12}, "0721555", false);
  click_at(dialog + wxPoint(24 + 8, 158 + 11));  // the confirmation box
  std::this_thread::sleep_for(300ms);
  screenshot("client_birth_date_dialog");
  type_into(title, {30, 240}, "", true);
  ASSERT_TRUE(server.wait_for_message(1133)) << client.errors();
  const auto sent = records_of(server, 1133);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, std::string("1980-7-3\0" "0721555\0", 17));

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

TEST_F(ClientStart, ValidateEmailMenuSendsTheCodeAndTheRoomsVerdictShows)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: CONNECTED")) << client.errors();
  std::this_thread::sleep_for(500ms);
  // The login dialog comes first; its "Activate account" button goes on as
  // the Account menu's "Validate E-mail" does.
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  wxPoint login;
  ASSERT_TRUE(window_origin("Login", login));
  std::this_thread::sleep_for(300ms);
  click_at(login + wxPoint(141 + 59, 208 + 13));
  ASSERT_TRUE(client.wait_line("lobby: activation dialog")) << client.errors();
  wxPoint dialog;
  ASSERT_TRUE(window_origin("Account activation", dialog));
  std::this_thread::sleep_for(300ms);
  {
    // Into the dialog (centred on the screen) from outside, so that the
    // keyboard follows the pointer there: the keys go to its name field.
    int w = 0, h = 0;
    wxDisplaySize(&w, &h);
    wxUIActionSimulator sim;
    sim.MouseMove(5, 5);
    pump_events();
    std::this_thread::sleep_for(200ms);
    sim.MouseMove(w / 2, h / 2);
    pump_events();
    std::this_thread::sleep_for(200ms);
    click_at(dialog + wxPoint(255, 54));  // the name field
    sim.Text("newbie");
    sim.Char(WXK_TAB);
    sim.Text("12345");
    pump_events();
    std::this_thread::sleep_for(200ms);
    screenshot("client_account_activation");
    sim.Char(WXK_RETURN);
    pump_events();
  }
  ASSERT_TRUE(server.wait_for_message(1080)) << client.errors();
  const std::vector<ClientRecord> sent = records_of(server, 1080);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header.w[1], 12345);
  EXPECT_EQ(sent[0].payload, std::string("newbie", 7));

  // The room's verdict (1082, word 1 = 0) is the lobby's question.
  wxPoint box;
  EXPECT_TRUE(window_origin("Success", box)) << client.errors();
  std::this_thread::sleep_for(300ms);
  screenshot("client_account_verified");

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}

// The waiting list of a selected table: Join waitlist, OK in the dialog
// sends record 52; the room's confirmation (1062) makes the next dialog
// offer to leave, which sends record 53; waiting by criteria brings the
// room's offer of a table, and taking it asks to join that table.
TEST_F(ClientStart, JoinWaitlistButtonJoinsLeavesAndWaitsByCriteriaForAnOffer)
{
  TestGameServer server;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  ClientFolder folder(install_dir, "[registry]\nlast_loginname=ana\n");
  Client client(folder.path(), runtime.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.wait_line("lobby: login dialog")) << client.errors();
  std::this_thread::sleep_for(500ms);
  type_at_centre("secret12");
  ASSERT_TRUE(client.wait_line("login_ok()")) << client.errors();
  std::this_thread::sleep_for(1500ms);
  const wxRect window = client_window_rect();
  ASSERT_GT(window.width, 0);
  // The dialog (440 x 318) is centred on the lobby, which is centred on the
  // screen: its OK button's centre.
  int sw = 0, sh = 0;
  wxDisplaySize(&sw, &sh);
  const wxPoint ok(sw / 2 - 220 + 287, sh / 2 - 159 + 294);

  // "Carpati 1" (the first Hold'em table, id 0x110000) is the second table
  // row of the real-money tables, sorted by players.
  click_at(window.x + 70, window.y + 239);
  click_at(window.x + 909, window.y + 405);
  ASSERT_TRUE(client.wait_line("lobby: waitlist dialog", 10s)) << client.errors();
  std::this_thread::sleep_for(500ms);
  screenshot("client_waitlist_join");
  click_at(ok);
  ASSERT_TRUE(server.wait_for_message(52));
  const auto joins = records_of(server, 52);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].header.id(), 0x110000u);
  ASSERT_TRUE(client.wait_line("lobby: record 1062")) << client.errors();

  click_at(window.x + 909, window.y + 405);
  ASSERT_TRUE(client.wait_line("lobby: waitlist dialog", 10s)) << client.errors();
  std::this_thread::sleep_for(500ms);
  screenshot("client_waitlist_leave");
  click_at(ok);
  ASSERT_TRUE(server.wait_for_message(53));
  EXPECT_EQ(records_of(server, 53)[0].header.id(), 0x110000u);

  // Waiting by criteria instead: record 1094 with the table's game, limit,
  // money and stake; the room offers the table, and taking it asks to join.
  click_at(window.x + 909, window.y + 405);
  ASSERT_TRUE(client.wait_line("lobby: waitlist dialog", 10s)) << client.errors();
  std::this_thread::sleep_for(500ms);
  click_at(wxPoint(sw / 2 - 220 + 31, sh / 2 - 159 + 115));
  std::this_thread::sleep_for(300ms);
  screenshot("client_waitlist_criteria");
  click_at(ok);
  ASSERT_TRUE(server.wait_for_message(1094));
  {
    const auto asks = records_of(server, 1094);
    ASSERT_EQ(asks.size(), 1u);
    const uint32_t w1 = uint32_t(asks[0].header.w[1]);
    EXPECT_EQ(w1 & 0xf, 1u);             // Hold'em
    EXPECT_EQ((w1 >> 7) & 0xf, 1u);      // at least one player (the spin's start)
    EXPECT_EQ((w1 >> 11) & 1, 1u);       // real money
    EXPECT_EQ((w1 >> 12) & 1, 1u);       // asked to wait
  }
  ASSERT_TRUE(client.wait_line("lobby: table offer", 10s)) << client.errors();
  std::this_thread::sleep_for(500ms);
  screenshot("client_waitlist_offer");
  click_at(wxPoint(sw / 2 - 220 + 287, sh / 2 - 118 + 210));
  ASSERT_TRUE(server.wait_for_message(21));
  EXPECT_EQ(records_of(server, 21)[0].header.id(), 0x110000u);

  kill(client.pid(), SIGTERM);
  EXPECT_EQ(client.wait_exit(20s), 0) << client.errors();
  close_instance_event();
}


}  // namespace
