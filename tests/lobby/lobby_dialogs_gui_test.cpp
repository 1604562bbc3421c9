// The lobby's waiting-list and find-player dialogs on the test display, with
// the shipped layout and skin: their starting state for each situation of
// the player, the results of their buttons, the find-player history, answer
// and table choice.
#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/spin_ctrl.h"
#include "controls/static_text.h"
#include "lobby/dlg_find_player.h"
#include "lobby/dlg_waitlist.h"
#include "lobby/session.h"
#include "net/events.h"
#include "net/msg_ids.h"
#include "support/dialog_window_test.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct sent_t {
  tableEventIn header;
  std::vector<uint8_t> payload;
};

class RecordingSender : public CLobbySender {
public:
  void send(const tableEventIn& header, const std::vector<uint8_t>& payload) override
  {
    sent.push_back({header, payload});
  }
  std::vector<sent_t> sent;
};

// Answers the next modal message box with OK (the box's text is kept).
class BoxCloser : public wxTimer {
public:
  void arm()
  {
    m_tries = 0;
    Start(50);
  }
  void Notify() override
  {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* box = dynamic_cast<CMsgBox*>(w); box && box->IsShown()) {
        ++closed;
        box->EndModal(wxID_OK);
        Stop();
        return;
      }
    if (++m_tries > 60) Stop();
  }
  int closed = 0;

private:
  int m_tries = 0;
};

lobby_table_t table_row()
{
  lobby_table_t t;
  t.id = uint64_t(42) << 10;
  t.name = "[bBlue] Lagoon";
  t.list = 1;
  t.limit = 1;
  t.small_bet = 50;
  t.big_bet = 100;
  t.small_blind = 25;
  t.big_blind = 50;
  t.real_money = true;
  return t;
}

// A player's click on `button` of a dialog on the screen; waits until
// `done` holds (the click's effect comes through the event loop).
void click_until(wxWindow* button, const std::function<bool()>& done)
{
  ASSERT_NO_FATAL_FAILURE(click_on(button));
  ASSERT_TRUE(run_until(done, 10000)) << "the click had no effect";
}

// Shows `dialog` and waits until the player sees it.
void show_painted(wxWindow* dialog)
{
  dialog->Show();
  ASSERT_TRUE(wait_painted(dialog));
}

// A player's click on line `line` of a list box on the screen (the
// toolkit's own list: the line's place is found by hit-testing).
void click_line(wxListBox* list, int line)
{
  // The list lays its lines out when it draws them.
  int top = -1;
  ASSERT_TRUE(run_until(
      [&] {
        for (int y = 0; y < list->GetClientSize().y && top < 0; ++y)
          if (list->HitTest(wxPoint(8, y)) == line) top = y;
        return top >= 0;
      },
      10000))
      << "no line " << line << " on the screen";
  // A few pixels into the line, clear of its top edge.
  const wxPoint at = list->ClientToScreen(wxPoint(8 + 6 * line, std::min(top + 4, list->GetClientSize().y - 1)));
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
  sim.MouseClick();
  ASSERT_TRUE(run_until([&] { return list->GetSelection() == line; }, 10000)) << "line " << line;
}

using LobbyDialogs = DialogWindowTest;

// Logged out, seated, waiting, neither: which way the dialog may go, the
// way it starts with, and what it says.
TEST_F(LobbyDialogs, WaitListStartsFromThePlayersPresence)
{
  struct case_t {
    bool logged_in;
    int presence, waiting;
    bool radio1_enabled;
    int checked;
    const char* status;
    const char* radio1;
  } cases[] = {
      {false, 0, 0, false, 2, "You must log in first to join the waitlist.", "Join the waitlist for table Blue Lagoon"},
      {true, 1, 2, false, 2, "Cannot join waitlist while seated at the table.", "Join the waitlist for table Blue Lagoon"},
      {true, 2, 1, true, 1, "You have already joined the waitlist of this table.",
       "Leave the waitlist of table Blue Lagoon"},
      {true, 0, 3, true, 1, "There are 3 players in the table's waitlist.", "Join the waitlist for table Blue Lagoon"},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.status);
    CDlgWaitList dialog(nullptr, cause_t::player, table_row(), c.logged_in, c.presence, c.waiting);
    EXPECT_EQ(dialog.radio(1)->IsEnabled(), c.radio1_enabled);
    EXPECT_EQ(dialog.radio(1)->is_checked(), c.checked == 1);
    EXPECT_EQ(dialog.radio(2)->is_checked(), c.checked == 2);
    EXPECT_EQ(dialog.status_text()->GetLabel(), c.status);
    EXPECT_EQ(dialog.radio(1)->GetLabel(), c.radio1);
    EXPECT_EQ(dialog.radio(2)->GetLabel(), wxString::FromUTF8("Wait for No Limit €0.25/€0.50 Hold'em tables"));
    // The criteria only while waiting by criteria: minimum players ticked,
    // the value not; "50" is offered.
    EXPECT_EQ(dialog.checkbox(1)->IsEnabled(), c.checked == 2);
    EXPECT_TRUE(dialog.checkbox(1)->is_checked());
    EXPECT_FALSE(dialog.checkbox(2)->is_checked());
    EXPECT_EQ(dialog.spin()->IsEnabled(), c.checked == 2);
    EXPECT_FALSE(dialog.combo()->IsEnabled());
    EXPECT_EQ(dialog.combo()->get_string_selection(), "50");
    if (c.presence == 1) {
      ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
      save_window_screenshot(&dialog, "lobby_waitlist_seated");
    }
  }
}

TEST_F(LobbyDialogs, WaitListOkGivesTheChoiceOrAsksForACriterion)
{
  {
    CDlgWaitList dialog(nullptr, cause_t::player, table_row(), true, 0, 0);
    ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
    click_until(dialog.FindWindow(wxID_OK), [&] { return dialog.end_code() != 0; });
    EXPECT_EQ(dialog.end_code(), kWaitThisTable);
  }
  {
    CDlgWaitList dialog(nullptr, cause_t::player, table_row(), true, 1, 0);
    ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
    ASSERT_NO_FATAL_FAILURE(click_and_replace(dialog.spin(), "9"));
    click_until(dialog.checkbox(2), [&] { return dialog.checkbox(2)->is_checked(); });
    EXPECT_TRUE(dialog.combo()->IsEnabled());
    // The list value is chosen from the combo's items (not typed).
    dialog.combo()->set_selection(5);
    click_until(dialog.FindWindow(wxID_OK), [&] { return dialog.end_code() != 0; });
    EXPECT_EQ(dialog.end_code(), kWaitByCriteria);
    EXPECT_EQ(dialog.get_min_players(), 9);
    EXPECT_EQ(dialog.get_list_value(), 150);
    EXPECT_EQ(dialog.get_extra(), 0);
  }
  {
    // No criterion ticked: an error box, and the dialog stays.
    CDlgWaitList dialog(nullptr, cause_t::player, table_row(), false, 0, 0);
    ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
    click_until(dialog.checkbox(1), [&] { return !dialog.checkbox(1)->is_checked(); });
    BoxCloser closer;
    closer.arm();
    click_until(dialog.FindWindow(wxID_OK), [&] { return closer.closed == 1; });
    EXPECT_EQ(dialog.end_code(), 0);
    click_until(dialog.FindWindow(wxID_CANCEL), [&] { return dialog.end_code() != 0; });
    EXPECT_EQ(dialog.end_code(), wxID_CANCEL);
  }
}

TEST_F(LobbyDialogs, WaitEndAnswersByItsRadios)
{
  const int expected[3] = {kWaitThisTable, wxID_CANCEL, kWaitByCriteria};
  for (int i = 1; i <= 3; ++i) {
    CDlgWaitEnd dialog(nullptr, cause_t::player, table_row());
    EXPECT_TRUE(dialog.radio(1)->is_checked());
    ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
    click_until(dialog.radio(i), [&] { return dialog.radio(i)->is_checked(); });
    EXPECT_EQ(dialog.radio(1)->is_checked(), i == 1);
    if (i == 1) {
      EXPECT_TRUE(dialog.text()->GetLabel().StartsWith("[bBlue Lagoon] "));
      ASSERT_TRUE(wait_painted(&dialog));
      save_window_screenshot(&dialog, "lobby_wait_offer");
    }
    click_until(dialog.FindWindow(wxID_OK), [&] { return dialog.end_code() != 0; });
    EXPECT_EQ(dialog.end_code(), expected[i - 1]);
  }
}

TEST_F(LobbyDialogs, FindPlayerAsksRemembersAndOffersTheTables)
{
  settings_add_buddy("older", 100);
  RecordingSender sender;
  CDlgFindPlayer dialog(nullptr, cause_t::player, sender);
  ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
  ASSERT_EQ(dialog.name_combo()->get_count(), 1);
  EXPECT_EQ(dialog.name_combo()->get_string(0), "older");
  EXPECT_FALSE(dialog.go_button()->IsShown());

  // Two characters are too few.
  ASSERT_NO_FATAL_FAILURE(click_and_replace(dialog.name_combo(), "ab"));
  BoxCloser closer;
  closer.arm();
  click_until(dialog.find_button(), [&] { return closer.closed == 1; });
  EXPECT_TRUE(sender.sent.empty());

  // Three are enough: the name is asked for and remembered, and the dialog
  // waits for the answer.
  ASSERT_NO_FATAL_FAILURE(click_and_replace(dialog.name_combo(), "ana", 40));
  click_until(dialog.find_button(), [&] { return !sender.sent.empty(); });
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0].header.w[0], MSG_FIND_PLAYER);
  EXPECT_EQ(sender.sent[0].payload, (std::vector<uint8_t>{'a', 'n', 'a', 0}));
  EXPECT_EQ(dialog.name_combo()->get_count(), 2);
  EXPECT_NE(settings_get("ana", "buddies"), "");
  EXPECT_FALSE(dialog.find_button()->IsEnabled());

  // The answer names one cash table.
  const uint64_t table = uint64_t(77) << 10;
  std::vector<uint8_t> payload = {'A', 'n', 'a', 0};
  for (int i = 0; i < 8; ++i) payload.push_back(uint8_t(table >> (8 * i)));
  payload.insert(payload.end(), {1, 0, 0, 0});
  std::string name = "Blue Lagoon";
  name.resize(140, '\0');
  payload.insert(payload.end(), name.begin(), name.end());
  tableEventOut h{};
  h.w[0] = MSG_FIND_PLAYER;
  h.w[1] = 1;
  wxServerEvent answer(h, reinterpret_cast<const char*>(payload.data()), int(payload.size()));
  ASSERT_EQ(find_waiter(MSG_FIND_PLAYER), &dialog);
  dialog.GetEventHandler()->ProcessEvent(answer);
  wxListBox* list = dialog.result_list();
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(2), "    Blue Lagoon - Hold'em");
  EXPECT_TRUE(dialog.find_button()->IsEnabled());

  // The heading never offers a table; the table line does, and going there
  // asks to join it and ends the dialog.
  for (int line : {0, 1, 2}) {
    ASSERT_NO_FATAL_FAILURE(click_line(list, line));
    EXPECT_TRUE(run_until([&] { return dialog.go_button()->IsShown() == (line == 2); }, 10000)) << line;
  }
  ASSERT_TRUE(wait_painted(&dialog));
  EXPECT_TRUE(save_window_screenshot(&dialog, "lobby_find_player"));
  click_until(dialog.go_button(), [&] { return sender.sent.size() >= 2; });
  ASSERT_EQ(sender.sent.size(), 2u);
  EXPECT_EQ(sender.sent[1].header.w[0], MSG_JOIN_TABLE);
  EXPECT_EQ(sender.sent[1].header.id(), table);
  EXPECT_EQ(dialog.end_code(), CDlgFindPlayer::ID_GO_TO_TABLE);
}

// The name typed with real key presses into the focused name box and
// Enter ask for the player, as the Find button does.
TEST_F(LobbyDialogs, FindPlayerTakesTheNameAndEnterFromTheKeyboard)
{
  RecordingSender sender;
  CDlgFindPlayer dialog(nullptr, cause_t::player, sender);
  ASSERT_NO_FATAL_FAILURE(show_painted(&dialog));
  if (!focus_for_typing(dialog.name_combo())) GTEST_SKIP() << "no keyboard focus on this display";
  type_keys("ana", true);
  ASSERT_TRUE(pump_while_not([&] { return !sender.sent.empty(); }, 5000)) << dialog.name_combo()->get_value();
  EXPECT_EQ(sender.sent[0].header.w[0], MSG_FIND_PLAYER);
  EXPECT_EQ(sender.sent[0].payload, (std::vector<uint8_t>{'a', 'n', 'a', 0}));
}

}  // namespace
