/*
 * Runs development-room scenarios against the test server and checks what comes of them, either in
 * the records the server received or in the lines the client printed. Scenario text is parsed into
 * steps, and each helper picks the slice it needs and hands it to run_game_script. Failures are
 * reported through gtest without stopping the test, so a caller must still check for false or an
 * empty result.
 */
#include "support/client_room.h"

#include "net/wire.h"
#include "support/screen_input.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

tableEventOut server_record(int msg)
{
  tableEventOut h{};
  h.w[0] = msg;
  return h;
}

std::vector<ClientRecord> records_of(const GameServer& server, int msg)
{
  std::vector<ClientRecord> out;
  // The payload flag is masked off first, so a record matches by its id whether or not it carries
  // a payload.
  for (const ClientRecord& r : server.received())
    if (int32_t(uint32_t(r.header.w[0]) & ~kPayloadFlag) == msg) out.push_back(r);
  return out;
}

bool wait_records(const GameServer& server, int msg, size_t n, std::chrono::milliseconds timeout)
{
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The count covers everything the server has received, not just what arrives during this call:
  // to wait for a second record, pass n = 2. Counting before looking at the clock lets records
  // already there succeed even with a zero timeout.
  while (records_of(server, msg).size() < n) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<script_step_t> room_scenario(const std::string& name)
{
  std::ifstream in(devroom_file("scenarios/" + name));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  if (!parse_game_script(text.str(), steps, error)) ADD_FAILURE() << name << ": " << error;
  return steps;
}

std::map<int, seat_place_t> open_carpati_seats(GameServer& server, ClientProcess& client)
{
  std::map<int, seat_place_t> free;
  // Taken before the send, so a seats line printed for an earlier table is not mistaken for this
  // one.
  const size_t from = client.lines().size();
  for (script_step_t step : room_scenario("lobby_room.txt"))
    if (step.kind == script_step_t::kReply && step.reply_to == 21) {
      // Turns the scripted reply to record 21 into a plain send, so the table opens without the
      // client having asked for it. Only the first such step is played.
      step.kind = script_step_t::kSend;
      std::string error;
      EXPECT_TRUE(run_game_script(server, {step}, error)) << error;
      break;
    }
  const std::string prefix = "table 110000: seats";
  const int at = client.wait_for([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, from);
  if (at < 0) {
    ADD_FAILURE() << "the table window did not open: " << client.errors();
    return free;
  }
  // " SEAT=X,Y,W,H,free" or ",taken" per seat.
  std::stringstream places(client.lines()[size_t(at)].substr(prefix.size()));
  for (std::string place; places >> place;) {
    seat_place_t p;
    int seat = 0;
    char state[8] = {};
    // "3=10,20,40,30,free" yields free[3] = {10, 20, 40, 30}; a taken seat parses as well but is
    // left out. The width in %7s leaves room for the terminator in state.
    if (std::sscanf(place.c_str(), "%d=%d,%d,%d,%d,%7s", &seat, &p.x, &p.y, &p.width, &p.height, state) == 6 &&
        std::string(state) == "free")
      free[seat] = p;
  }
  return free;
}

bool play(GameServer& server, const std::string& text)
{
  std::vector<script_step_t> steps;
  std::string error;
  if (!parse_game_script(text, steps, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  if (!run_game_script(server, steps, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

script_step_t play_until_send(GameServer& server, const std::string& name, int msg)
{
  const std::vector<script_step_t> steps = room_scenario(name);
  // Starting at 1 skips the first step, and also sends an empty scenario into the failure branch
  // below.
  size_t end = 1;
  while (end < steps.size() && !(steps[end].kind == script_step_t::kSend && steps[end].header.w[0] == msg)) ++end;
  if (end >= steps.size()) {
    ADD_FAILURE() << name << " sends no record " << msg;
    return {};
  }
  // The upper bound is exclusive, hence the + 1 to include the send itself: with end = 4, steps 1
  // to 4 are played.
  const std::vector<script_step_t> part(steps.begin() + 1, steps.begin() + long(end) + 1);
  std::string error;
  if (!run_game_script(server, part, error)) {
    ADD_FAILURE() << error;
    return {};
  }
  return steps[end];
}

bool install_lobby_room(GameServer& server)
{
  std::vector<script_step_t> answers;
  for (const script_step_t& step : room_scenario("lobby_room.txt")) {
    // Steps from here on need a connected client, so running them during installation would block
    // or fail.
    if (step.kind == script_step_t::kWaitClient) break;
    answers.push_back(step);
  }
  if (answers.empty()) {
    ADD_FAILURE() << "the lobby scenario has no answers";
    return false;
  }
  std::string error;
  if (!run_game_script(server, answers, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

bool log_in(ClientProcess& client, const std::string& password)
{
  if (!client.seen_line("lobby: login dialog")) {
    ADD_FAILURE() << "no login dialog";
    return false;
  }
  // Into the password field (edit_2 of the layout's [dlglogin], 400 x 250;
  // its title is in the client's language).
  const screen_window_t dialog =
      wait_window_where([](const screen_window_t& w) { return w.width == 400 && w.height == 250; });
  // A default entry has id 0, which is never a real X window.
  if (!dialog.id) {
    ADD_FAILURE() << "the login dialog is not on the screen";
    return false;
  }
  if (!type_into(dialog.title, {146 + 40, 80 + 12}, password, true)) return false;
  if (!client.next_line("login_ok()")) {
    ADD_FAILURE() << "the login did not go through";
    return false;
  }
  return true;
}
