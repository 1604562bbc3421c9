// The client program as a player starts it: from its folder, against the
// development room's test server (LOCAL_TEST, 127.0.0.1:34445, TLS).
#include "app/single_instance.h"
#include "morvask_gameserver/web_site.h"
#include "support/client_room.h"
#include "support/gui_app.h"
#include "support/screen_input.h"
#include "support/screenshot.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <signal.h>


#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The x of each menu title the client last laid out, from its line
// "lobby: menu titles at X,X,...".
std::vector<int> menu_titles(const std::string& xs)
{
  std::vector<int> titles;
  std::stringstream in(xs);
  for (std::string x; std::getline(in, x, ',');) titles.push_back(std::stoi(x));
  return titles;
}

// Waits for the client's line of the menu titles (after line `from`).
std::vector<int> wait_menu_titles(ClientProcess& client, size_t from = 0)
{
  const int at = client.wait_for([](const std::string& l) { return l.rfind("lobby: menu titles at ", 0) == 0; }, from);
  if (at < 0) return {};
  return menu_titles(client.lines()[size_t(at)].substr(22));
}

// Opens a menu of the lobby by a click on its title and waits until it is
// shown (the lobby puts its cover over the lists).
bool open_menu(ClientProcess& client, const wxPoint& title)
{
  const size_t before = client.lines().size();
  if (!click_at(title)) return false;
  return client.wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, before) >= 0;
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
  std::ifstream in(source_path("locale/") + lang + ".po");
  const std::string key = "msgid \"" + msgid + "\"";
  for (std::string line; std::getline(in, line);)
    if (line == key && std::getline(in, line) && line.rfind("msgstr \"", 0) == 0 && line.size() > 9)
      return line.substr(8, line.size() - 9);
  return std::string();
}

class ClientStart : public ClientRoomTest {};

TEST_F(ClientStart, ConnectsToTheRoomSingleInstanceAndQuitsCleanly)
{
  ASSERT_NO_FATAL_FAILURE(start_client("", false));
  ASSERT_TRUE(client->next_line("lobby: DISCONNECTED")) << client->errors();
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(server.wait_for_client(1));
  server.send_record(server_record(1092));
  server.send_record(server_record(4242));
  EXPECT_TRUE(client->next_line("lobby: record 1092"));
  EXPECT_TRUE(client->next_line("lobby: record 4242"));
  EXPECT_LT(client->index_of("lobby: DISCONNECTED"), client->index_of("lobby: CONNECTED"));
  EXPECT_TRUE(client->seen_line("lobby: first frame painted"));
  save_screen_screenshot("client_lobby_connected");

  // A second start ends at once, silently, without touching the first.
  {
    ClientProcess second(MORVASK_CLIENT, folder->path(), runtime.path());
    ASSERT_TRUE(second.started());
    const int rc = second.wait_exit();
    EXPECT_NE(rc, -1) << "the second client kept running";
    EXPECT_NE(rc, 0);
    EXPECT_EQ(second.index_of("lobby: DISCONNECTED"), -1);
  }

  // Quit (as closing the lobby window): every service stops in order.
  quit_client();
  const int closing = client->index_of("closing application");
  const int http = client->index_of("http_close()");
  const int conn = client->index_of("connect_close()");
  const int joined = client->index_of("every thread joined");
  EXPECT_NE(closing, -1);
  EXPECT_LT(closing, http);
  EXPECT_LT(http, conn);
  EXPECT_LT(conn, joined);
  // The lock is free again.
  EXPECT_EQ(check_single_instance(runtime.path() + "/morvaskholdem.lock"), instance_t::first);
  close_instance_event();
}

// A skin that frames the lobby in its overlay (lobby_t.png, drawn with its
// transparency over lobbyback.jpg): the frame shows around the lobby.
TEST_F(ClientStart, LobbyDrawsTheSkinsOverlayOverItsBackground)
{
  namespace fs = std::filesystem;
  ASSERT_TRUE(server.start(kTestServerPort));
  folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "");
  // The default skin with an overlay of its own: an 8 px magenta frame.
  const fs::path gfx = fs::path(folder->path()) / "gfx";
  const fs::path shipped = fs::path(MORVASK_BINARY_DIR) / "gfx";
  fs::remove(gfx);
  fs::create_directory(gfx);
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "lobby_t.png") fs::create_symlink(entry.path(), gfx / entry.path().filename());
  wxImage back;
  ASSERT_TRUE(back.LoadFile(wxString::FromUTF8((shipped / "lobbyback.jpg").string())));
  const int w = back.GetWidth(), h = back.GetHeight();
  wxImage frame(w, h);
  frame.SetAlpha();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool band = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
      frame.SetRGB(x, y, 255, 0, 255);
      frame.SetAlpha(x, y, band ? 255 : 0);
    }
  ASSERT_TRUE(frame.SaveFile(wxString::FromUTF8((gfx / "lobby_t.png").string()), wxBITMAP_TYPE_PNG));

  client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
  ASSERT_TRUE(client->started());
  ASSERT_TRUE(client->seen_line("lobby: first frame painted")) << client->errors();
  const screen_window_t lobby = wait_window_containing("Lobby");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(wait_screen_still());
  const wxImage screen = screen_image();
  auto magenta = [&](int x, int y) {
    const wxPoint p = lobby.at(x, y);
    return screen.GetRed(p.x, p.y) > 200 && screen.GetGreen(p.x, p.y) < 60 && screen.GetBlue(p.x, p.y) > 200;
  };
  // The frame on the left, right and bottom edges (the menu bar lies over
  // the top); the background inside it.
  const int lw = lobby.width, lh = lobby.height;
  EXPECT_TRUE(magenta(2, lh / 2));
  EXPECT_TRUE(magenta(lw - 3, lh / 2));
  EXPECT_TRUE(magenta(lw / 2, lh - 3));
  EXPECT_FALSE(magenta(lw / 2, 100));
  save_screen_screenshot("client_lobby_overlay");
  quit_client();
  close_instance_event();
}

// What saves killed between their write and their rename left behind goes
// at the start (the settings' copies hold the remembered password); notes
// stay.
TEST_F(ClientStart, LeftoverTemporariesOfKilledSavesGoAtTheStart)
{
  namespace fs = std::filesystem;
  ASSERT_TRUE(server.start(kTestServerPort));
  folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "[registry]\nlast_loginname=ana\n");
  const std::vector<std::string> leftovers = {"settings.ini.tmp4242.3", "settings.ini.tmp4242.w2", "settings.ini.crash",
                                              "notes/616E61/426F62.tmp4242.5", "notes/616E61/426F62.crash"};
  const fs::path root = folder->path();
  fs::create_directories(root / "notes" / "616E61");
  std::ofstream(root / "notes" / "616E61" / "426F62") << "calls too much";
  for (const std::string& name : leftovers) {
    std::ofstream(root / name) << "[registry]\nlast_password=secret\n";
    fs::permissions(root / name, fs::perms::owner_read | fs::perms::owner_write);
  }

  client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
  ASSERT_TRUE(client->started());
  ASSERT_TRUE(client->seen_line("lobby: first frame painted")) << client->errors();
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(root / name)) << name;
  EXPECT_TRUE(fs::exists(root / "notes" / "616E61" / "426F62"));
  EXPECT_TRUE(fs::exists(root / "settings.ini"));
  quit_client();
}

// The player's folder on a disk that is full: the save of the login fails,
// a box tells the player once, and the normal end writes the settings once
// there is room again.
TEST_F(ClientStart, FailedSaveShowsABoxOnceAndTheEndWritesTheSettings)
{
  namespace fs = std::filesystem;
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(install_lobby_room(server));
  folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "");
  SmallDisk disk(folder->path());
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  // The installation's links and the settings, on the small disk.
  const fs::path root = folder->path(), install = MORVASK_BINARY_DIR;
  for (const char* entry : {"gfx", "locale"}) fs::create_directory_symlink(install / entry, root / entry);
  for (const char* entry : {"badwords.def", "dialogs.ini"}) fs::create_symlink(install / entry, root / entry);
  std::ofstream(root / "settings.ini") << "[registry]\nlast_loginname=ana\n";

  client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
  ASSERT_TRUE(client->started());
  ASSERT_TRUE(client->seen_line("lobby: login dialog")) << client->errors();
  ASSERT_TRUE(disk.fill());
  ASSERT_TRUE(log_in(*client)) << client->errors();
  ASSERT_TRUE(client->next_line("lobby: a save failed")) << client->errors();
  const screen_window_t box = wait_window_containing("Error");
  EXPECT_NE(box.id, 0u);
  save_screen_screenshot("client_failed_save_box");
  EXPECT_EQ(disk.read("settings.ini").find("last_password"), std::string::npos);

  ASSERT_TRUE(disk.unfill());
  quit_client();
  EXPECT_EQ(client->count("lobby: a save failed"), 1);
  EXPECT_NE(disk.read("settings.ini").find("last_password"), std::string::npos) << disk.read("settings.ini");
}

// The end of a run whose last save fails: the player's folder on a small
// disk, full since the login; the box of the failed save at the login was
// answered. Run on the bare X server and under a window manager.
class ClientEndOfRun : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(start_window_manager());
    folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "");
    disk = std::make_unique<SmallDisk>(folder->path());
    if (!disk->ok()) GTEST_SKIP() << disk->why();
  }
  void TearDown() override { stop_window_manager(); }

  // Starts the client and logs in, the disk filled once the login dialog is
  // up: the failed save is told in a box, which is answered.
  void log_in_on_a_full_disk()
  {
    namespace fs = std::filesystem;
    ASSERT_TRUE(server.start(kTestServerPort));
    ASSERT_TRUE(install_lobby_room(server));
    const fs::path root = folder->path(), install = MORVASK_BINARY_DIR;
    for (const char* entry : {"gfx", "locale"}) fs::create_directory_symlink(install / entry, root / entry);
    for (const char* entry : {"badwords.def", "dialogs.ini"}) fs::create_symlink(install / entry, root / entry);
    std::ofstream(root / "settings.ini") << "[registry]\nlast_loginname=ana\n";

    client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->seen_line("lobby: login dialog")) << client->errors();
    ASSERT_TRUE(disk->fill());
    ASSERT_TRUE(log_in(*client)) << client->errors();
    ASSERT_TRUE(client->next_line("lobby: a save failed")) << client->errors();
    // The box names the cause.
    const int told = client->wait_for([](const std::string& l) { return l.rfind("lobby: told: ", 0) == 0; });
    ASSERT_GE(told, 0) << client->errors();
    EXPECT_EQ(client->lines()[size_t(told)], "lobby: told: Your settings or notes could not be saved: the disk is full.");
    ASSERT_TRUE(answer_box("Error"));
    ASSERT_TRUE(wait_window_gone("Error"));
  }

  // What the end left in the folder: no password, no temporary.
  void expect_the_changes_lost()
  {
    EXPECT_EQ(disk->read("settings.ini").find("last_password"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(folder->path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }

  std::unique_ptr<SmallDisk> disk;
};

TEST_P(ClientEndOfRun, ASaveStillFailingAtTheEndIsToldBeforeTheProgramEnds)
{
  ASSERT_NO_FATAL_FAILURE(log_in_on_a_full_disk());

  // The disk is still full when the player quits: the last try fails too,
  // and the program waits until the player has read that the changes are lost.
  ::kill(client->pid(), SIGTERM);
  ASSERT_TRUE(client->next_line("a save failed at the end: No space left on device")) << client->errors();
  ASSERT_NE(wait_window("Error").id, 0u);
  save_screen_screenshot("client_save_lost_at_the_end_" + window_manager_name({GetParam(), 0}));
  EXPECT_EQ(client->wait_exit(std::chrono::milliseconds(500)), -1) << "ended before the player was told";
  ASSERT_TRUE(answer_box("Error"));
  EXPECT_EQ(client->wait_exit(), 0) << client->errors();
  expect_the_changes_lost();
}

// A second quit signal (the session ending, a second kill) while that box
// waits answers it: the changes are lost either way, and the program ends.
TEST_P(ClientEndOfRun, EndOfRunBoxEndsOnSigterm)
{
  ASSERT_NO_FATAL_FAILURE(log_in_on_a_full_disk());
  ::kill(client->pid(), SIGTERM);
  ASSERT_TRUE(client->next_line("a save failed at the end: No space left on device")) << client->errors();
  ASSERT_NE(wait_window("Error").id, 0u);
  ::kill(client->pid(), SIGTERM);
  EXPECT_EQ(client->wait_exit(std::chrono::seconds(10)), 0) << "still running with the box up\n" << client->errors();
  EXPECT_EQ(client->count("signal 15: quitting"), 2);
  EXPECT_NE(client->index_of("every thread joined"), -1);
  expect_the_changes_lost();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientEndOfRun, MORVASK_WINDOW_MANAGERS);

// --- the single-instance lock where none can be had -----------------------------

// The client's start with every flock failing with `error`, as on a home
// folder on a network mount without its lock daemon; on the bare X server
// and under a window manager.
class ClientWithoutFileLocks : public ClientRoomTest,
                               public ::testing::WithParamInterface<std::tuple<window_manager_t, int>> {
protected:
  void SetUp() override
  {
    m_wm = std::make_unique<scoped_window_manager>(std::get<0>(GetParam()));
    ASSERT_TRUE(m_wm->ok()) << m_wm->error();
  }
  void TearDown() override { m_wm.reset(); }

private:
  std::unique_ptr<scoped_window_manager> m_wm;
};

std::string without_file_locks_name(const ::testing::TestParamInfo<std::tuple<window_manager_t, int>>& info)
{
  const int error = std::get<1>(info.param);
  const std::string name = error == ENOLCK ? "ENOLCK" : error == EOPNOTSUPP ? "EOPNOTSUPP" : "ENOSYS";
  return name + "_" + window_manager_name({std::get<0>(info.param), info.index});
}

// No lock is "another client runs": the client goes on to the login
// dialog, tells nothing, and logs in (its saves go on without locks too).
TEST_P(ClientWithoutFileLocks, StartsWithoutFileLocks)
{
  const int error = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n", true,
                                       {{"LD_PRELOAD", MORVASK_NO_FLOCK_LIB},
                                        // (The preloaded library comes before the sanitizer's.)
                                        {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"},
                                        {"MORVASK_TEST_FLOCK_ERRNO", std::to_string(error)}}));
  ASSERT_TRUE(client->seen_line("lobby: login dialog")) << client->errors();
  EXPECT_TRUE(client->seen_line("single instance: no file locks here, running without the lock", 0s));
  ASSERT_NE(wait_window("Login").id, 0u);
  ASSERT_TRUE(log_in(*client)) << client->errors();
  EXPECT_TRUE(folder->settings_hold("last_password="));
  EXPECT_EQ(client->last_with_prefix("lobby: told: "), "");
  EXPECT_EQ(screen_window("Warning").id, 0u);
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Errors, ClientWithoutFileLocks,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(ENOLCK, EOPNOTSUPP, ENOSYS)),
                         without_file_locks_name);

// The lock file cannot be made (its folder read-only): the client runs
// without it, and a box says why beside the login dialog.
class ClientLockFile : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override { ASSERT_TRUE(start_window_manager()); }
  void TearDown() override { stop_window_manager(); }
};

TEST_P(ClientLockFile, ALockFileThatCannotBeMadeIsToldAndTheClientGoesOn)
{
  SmallDisk disk(runtime.path());
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  ASSERT_TRUE(disk.set_read_only(true));
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n"));
  const int told = client->wait_for([](const std::string& l) { return l.rfind("lobby: told: ", 0) == 0; });
  ASSERT_GE(told, 0) << client->errors();
  EXPECT_EQ(client->lines()[size_t(told)], "lobby: told: The program could not create its lock file " + runtime.path() +
                                               "/morvaskholdem.lock: the disk is read-only.");
  ASSERT_NE(wait_window("Warning").id, 0u);
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();
  const screen_window_t login = wait_window("Login");
  ASSERT_NE(login.id, 0u);
  // The box lies over the login dialog, which has the keyboard: the box is
  // a notice the player turns to, and neither waits for the other.
  ASSERT_TRUE(wait_screen_still());
  const std::vector<screen_window_t> shown = screen_windows();
  auto level = [&](const std::string& title) {
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i].title == title) return int(i);
    return -1;
  };
  EXPECT_GT(level("Warning"), level("Login"));
  EXPECT_TRUE(keyboard_reaches(login, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  save_screen_screenshot("client_no_lock_file_" + window_manager_name({GetParam(), 0}));
  ASSERT_TRUE(answer_box("Warning"));
  ASSERT_TRUE(wait_window_gone("Warning"));
  EXPECT_TRUE(keyboard_reaches(login, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  ASSERT_TRUE(log_in(*client)) << client->errors();
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientLockFile, MORVASK_WINDOW_MANAGERS);

TEST_F(ClientStart, FailedStartUndoesEverythingAndSaysWhy)
{
  // A folder with the skin and the catalogs but without badwords.def: the
  // connection has started by then and must be stopped again.
  TempDir broken;
  namespace fs = std::filesystem;
  fs::create_directory_symlink(fs::path(MORVASK_BINARY_DIR) / "gfx", fs::path(broken.path()) / "gfx");
  fs::create_directory_symlink(fs::path(MORVASK_BINARY_DIR) / "locale", fs::path(broken.path()) / "locale");
  {
    ClientProcess failing(MORVASK_CLIENT, broken.path(), runtime.path());
    ASSERT_TRUE(failing.started());
    const int rc = failing.wait_exit();
    EXPECT_NE(rc, -1);
    EXPECT_NE(rc, 0);
    EXPECT_NE(failing.errors().find("badwords.def"), std::string::npos) << failing.errors();
    EXPECT_EQ(failing.index_of("closing application"), -1);  // no normal shut-down ran
  }
  EXPECT_EQ(check_single_instance(runtime.path() + "/morvaskholdem.lock"), instance_t::first);
  close_instance_event();

  // Started from the wrong folder (no gfx/): says so.
  TempDir empty;
  ClientProcess lost(MORVASK_CLIENT, empty.path(), runtime.path());
  ASSERT_TRUE(lost.started());
  EXPECT_NE(lost.wait_exit(), 0);
  EXPECT_NE(lost.errors().find("gfx/"), std::string::npos) << lost.errors();
}

TEST_F(ClientStart, TourneyOfTheRoomOpensItsWindowAndIsLeftAtQuit)
{
  ASSERT_NO_FATAL_FAILURE(start_client("", false));
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(server.wait_for_client(1));

  // The room's tourney scenario up to the tables of the running tourney
  // (the rest needs a logged-in player).
  ASSERT_EQ(play_until_send(server, "tourney_room.txt", 1072).header.w[0], 1072);
  ASSERT_NE(wait_window("Tourney #5 Lobby").id, 0u) << client->errors();
  save_screen_screenshot("client_tourney_window");

  // Quitting closes the window, which leaves the tourney on the server.
  quit_client();
  bool left = false;
  for (const ClientRecord& r : server.received())
    if ((uint32_t(r.header.w[0]) & ~kPayloadFlag) == 22 && r.header.w[1] == 5120) left = true;
  EXPECT_TRUE(left);
}

// --- the lobby against the development room's lobby scenario ------------------

TEST_F(ClientStart, LogsInThroughTheDialogAndAgainAfterAReconnect)
{
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n"));

  // Version first, then the seven lists, then the dialog with the name
  // filled in: the password is typed and Enter confirms.
  ASSERT_TRUE(client->next_line("lobby: record 18")) << client->errors();
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();
  ASSERT_NE(wait_window("Login").id, 0u);
  save_screen_screenshot("client_lobby_login_dialog");
  ASSERT_TRUE(log_in(*client)) << client->errors();
  ASSERT_TRUE(server.wait_for_message(20));
  {
    const auto logins = records_of(server, 20);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].payload.size(), 25u);  // "ana", "secret12", two addresses
    EXPECT_EQ(logins[0].payload.substr(0, 13), std::string("ana\0secret12\0", 13));
  }
  EXPECT_TRUE(client->next_line("lobby: record 1025"));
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
  tableEventOut ping = server_record(1141);
  ping.w[1] = 7;
  ping.w[2] = 9;
  server.send_record(ping);
  ASSERT_TRUE(client->next_line("ytping..."));
  ASSERT_TRUE(wait_records(server, 1141, 1));
  const auto echoes = records_of(server, 1141);
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(echoes[0].header.w[1], 7);
  EXPECT_EQ(echoes[0].header.w[2], 9);
  ASSERT_NE(wait_window_containing("Lobby: logged in as ana").id, 0u);
  save_screen_screenshot("client_lobby_logged_in");

  // The link drops: the client connects again, asks for every list and
  // logs in with the same credentials, without a dialog.
  server.close_client();
  ASSERT_TRUE(client->next_line("lobby: DISCONNECTED"));
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(client->next_line("login_ok()")) << client->errors();
  const auto logins = records_of(server, 20);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].payload, logins[0].payload);
  EXPECT_GE(records_of(server, 19).size(), 14u);
  EXPECT_EQ(client->count("lobby: login dialog"), 1);

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, MenuBarOptionIsCheckedAndStored)
{
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nopt_deck_id=5\n", false));
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(client->seen_line("lobby: first frame painted")) << client->errors();

  // Eight titles, laid out from the left edge.
  const std::vector<int> titles = wait_menu_titles(*client);
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_EQ(titles[0], 0);
  const screen_window_t window = wait_window_containing("Lobby");
  ASSERT_GT(window.width, 0);

  // "How to play" opens below its title; the pointer on its first row
  // opens "Poker school" beside it. The cover over the lists shows the two
  // menus only: what lies between and below them is as it was before.
  wait_screen_still();
  const wxImage unopened = screen_image();
  ASSERT_TRUE(open_menu(*client, window.at(titles[3] + 8, 8))) << client->errors();
  const size_t opened = client->lines().size();
  ASSERT_TRUE(move_pointer(window.at(titles[3] + 30, 17 + 9)));
  std::vector<wxRect> parts;
  ASSERT_GE(client->wait_for([&](const std::string& line) {
    if (line.rfind("lobby: menu cover at ", 0) == 0) parts = cover_parts(line);
    return parts.size() >= 2;
  },
                             opened == 0 ? 0 : opened - 1),
            0)
      << "no cascade opened";
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_TRUE(wait_screen_still());
  const wxImage cascade = screen_image();
  save_image_screenshot(cascade, "client_lobby_menu_cascade");
  {
    wxRect all = parts[0];
    all.Union(parts[1]);  // (Union changes the rectangle it is called on)
    all.Offset(window.rect().GetPosition());
    int outside = 0, same = 0;
    for (int y = all.y; y < all.GetBottom(); y += 3)
      for (int x = all.x; x < all.GetRight(); x += 3) {
        const wxPoint p(x - window.x, y - window.y);
        if (parts[0].Contains(p) || parts[1].Contains(p)) continue;
        ++outside;
        same += unopened.GetRed(x, y) == cascade.GetRed(x, y) && unopened.GetGreen(x, y) == cascade.GetGreen(x, y) &&
                unopened.GetBlue(x, y) == cascade.GetBlue(x, y);
      }
    ASSERT_GT(outside, 100) << parts[0].x << "," << parts[0].y << "," << parts[0].width << "," << parts[0].height << " "
                            << parts[1].x << "," << parts[1].y << "," << parts[1].width << "," << parts[1].height;
    EXPECT_GT(same, outside * 95 / 100) << "the cover hides what lies between the menus";
  }
  ASSERT_TRUE(click_at(window.at(990, 300)));  // a press beside the menus closes them

  // Options opens below its title; its first item ("Muck losing hands",
  // off at a first start) is checked and stored.
  ASSERT_TRUE(open_menu(*client, window.at(titles[2] + 8, 8))) << client->errors();
  save_screen_screenshot("client_lobby_options_menu");
  ASSERT_TRUE(click_at(window.at(titles[2] + 30, 17 + 9)));
  EXPECT_TRUE(folder->settings_hold("opt_muck_losing_hands=1"));

  // A click on "Română" switches the language: the menus are built again
  // (with the Romanian titles, so the title places move) and it is stored.
  int lx = -1, ly = -1;
  ASSERT_GE(client->wait_for([&](const std::string& l) {
    return std::sscanf(l.c_str(), "lobby: language labels at %d,%d", &lx, &ly) == 2;
  }),
            0);
  const size_t before = client->lines().size();
  ASSERT_TRUE(click_at(window.at(lx + 6, ly + 5)));
  EXPECT_TRUE(folder->settings_hold("language=ro"));
  const std::vector<int> romanian = wait_menu_titles(*client, before);
  EXPECT_EQ(romanian.size(), 8u);
  EXPECT_NE(romanian, titles);
  // The lobby is painted in Romanian: its menu titles are the catalog's
  // Romanian texts (Options is "Opțiuni").
  const int shown_at = client->wait_for([](const std::string& l) { return l.rfind("lobby: shown in ro: ", 0) == 0; },
                                        before);
  ASSERT_GE(shown_at, 0);
  const std::string shown = client->lines()[size_t(shown_at)].substr(20);
  const std::string options_ro = catalog_text("ro", "&Options");
  ASSERT_FALSE(options_ro.empty());
  std::string options_shown = options_ro;
  options_shown.erase(std::remove(options_shown.begin(), options_shown.end(), '&'), options_shown.end());
  EXPECT_NE(shown.find("|" + options_shown + "|"), std::string::npos) << shown;
  save_screen_screenshot("client_lobby_romanian");

  quit_client();
  close_instance_event();
}

// The lobby in each of the five languages, as the player sees it after the
// login: menus, list tabs, column headers of every list (each tab chosen in
// turn, as its list is made when first chosen), buttons and panels. The
// client reports each text it draws cut with "..." or out of its box; none
// may be. The login dialog and the lobby with each list are pictured per
// language.
TEST_F(ClientStart, LobbyFitsItsLabelsInEveryLanguage)
{
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    TestGameServer room;
    ASSERT_TRUE(room.start(kTestServerPort));
    ASSERT_TRUE(install_lobby_room(room));
    ClientFolder language_folder(MORVASK_BINARY_DIR, std::string("[registry]\nlast_loginname=ana\nlanguage=") + lang + "\n");
    ClientProcess player(MORVASK_CLIENT, language_folder.path(), runtime.path(), {{"MORVASK_REPORT_TEXT_CUTS", "1"}});
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(player.next_line("lobby: login dialog")) << player.errors();
    ASSERT_NE(wait_window_where([](const screen_window_t& w) { return w.width == 400 && w.height == 250; }).id, 0u);
    save_screen_screenshot(std::string("label_fit_login_") + lang);
    ASSERT_TRUE(log_in(player)) << player.errors();
    ASSERT_TRUE(room.wait_for_message(1122));  // the lists are asked for and come
    ASSERT_TRUE(player.seen_line("lobby: record 1023")) << player.errors();
    save_screen_screenshot(std::string("label_fit_lobby_") + lang);
    // Every other list tab, chosen by a click.
    std::map<int, wxRect> tabs;
    player.wait_for([&](const std::string& line) {
      int n = 0, x = 0, y = 0, w = 0, h = 0;
      if (std::sscanf(line.c_str(), "lobby: list tab %d at %d,%d,%d,%d", &n, &x, &y, &w, &h) == 5)
        tabs[n] = wxRect(x, y, w, h);
      return tabs.size() == 7;
    });
    ASSERT_EQ(tabs.size(), 7u);
    // The lobby's title is in the language: the window is found by its size
    // (its backdrop's).
    const screen_window_t lobby =
        wait_window_where([](const screen_window_t& w) { return w.width == 1000 && w.height == 700; });
    ASSERT_NE(lobby.id, 0u);
    for (int n = 2; n <= 7; ++n) {
      SCOPED_TRACE(n);
      const size_t from = player.lines().size();
      const wxRect& t = tabs[n];
      ASSERT_TRUE(click_at(wxPoint(lobby.x + t.x + t.width / 2, lobby.y + t.y + t.height / 2)));
      ASSERT_GE(player.wait_line("lobby: list " + std::to_string(n) + " on screen", from), 0) << player.errors();
      save_screen_screenshot(std::string("label_fit_lobby_") + lang + "_list" + std::to_string(n));
    }
    EXPECT_EQ(player.quit(), 0) << player.errors();
    close_instance_event();
    for (const std::string& line : player.lines())
      if (line.rfind("text cut: ", 0) == 0) ADD_FAILURE() << "lobby (" << lang << "): " << line.substr(10);
  }
}

// Each filter box of the lobby, opened by a click on its drop button: its
// list opens right under the box (or right above it), as wide as the box.
TEST_F(ClientStart, FilterDropDownsOpenAtTheirBoxes)
{
  ASSERT_NO_FATAL_FAILURE(start_client("", false));
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(client->seen_line("lobby: first frame painted")) << client->errors();
  std::map<int, wxRect> boxes;
  client->wait_for([&](const std::string& line) {
    int slot = 0, x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "lobby: filter box %d at %d,%d,%d,%d", &slot, &x, &y, &w, &h) == 5)
      boxes[slot] = wxRect(x, y, w, h);
    return boxes.size() == 3;
  });
  ASSERT_EQ(boxes.size(), 3u);  // Hold'em: stakes, betting, seats
  const screen_window_t window = wait_window_containing("Lobby");
  ASSERT_GT(window.width, 0);
  bool shot = false;
  for (const auto& [slot, r] : boxes) {
    SCOPED_TRACE(slot);
    const wxRect box(window.x + r.x, window.y + r.y, r.width, r.height);
    const size_t shown_before = screen_windows().size();
    auto is_popup = [&](const screen_window_t& w) { return w.id != window.id && w.width < window.width; };
    ASSERT_TRUE(click_at(wxPoint(box.GetRight() - 6, box.y + box.height / 2)));
    ASSERT_NE(wait_window_where(is_popup, 5s).id, 0u) << "the click opened no list";
    // The toolkit may place the list once more after mapping it: wait until
    // it stands at its box (or the time is up, and the last place is checked).
    const auto at_box = [&](const screen_window_t& w) {
      const wxRect t = w.rect();
      return is_popup(w) && t.x == box.x && (t.y == box.GetBottom() + 1 || t.GetBottom() + 1 == box.y);
    };
    wait_window_where(at_box, 5s);
    wait_screen_still();  // a late move by the toolkit would show now
    const wxRect popup = wait_window_where(is_popup, 1s).rect();
    EXPECT_EQ(popup.x, box.x);
    EXPECT_EQ(popup.width, box.width);
    EXPECT_TRUE(popup.y == box.GetBottom() + 1 || popup.GetBottom() + 1 == box.y)
        << "list at " << popup.y << ".." << popup.GetBottom() << ", box at " << box.y << ".." << box.GetBottom();
    if (!shot) {
      shot = true;
      save_screen_screenshot("client_lobby_filter_open");
    }
    // The drop button again closes it.
    ASSERT_TRUE(click_at(wxPoint(box.GetRight() - 6, box.y + box.height / 2)));
    wait_window_where([&](const screen_window_t&) { return screen_windows().size() <= shown_before; }, 5s);
  }

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, VersionMismatchEndsTheClient)
{
  tableEventOut version = server_record(18);
  version.w[1] = 1;
  version.w[2] = 31;
  server.add_greeting(encode_server_record(version, nullptr, 0));
  ASSERT_NO_FATAL_FAILURE(start_client("", false));
  ASSERT_TRUE(client->next_line("lobby: version mismatch 1.31")) << client->errors();
  // The box says why; OK ends the client.
  ASSERT_NE(wait_window("Error").id, 0u);
  save_screen_screenshot("client_lobby_version_mismatch");
  ASSERT_TRUE(answer_box("Error"));
  EXPECT_EQ(client->wait_exit(), 0) << client->errors();
  EXPECT_EQ(client->index_of("lobby: login dialog"), -1);
  close_instance_event();
}

TEST_F(ClientStart, CashierButtonOpensTheCashierWhichGetsItsRecordsAndResultsShowTheirBox)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in());

  // Before the cashier is open its state records are dropped, while a
  // result still shows its box over the lobby.
  server.send_record(server_record(1103));
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 dropped")) << client->errors();

  // The Cashier button (the skin's rect_btn_cashier) opens the window, which
  // asks for its data.
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));
  ASSERT_TRUE(server.wait_for_message(1103)) << client->errors();
  ASSERT_TRUE(server.wait_for_message(1136));

  // Its state records now reach it; a withdrawal's result shows a box.
  server.send_record(server_record(1127));
  ASSERT_TRUE(client->next_line("lobby: cashier record 1127 handed on")) << client->errors();
  server.send_record(server_record(1125));  // word 1 = 0: recorded
  ASSERT_TRUE(client->next_line("lobby: cashier box 'Success'")) << client->errors();
  EXPECT_NE(wait_window("Success").id, 0u);
  save_screen_screenshot("client_lobby_cashier_result");

  // The client quits with the box and the cashier open.
  quit_client();
  close_instance_event();
}

// --- the room's news and banners ----------------------------------------------------

constexpr uint16_t kTestWebPort = 8444;  // LOCAL_TEST's web site

TEST_F(ClientStart, LobbyShowsTheRoomsNewsAndBannersAndPagesThem)
{
  // The development room's web site, as tools/run-client starts it.
  WebSite site(devroom_file("web"), devroom_file("server.pem"), devroom_file("server.key"));
  ASSERT_TRUE(site.start(kTestWebPort));
  ASSERT_NO_FATAL_FAILURE(start_logged_in());

  // Both boxes show their first item; the list's first banner is centred on
  // the skin's pos_news3 (828,520).
  EXPECT_TRUE(client->seen_line("lobby: news 1: 3 items")) << client->errors();
  EXPECT_TRUE(client->seen_line("lobby: news 2: 3 items"));
  EXPECT_TRUE(client->seen_line("lobby: banner 300x44 at 678,498"));
  const std::vector<std::string> asked = site.requests();
  for (const char* target : {"/news/index.php?id=1&lang=en", "/news/index.php?id=2&lang=en", "/news/bannerlist_en",
                             "/news/banners/freeroll.png"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), target), asked.end()) << target;
  save_screen_screenshot("client_lobby_news", 600ms);  // once the fades have ended

  // The next arrow of the first box (rect_news1 18,560,302,120: its 16 px
  // arrow at 298,567) turns its page.
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  const wxPoint box = lobby.at(18, 560);
  const wxRect box_rect(box.x, box.y, 302, 120);
  const wxImage first_item = screen_image().GetSubImage(box_rect);
  ASSERT_TRUE(click_at(lobby.at(298 + 8, 567 + 8)));
  EXPECT_TRUE(client->seen_line("lobby: news 1 shows item 2 of 3")) << client->errors();
  save_screen_screenshot("client_lobby_news_turned", 600ms);
  // Round to the first item again: the arrows answer after every turn, and
  // the first item comes back as it was drawn.
  ASSERT_TRUE(click_at(lobby.at(298 + 8, 567 + 8)));
  EXPECT_TRUE(client->seen_line("lobby: news 1 shows item 3 of 3")) << client->errors();
  save_screen_screenshot("client_lobby_news_third", 600ms);
  const wxImage third = screen_image().GetSubImage(box_rect);
  EXPECT_NE(std::memcmp(third.GetData(), first_item.GetData(), size_t(302) * 120 * 3), 0);
  ASSERT_TRUE(click_at(lobby.at(298 + 8, 567 + 8)));
  EXPECT_TRUE(client->seen_line("lobby: news 1 shows item 1 of 3")) << client->errors();
  save_screen_screenshot("client_lobby_news_round", 600ms);
  const wxImage again = screen_image().GetSubImage(box_rect);
  EXPECT_EQ(std::memcmp(again.GetData(), first_item.GetData(), size_t(302) * 120 * 3), 0);

  quit_client();
  close_instance_event();
}

// --- find player ----------------------------------------------------------------

// Lobby > Find Player: the typed name goes to the room, whose answer (two
// tables) fills the dialog's list.
TEST_F(ClientStart, FindPlayerFromTheMenuAsksTheRoomAndListsTheTables)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in());
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);

  // The Lobby menu's third row (a separator takes no row).
  ASSERT_TRUE(open_menu(*client, lobby.at(8, 8))) << client->errors();
  ASSERT_TRUE(click_at(lobby.at(30, 17 + 2 * 19 + 9)));
  ASSERT_TRUE(client->next_line("lobby: find player dialog")) << client->errors();
  // The name typed into its field, then Find.
  ASSERT_TRUE(type_into("Find Player", {200, 28}, "Ildiko", false));
  const screen_window_t dialog = wait_window("Find Player");
  ASSERT_TRUE(click_at(dialog.at(385, 28)));
  ASSERT_TRUE(server.wait_for_message(1091));
  const auto asks = records_of(server, 1091);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].payload, std::string("Ildiko\0", 7));
  ASSERT_TRUE(client->next_line("find player: 4 lines")) << client->errors();
  save_screen_screenshot("client_find_player");

  quit_client();
  close_instance_event();
}

// --- the account dialogs against the development room ------------------------------

TEST_F(ClientStart, ProfileChangeRefusedThenMadeForgetsTheRememberedPassword)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in());

  // Account > Change Profile (the fourth row of the menu).
  const std::vector<int> titles = wait_menu_titles(*client);
  ASSERT_EQ(titles.size(), 8u);
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(open_menu(*client, lobby.at(titles[1] + 8, 8))) << client->errors();
  ASSERT_TRUE(click_at(lobby.at(titles[1] + 30, 17 + 3 * 19 + 9)));
  ASSERT_NE(wait_window("Change Profile").id, 0u) << client->errors();

  // The room refuses the current password "wrong1".
  const wxPoint current_password(194 + 30, 42 + 12);
  ASSERT_TRUE(type_into("Change Profile", current_password, "wrong1\tn3wpass1\tn3wpass1", false));
  save_screen_screenshot("client_profile_dialog");
  send_keys("", true);
  ASSERT_TRUE(client->next_line("profile: answer 0")) << client->errors();
  ASSERT_TRUE(server.wait_for_message(1113));  // the server answers before it records
  {
    const auto asks = records_of(server, 1113);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].payload.size(), 212u);
    EXPECT_EQ(asks[0].payload.substr(0, 11), std::string("\x05\0\0\0wrong1\0", 11));
    EXPECT_EQ(asks[0].payload.substr(37, 16), std::string("ana@example.com\0", 16));
    EXPECT_EQ(asks[0].payload.substr(179, 9), std::string("n3wpass1\0", 9));
  }
  ASSERT_TRUE(answer_box("Error"));
  ASSERT_TRUE(wait_window_gone("Error"));

  // The right password, typed over the wrong one.
  ASSERT_TRUE(type_into("Change Profile", current_password, "", false));
  {
    wxUIActionSimulator sim;
    sim.Char(WXK_END);
    for (int i = 0; i < 8; ++i) sim.Char(WXK_BACK);
  }
  send_keys("secret12", true);
  ASSERT_TRUE(client->next_line("profile: answer 1")) << client->errors();
  ASSERT_TRUE(wait_records(server, 1113, 2));
  EXPECT_EQ(records_of(server, 1113).back().payload.substr(4, 9), std::string("secret12\0", 9));
  ASSERT_TRUE(answer_box("Account Change"));
  EXPECT_TRUE(folder->settings_hold("last_password=\n"));

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, ForgottenPasswordFromTheLoginDialog)
{
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n"));
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();

  // The login dialog's "Forgot password" button opens the dialog.
  const screen_window_t login = wait_window("Login");
  ASSERT_NE(login.id, 0u);
  ASSERT_TRUE(click_at(login.at(268 + 59, 208 + 13)));
  ASSERT_NE(wait_window("Forgot Password").id, 0u) << client->errors();
  ASSERT_TRUE(type_into("Forgot Password", {176 + 30, 50 + 12}, "nobody\tana@example.com", false));
  save_screen_screenshot("client_forgot_dialog");
  send_keys("", true);

  // The room knows no player "nobody" with that address.
  ASSERT_TRUE(client->next_line("lobby: record 1083")) << client->errors();
  ASSERT_TRUE(server.wait_for_message(1083));
  const auto asks = records_of(server, 1083);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].payload, std::string("nobody\0ana@example.com\0", 23));
  ASSERT_NE(wait_window("Error").id, 0u);
  save_screen_screenshot("client_forgot_refused");
  ASSERT_TRUE(answer_box("Error"));

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, BirthDateAskedAfterTheLoginOfAnAccountWithoutIt)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("newbie"));
  ASSERT_TRUE(client->next_line("lobby: birth date dialog")) << client->errors();
  const std::string title = "Additional Information";
  const screen_window_t dialog = wait_window(title);
  ASSERT_NE(dialog.id, 0u);

  // Typed letters pick the list items; the phone takes digits.
  ASSERT_TRUE(type_into(title, {150 + 20, 58 + 12}, "1980", false));
  ASSERT_TRUE(type_into(title, {248 + 15, 58 + 12}, "7", false));
  ASSERT_TRUE(type_into(title, {326 + 15, 58 + 12}, "3", false));
  ASSERT_TRUE(type_into(title, {150 + 40, 98 + 12}, "0721555", false));
  ASSERT_TRUE(click_at(dialog.at(24 + 8, 158 + 11)));  // the confirmation box
  save_screen_screenshot("client_birth_date_dialog");
  ASSERT_TRUE(type_into(title, {30, 240}, "", true));
  ASSERT_TRUE(server.wait_for_message(1133)) << client->errors();
  const auto sent = records_of(server, 1133);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, std::string("1980-7-3\0" "0721555\0", 17));

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, ValidateEmailMenuSendsTheCodeAndTheRoomsVerdictShows)
{
  ASSERT_NO_FATAL_FAILURE(start_client(""));
  // The login dialog comes first; its "Activate account" button goes on as
  // the Account menu's "Validate E-mail" does.
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();
  const screen_window_t login = wait_window("Login");
  ASSERT_NE(login.id, 0u);
  ASSERT_TRUE(click_at(login.at(141 + 59, 208 + 13)));
  ASSERT_TRUE(client->next_line("lobby: activation dialog")) << client->errors();
  // The name and the code typed into its fields (a click into the name
  // field gives the dialog the keyboard), then Enter.
  ASSERT_TRUE(type_into("Account activation", {255, 54}, "newbie\t12345", false));
  save_screen_screenshot("client_account_activation");
  send_keys("", true);
  ASSERT_TRUE(server.wait_for_message(1080)) << client->errors();
  const std::vector<ClientRecord> sent = records_of(server, 1080);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header.w[1], 12345);
  EXPECT_EQ(sent[0].payload, std::string("newbie", 7));

  // The room's verdict (1082, word 1 = 0) is the lobby's question.
  EXPECT_NE(wait_window("Success").id, 0u) << client->errors();
  save_screen_screenshot("client_account_verified");

  quit_client();
  close_instance_event();
}

// The waiting list of a selected table: Join waitlist, OK in the dialog
// sends record 52; the room's confirmation (1062) makes the next dialog
// offer to leave, which sends record 53; waiting by criteria brings the
// room's offer of a table, and taking it asks to join that table.
// A table chosen in the list stays chosen through a language switch, and
// the player panel keeps showing its players (their names as they were; the
// panel's headings and amounts in the new language).
TEST_F(ClientStart, LanguageSwitchKeepsTheChosenTableAndItsPlayers)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in());
  const screen_window_t window = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(client->seen_line("lobby: record 1023")) << client->errors();
  // "Carpati 1" (id 0x110000), the second table row of the real-money
  // tables; the room answers the list request that follows with its players.
  unsigned long long panel = 0;
  int rows = 0;
  auto panel_line = [&](const std::string& l) {
    return std::sscanf(l.c_str(), "lobby: player panel of %llX with %d rows", &panel, &rows) == 2 &&
           panel == 0x110000 && rows > 0;
  };
  bool shown = false;
  for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
    const size_t before = client->lines().size();
    ASSERT_TRUE(click_at(window.at(70, 239)));
    const int players_came = client->wait_line("lobby: record 24", before, std::chrono::seconds(15));
    shown = players_came >= 0 && client->wait_for(panel_line, size_t(players_came)) >= 0;
  }
  ASSERT_TRUE(shown) << client->errors();
  const int players = rows;
  // The players' names, the first rows of the panel's first column, and
  // the first player's money, below the panel's header (rect_player_list
  // 672,178,312,204).
  const wxRect panel_rows(window.x + 672, window.y + 178 + 26, 90, 6 * 15);
  const wxRect first_money(window.x + 672 + 212, window.y + 178 + 26, 80, 15);
  ASSERT_TRUE(move_pointer(window.at(990, 560)));  // no hover on the lists
  ASSERT_TRUE(wait_screen_still());
  const wxImage english = screen_image().GetSubImage(panel_rows);
  const wxImage english_money = screen_image().GetSubImage(first_money);

  int lx = -1, ly = -1;
  ASSERT_GE(client->wait_for([&](const std::string& l) {
    return std::sscanf(l.c_str(), "lobby: language labels at %d,%d", &lx, &ly) == 2;
  }),
            0);
  // What a table window needs was loaded once after the start, while the
  // lobby waited; a new language has it loaded again (its texts differ).
  auto warm_up_done = [](const std::string& l) { return l.rfind("lobby: table warm-up done", 0) == 0; };
  auto warm_ups = [&] {
    const std::vector<std::string> lines = client->lines();
    return std::count_if(lines.begin(), lines.end(), warm_up_done);
  };
  ASSERT_GE(client->wait_for(warm_up_done, 0), 0) << client->errors();
  EXPECT_EQ(warm_ups(), 1);
  const size_t before = client->lines().size();
  ASSERT_TRUE(click_at(window.at(lx + 6, ly + 5)));  // "Română"
  unsigned long long chosen = 0;
  const int state = client->wait_for([&](const std::string& l) {
    return std::sscanf(l.c_str(), "lobby: table %llX chosen, player panel of %llX with %d rows", &chosen, &panel,
                       &rows) == 3;
  },
                                     before);
  ASSERT_GE(state, 0) << client->errors();
  EXPECT_EQ(chosen, 0x110000u);
  EXPECT_EQ(panel, 0x110000u);
  EXPECT_EQ(rows, players);
  ASSERT_TRUE(move_pointer(window.at(990, 560)));
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("client_lobby_language_switch_keeps_table");
  EXPECT_EQ(compare_screens(english, screen_image().GetSubImage(panel_rows), "client_lobby_language_switch_panel"), 0);
  // The amounts at once with the new language's decimal mark (€400,00).
  const wxImage romanian_money = screen_image().GetSubImage(first_money);
  const size_t money_bytes = size_t(first_money.width * first_money.height * 3);
  EXPECT_NE(std::memcmp(english_money.GetData(), romanian_money.GetData(), money_bytes), 0)
      << "the player panel is still in English";
  EXPECT_GE(client->wait_for(warm_up_done, before), 0) << client->errors();
  EXPECT_EQ(warm_ups(), 2);

  quit_client();
  close_instance_event();
}

TEST_F(ClientStart, JoinWaitlistButtonJoinsLeavesAndWaitsByCriteriaForAnOffer)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in());
  const screen_window_t window = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(window.id, 0u);
  // The real-money Hold'em list has arrived (its rows are clicked below).
  ASSERT_TRUE(client->seen_line("lobby: record 1023")) << client->errors();
  // The dialogs (440 x 318; the offer 440 x 236) are centred on the lobby;
  // each is a new window (the one before may still be on the screen).
  unsigned long last_dialog = 0;
  auto dialog_of = [&](int width, int height) {
    const screen_window_t d = wait_window_where([&](const screen_window_t& w) {
      return w.width == width && w.height == height && w.id != last_dialog;
    });
    last_dialog = d.id;
    return d;
  };
  const wxPoint join_waitlist = window.at(909, 405);

  // "Carpati 1" (the first Hold'em table, id 0x110000) is the second table
  // row of the real-money tables, sorted by players.
  // The rows may still be on their way to the screen when the record is in:
  // while no dialog answers, the row and the button are clicked again.
  bool asked = false;
  for (int attempt = 0; attempt < 4 && !asked; ++attempt) {
    ASSERT_TRUE(click_at(window.at(70, 239)));
    ASSERT_TRUE(click_at(join_waitlist));
    asked = client->next_line("lobby: waitlist dialog", std::chrono::seconds(15));
  }
  ASSERT_TRUE(asked) << client->errors();
  screen_window_t dialog = dialog_of(440, 318);
  ASSERT_NE(dialog.id, 0u);
  save_screen_screenshot("client_waitlist_join");
  ASSERT_TRUE(click_at(dialog.at(287, 294)));
  ASSERT_TRUE(server.wait_for_message(52));
  const auto joins = records_of(server, 52);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].header.id(), 0x110000u);
  ASSERT_TRUE(client->next_line("lobby: record 1062")) << client->errors();

  ASSERT_TRUE(click_at(join_waitlist));
  ASSERT_TRUE(client->next_line("lobby: waitlist dialog")) << client->errors();
  dialog = dialog_of(440, 318);
  ASSERT_NE(dialog.id, 0u);
  save_screen_screenshot("client_waitlist_leave");
  ASSERT_TRUE(click_at(dialog.at(287, 294)));
  ASSERT_TRUE(server.wait_for_message(53));
  EXPECT_EQ(records_of(server, 53)[0].header.id(), 0x110000u);

  // Waiting by criteria instead: record 1094 with the table's game, limit,
  // money and stake; the room offers the table, and taking it asks to join.
  ASSERT_TRUE(click_at(join_waitlist));
  ASSERT_TRUE(client->next_line("lobby: waitlist dialog")) << client->errors();
  dialog = dialog_of(440, 318);
  ASSERT_NE(dialog.id, 0u);
  ASSERT_TRUE(click_at(dialog.at(31, 115)));
  save_screen_screenshot("client_waitlist_criteria");
  ASSERT_TRUE(click_at(dialog.at(287, 294)));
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
  ASSERT_TRUE(client->next_line("lobby: table offer")) << client->errors();
  const screen_window_t offer = dialog_of(440, 236);
  ASSERT_NE(offer.id, 0u);
  save_screen_screenshot("client_waitlist_offer");
  ASSERT_TRUE(click_at(offer.at(287, 210)));
  ASSERT_TRUE(server.wait_for_message(21));
  EXPECT_EQ(records_of(server, 21)[0].header.id(), 0x110000u);

  quit_client();
  close_instance_event();
}

}  // namespace
