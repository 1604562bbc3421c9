// Chat typed as a player types it at a table of the development room, on
// the bare X server and under a window manager: a click into the chat edit
// and then keys, and keys typed right after a click on an action button
// (they belong to the chat, wherever the focus went with the click). The
// room must receive every line.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/window_manager.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"
#include "ui/markup.h"
#include "ui/typed_keys.h"

namespace {

class ChatLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

// The program's own key filter: every typed character is offered to the
// window the program finds active first.
class ProgramKeyFilter : public wxEventFilter {
public:
  ProgramKeyFilter() { wxEvtHandler::AddFilter(this); }
  ~ProgramKeyFilter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override { return offer_typed_key(event); }
};

class TableChatTyping : public TableWindowTest, public WithWindowManager {
protected:
  void SetUp() override
  {
    TableWindowTest::SetUp();
    start_window_manager();
  }
  void TearDown() override
  {
    TableWindowTest::TearDown();
    stop_window_manager();
  }
  ChatLobby lobby;
};

wxString last_chat_line(CDlgTabl& w)
{
  const CMyListBox* box = w.chat_box();
  if (!box || box->get_count() == 0) return wxString();
  return sf_to_text(*box->model().line(box->get_count() - 1).source);
}

void press(wxUIActionSimulator& sim, const wxPoint& at)
{
  sim.MouseMove(at);
  pump_while_not([&] { return wxGetMousePosition() == at; }, 10000);
  sim.MouseClick();
}

TEST_P(TableChatTyping, LinesTypedAfterAClickIntoTheEditAndAfterCallReachTheRoom)
{
  if (HasFatalFailure()) return;
  ProgramKeyFilter filter;
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_turn_chat.txt",
               [&](CDlgTabl& w) { w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; }); });
  ASSERT_TRUE(room.started) << room.error;
  enum step_t { waiting_turn, first_typed, call_clicked, second_typed, closed } step = waiting_turn;
  wxUIActionSimulator sim;
  wxStopWatch since;
  const bool played = room.play(
      [&](CDlgTabl& w) {
        if (!w.IsShown() || step == closed) return;
        CImageButton* call = w.button(ID_TBL_CHECKCALL);
        switch (step) {
        case waiting_turn:
          if (!call || !call->IsShownOnScreen() || !w.chat_edit() || !w.chat_edit()->IsShownOnScreen()) return;
          // A click into the chat edit, then the keys.
          press(sim, click_point(w.chat_edit()));
          pump_while_not([&] { return wxWindow::FindFocus() == w.chat_edit(); }, 5000);
          sim.Text("first line");
          sim.Char(WXK_RETURN);
          step = first_typed;
          since.Start();
          return;
        case first_typed:
          if (!last_chat_line(w).Contains("first line")) {
            if (since.Time() > 20000) {
              ADD_FAILURE() << "the line typed after a click into the chat edit never reached the room; the edit holds \""
                            << w.chat_edit()->get_value() << "\"";
              step = closed;
              w.Close();
            }
            return;
          }
          // A click on Call; the keys follow at once.
          press(sim, click_point(call));
          step = call_clicked;
          since.Start();
          return;
        case call_clicked:
          if (call->IsShown()) {
            if (since.Time() > 20000) {
              ADD_FAILURE() << "the click on Call did not act";
              step = closed;
              w.Close();
            }
            return;
          }
          sim.Text("second line");
          sim.Char(WXK_RETURN);
          step = second_typed;
          since.Start();
          return;
        case second_typed:
          if (!last_chat_line(w).Contains("second line")) {
            if (since.Time() > 20000) {
              ADD_FAILURE() << "the line typed after the click on Call never reached the room; the edit holds \""
                            << w.chat_edit()->get_value() << "\"";
              step = closed;
              w.Close();
            }
            return;
          }
          save_image_screenshot(grab_window_image(&w), "table_chat_after_call_" + window_manager_name({GetParam(), 0}));
          step = closed;
          w.Close();
          return;
        case closed:
          return;
        }
      },
      120000);
  EXPECT_TRUE(played) << room.error;
  std::vector<std::string> lines;
  for (const ClientRecord& r : room.table_records())
    if ((uint32_t(r.header.w[0]) & 0x7fffffff) == 49) lines.push_back(r.payload);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string("first line\0", 11), std::string("second line\0", 12)}));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TableChatTyping, MORVASK_WINDOW_MANAGERS);

}  // namespace
