// The showdown of every game end to end: the development room plays each
// showdown scenario over TLS against the real connection thread and a table
// window; the player answers every turn with a click on the check or call
// button and the show-or-muck question with a click on Muck (or mucks by
// the option). Checked: what the client sent, the dealer lines with their
// levels, the hand-strength sprite at the showdown, how long the showdown
// stays before the hand's end clears it, the history file and the chips.
// A screenshot of each game at its showdown is written.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "controls/image_button.h"
#include "game_scenarios.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "table/history_text.h"
#include "table/turn_buttons.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// A click on an action button as the button sends it: its command event,
// from the button up to the table window.
void press(CDlgTabl& w, int id)
{
  CImageButton* b = w.button(id);
  wxCommandEvent e(wxEVT_BUTTON, id);
  e.SetEventObject(b);
  b->GetEventHandler()->ProcessEvent(e);
}

class Lobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }  // 2008-03-05 20:00:00 CET
  bool option(const wxString& name) const override
  {
    auto it = options.find(utf8(name));
    return it != options.end() && it->second;
  }
  std::map<std::string, bool> options = {{"opt_show_strength", true}, {"opt_show_chat_cards", true}};
};

class TableGames : public TableWindowTest {
protected:
  // What the window showed when the hand's end arrived (before it is handled).
  struct showdown_t {
    bool seen = false;
    wxString strength;
    bool strength_sprite = false;
    // From the window's taking of the first award (48) to its taking of the
    // hand's end (1043), which clears the table: how long the showdown stayed
    // (a split pot's later awards are taken as the first one's chips land).
    bool awarded = false;
    std::chrono::steady_clock::time_point first_award;
    std::chrono::milliseconds shown{0};
  };

  // Plays one scenario; the client's table records.
  std::vector<ClientRecord> play(const game_scenario_t& game, showdown_t& at_end, int& show_muck_clicks)
  {
    const std::string root = dir.file(std::string("HH-") + game.game);
    DevRoom room(lobby, wxString::FromUTF8(root.c_str()), game.file,
                 [](CDlgTabl& w) { w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; }); });
    EXPECT_TRUE(room.started) << room.error;
    if (!room.started) return {};
    bool hooked = false, closed = false;
    const bool played = room.play([&](CDlgTabl& w) {
      if (!hooked) {
        hooked = true;
        // The hand's end is seen just before the window handles it: the
        // showdown as the player saw it.
        w.Bind(wxEVT_SERVER, [&, pw = &w](wxServerEvent& e) {
          if ((e.get_record()->w[0] & 0x7fffffff) == MSG_POT_WON && !at_end.awarded) {
            at_end.awarded = true;
            at_end.first_award = std::chrono::steady_clock::now();
          }
          if ((e.get_record()->w[0] & 0x7fffffff) == MSG_HAND_END && !at_end.seen) {
            at_end.seen = true;
            at_end.shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 at_end.first_award);
            at_end.strength = pw->strength_text();
            at_end.strength_sprite = pw->strength_sprite() != nullptr;
            const std::string name = std::string("table_") + game.game + "_showdown";
            save_image_screenshot(pw->get_scene().screen().image(), name);
            // The whole window: the chat with the dealer's lines and card pictures.
            pw->Refresh();
            pw->Update();
            save_window_screenshot(pw, name + "_window");
          }
          e.Skip();
        });
      }
      // The player clicks what the buttons offer (the click guard wants 500 ms).
      const action_buttons_t& b = w.model().buttons();
      if ((b.words[2] & TURN_MUCK) && w.button(ID_TBL_BETRAISE)->IsShown()) {
        pump_until([&] { return false; }, 520);
        press(w, ID_TBL_BETRAISE);
        ++show_muck_clicks;
      } else if (w.button(ID_TBL_CHECKCALL) && w.button(ID_TBL_CHECKCALL)->IsShown()) {
        pump_until([&] { return false; }, 520);
        press(w, ID_TBL_CHECKCALL);
      }
      if (!closed && at_end.seen && w.model().history().summary().length() > 0) {
        closed = true;
        // The chat and chips as the hand left them.
        // The cards carry the picture code (the player's option); the
        // expected lines are written without it.
        std::vector<std::string> lines;
        int pictures = 0;
        for (const chat_entry_t& l : w.model().chat().lines()) {
          wxString text = strip_markup(l.text);
          pictures += text.Replace("*c_", "");
          lines.push_back(std::to_string(l.category) + "|" + utf8(text));
        }
        EXPECT_GT(pictures, 0);
        size_t at = 0;
        for (const std::string& want : game.chat) {
          while (at < lines.size() && lines[at] != want) ++at;
          EXPECT_LT(at, lines.size()) << "missing in order: " << want;
          ++at;
        }
        EXPECT_EQ(w.model().seat(0).state.chips, game.alice);
        EXPECT_EQ(w.model().seat(1).state.chips, game.bob);
        w.Close();
      }
    });
    EXPECT_TRUE(played) << room.error;
    EXPECT_TRUE(closed);
    const std::string history = read_file(root + "/Alice/2008-03/2008-03-05-Oak.txt");
    size_t at = 0;
    for (const std::string& line : game.history) {
      const size_t found = history.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << history;
      if (found == std::string::npos) break;
      at = found;
    }
    return room.table_records();
  }

  Lobby lobby;
};

// One game per test, so that the games run side by side.
class EveryGame : public TableGames, public testing::WithParamInterface<size_t> {};

TEST_P(EveryGame, PlaysToItsShowdownOverTls)
{
  const game_scenario_t& game = game_scenarios()[GetParam()];
  showdown_t at_end;
  int clicks = 0;
  const std::vector<ClientRecord> sent = play(game, at_end, clicks);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(int(uint32_t(sent.back().header.w[0]) & 0x7fffffff), MSG_LEAVE_TABLE);
  EXPECT_TRUE(at_end.seen);
  EXPECT_EQ(utf8(at_end.strength), game.strength);
  EXPECT_EQ(at_end.strength_sprite, *game.strength != '\0');
  EXPECT_EQ(clicks, game.asks_show_muck ? 1 : 0);
  // The room leaves the showdown on the table for seconds, not the award
  // animation's one second, before the hand's end clears it.
  EXPECT_GE(at_end.shown.count(), 2000);
  for (const ClientRecord& r : sent)
    if ((r.header.w[0] & 0x7fffffff) == MSG_SHOW_MUCK) {
      EXPECT_EQ(r.header.w[3], 0);  // mucked
    }
}

INSTANTIATE_TEST_SUITE_P(TableGames, EveryGame, testing::Range(size_t(0), game_scenarios().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return std::string(game_scenarios()[info.param].game);
                         });

// With "Muck losing hands" on, the question is answered at once: no Show
// or Muck button is ever shown, and the muck goes out all the same.
TEST_F(TableGames, MuckLosingHandsAnswersTheQuestionByItself)
{
  lobby.options["opt_muck_losing_hands"] = true;
  for (const game_scenario_t& game : game_scenarios()) {
    if (!game.asks_show_muck) continue;
    showdown_t at_end;
    int clicks = 0;
    const std::vector<ClientRecord> sent = play(game, at_end, clicks);
    EXPECT_EQ(clicks, 0);
    bool mucked = false;
    for (const ClientRecord& r : sent)
      if ((r.header.w[0] & 0x7fffffff) == MSG_SHOW_MUCK) mucked = r.header.w[3] == 0 && r.header.w[4] == 0;
    EXPECT_TRUE(mucked);
  }
}

}  // namespace
