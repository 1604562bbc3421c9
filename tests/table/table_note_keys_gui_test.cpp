// The seat note editor takes the keyboard as it opens: the player clicks
// the note icon on Bob's seat, the editor comes up, and what the player
// types goes into it, wherever the pointer rests - on the bare X server,
// where the keyboard otherwise stays with the table window, and under a
// window manager.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/uiaction.h>

#include "scene/scene_bitmap.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "table/dlg_note.h"
#include "table/player_notes.h"
#include "table/seat_view.h"
#include "support/window_manager.h"
#include "table_window_fixture.h"

namespace {

class NoteLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

// The shown note editor, or null.
CDlgNote* shown_note_editor()
{
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<CDlgNote*>(w); d && d->IsShown()) return d;
  return nullptr;
}

// Acts once `ready` holds, from a timer: the editor runs its own event
// loop inside the click's handler.
class WhenReady : public wxTimer {
public:
  WhenReady(std::function<bool()> ready, std::function<void()> act) : m_ready(std::move(ready)), m_act(std::move(act))
  {
    Start(20);
  }
  void Notify() override
  {
    if (!m_ready()) return;
    Stop();
    m_act();
  }

private:
  std::function<bool()> m_ready;
  std::function<void()> m_act;
};

class TableNoteKeys : public TableWindowTest, public WithWindowManager {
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
  NoteLobby lobby;
};

TEST_P(TableNoteKeys, TypedNoteIsSaved)
{
  if (HasFailure()) return;
  // Bob has a note already: his seat shows its icon, which opens the editor.
  ASSERT_TRUE(write_note(dir.path(), "Alice", "Bob", "old"));
  auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
  w->set_sender([](const tableEventIn&) {});
  w->set_notes_root(dir.path());
  ASSERT_TRUE(w->Create(nullptr));
  const std::vector<scripted_record> hand = oak_hand();
  w->enqueue(event_of(hand[0]));
  ASSERT_TRUE(pump_until([&] { return w->IsShownOnScreen() && w->seat_view(1).note_sprite(); }, 20000));
  // A window manager places the window after it is shown: the player
  // clicks once it stays put.
  wxPoint placed(-1, -1);
  wxStopWatch still;
  ASSERT_TRUE(pump_until(
      [&] {
        if (w->GetScreenPosition() != placed) {
          placed = w->GetScreenPosition();
          still.Start();
        }
        return still.Time() > 500;
      },
      20000));
  // The table has the keyboard (a click into it), as it has while the
  // player plays.
  click_on(w->chat_edit());
  ASSERT_TRUE(pump_while_not([&] { return w->IsActive(); }, 10000));

  CSceneBitmap* icon = w->seat_view(1).note_sprite();
  // Under a window manager the client area sits below the frame's title.
  const wxPoint at = w->ClientToScreen(wxPoint(icon->x() + icon->width() / 2, icon->y() + icon->height() / 2));
  bool typed = false;
  // In the editor: the pointer goes back to the table's corner (off the
  // editor), the player types over the old note and clicks OK.
  WhenReady type([] { return shown_note_editor() && shown_note_editor()->IsShownOnScreen(); },
                 [&] {
                   CDlgNote* d = shown_note_editor();
                   // Keys typed before the editor is on the screen would be
                   // the player's typing ahead: wait (a while) for it.
                   pump_while_not([&] { return d->IsActive(); }, 5000);
                   wxUIActionSimulator sim;
                   sim.MouseMove(w->GetScreenPosition() + wxPoint(4, 40));
                   pump_while_not([&] { return wxGetMousePosition() == w->GetScreenPosition() + wxPoint(4, 40); },
                                  5000);
                   sim.Char('a', wxMOD_CONTROL);
                   sim.Text("Folds to raises");
                   pump_while_not([&] { return d->text_ctrl()->GetValue() == "Folds to raises"; }, 5000);
                   save_window_screenshot(d, "table_note_keys_" + window_manager_name({GetParam(), 0}));
                   const wxPoint ok = click_point(d->FindWindow(wxID_OK));
                   sim.MouseMove(ok);
                   pump_while_not([&] { return wxGetMousePosition() == ok; }, 5000);
                   sim.MouseClick();
                   typed = true;
                 });
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
  sim.MouseClick();
  ASSERT_TRUE(pump_until([&] { return typed && !shown_note_editor(); }, 30000)) << "the editor never came or never closed";
  EXPECT_EQ(read_note(note_path(dir.path(), "Alice", "Bob")), "Folds to raises")
      << "the keys did not reach the editor";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TableNoteKeys, MORVASK_WINDOW_MANAGERS);

}  // namespace
