// The whole client against the development room: the test game server on
// the port LOCAL_TEST connects to, the room's scenarios on it, and the
// client started as a process from a folder of its own, logged in through
// its dialog as a player does.
#pragma once

#include "net/records.h"
#include "net/server_list.h"
#include "net/wire.h"
#include "support/client_process.h"
#include "support/game_script.h"
#include "support/game_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A server record with only its id set.
tableEventOut server_record(int msg);
// The client records `msg` the server received, in order.
std::vector<ClientRecord> records_of(const GameServer& server, int msg);
// Waits until the server holds at least `n` client records `msg`.
bool wait_records(const GameServer& server, int msg, size_t n,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The steps of the development room's scenario `name` (scenarios/<name>).
std::vector<script_step_t> room_scenario(const std::string& name);
// Plays scenario lines (the development room's language) on the server.
bool play(GameServer& server, const std::string& text);
// Plays the room's scenario `name` from its second step up to its first
// send of record `msg` (included); that send's step, or an empty one.
script_step_t play_until_send(GameServer& server, const std::string& name, int msg);
// Installs the answers of the room's lobby scenario (its steps before the
// first client arrives: the version greeting and the replies to the login
// and the list requests); the test sends everything else itself.
bool install_lobby_room(GameServer& server);

// One seat's place in a table window: x, y, width and height.
struct seat_place_t {
  int x = 0, y = 0, width = 0, height = 0;
};
// The room opens "Carpati 1" (its snapshot, the answer to a join of the
// lobby scenario): the free seats as the client's window reports them, by
// seat index; empty, with a failure, when the window did not open.
std::map<int, seat_place_t> open_carpati_seats(GameServer& server, ClientProcess& client);

// Logs the client in through its login dialog (the name remembered in its
// settings): the password typed into the dialog's field and Enter; true
// once the client says the login is through (its next "login_ok()").
bool log_in(ClientProcess& client, const std::string& password = "secret12");

// A test of the client against the room: the server, the client's folder
// and the client itself, which must quit cleanly at the end.
class ClientRoomTest : public ::testing::Test {
protected:
  // Starts the server (with the lobby scenario's answers when `lobby_room`)
  // and the client, whose settings file holds `settings`.
  void start_client(const std::string& settings, bool lobby_room = true,
                    const std::vector<std::pair<std::string, std::string>>& env = {});
  // The client connected to the server (which has no answers of its own).
  void start_connected(const std::string& settings,
                       const std::vector<std::pair<std::string, std::string>>& env = {});
  // The client with the player `name` remembered, logged in.
  void start_logged_in(const std::string& name = "ana");
  // Quits the client (as closing the lobby does): it must end with 0.
  void quit_client();

  TempDir runtime;  // the client's XDG_RUNTIME_DIR (its single-instance lock)
  TestGameServer server;
  std::unique_ptr<ClientFolder> folder;
  std::unique_ptr<ClientProcess> client;
};

#ifdef MORVASK_CLIENT
inline void ClientRoomTest::start_client(const std::string& settings, bool lobby_room,
                                         const std::vector<std::pair<std::string, std::string>>& env)
{
  ASSERT_TRUE(server.start(kTestServerPort));
  if (lobby_room) {
    ASSERT_TRUE(install_lobby_room(server));
  }
  folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, settings);
  client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path(), env);
  ASSERT_TRUE(client->started());
}

inline void ClientRoomTest::start_connected(const std::string& settings,
                                            const std::vector<std::pair<std::string, std::string>>& env)
{
  ASSERT_NO_FATAL_FAILURE(start_client(settings, false, env));
  ASSERT_TRUE(client->next_line("lobby: CONNECTED")) << client->errors();
  ASSERT_TRUE(server.wait_for_client(1));
}

inline void ClientRoomTest::start_logged_in(const std::string& name)
{
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=" + name + "\n"));
  ASSERT_TRUE(log_in(*client)) << client->errors();
}

inline void ClientRoomTest::quit_client()
{
  ASSERT_TRUE(client);
  EXPECT_EQ(client->quit(), 0) << client->errors();
}
#endif
