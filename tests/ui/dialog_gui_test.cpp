// Dialog and frame bases on real windows: Enter, Tab, Escape and close-box
// routing, and the modal stack with real nested event loops.
#include "window_fixture.h"

#include "net/events.h"
#include "support/fake_main_frame.h"
#include "support/screenshot.h"
#include "ui/modal_stack.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>

namespace {

wxKeyEvent key(int code, bool shift = false)
{
  wxKeyEvent e(wxEVT_CHAR_HOOK);
  e.m_keyCode = code;
  e.m_shiftDown = shift;
  return e;
}

class Dialogs : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    lobby = new RecordingFrame;
    lobby->background = false;
    ASSERT_TRUE(lobby->Create(nullptr, wxID_ANY, "lobby", wxDefaultPosition, wxSize(300, 200)));
    lobby->Show();
  }
  void TearDown() override
  {
    lobby->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
  }
  RecordingDlg* dialog(wxWindow* parent, const char* title = "dlg")
  {
    auto* d = new RecordingDlg(cause_t::player);
    d->background = false;
    EXPECT_TRUE(d->Create(parent, wxID_ANY, title, wxDefaultPosition, wxSize(200, 120)));
    return d;
  }
  RecordingFrame* lobby = nullptr;
};

TEST_F(Dialogs, EnterRoutingTable)
{
  RecordingDlg* d = dialog(lobby);
  d->count_enter = true;
  auto* single = new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 5), wxSize(100, 24));
  auto* multi = new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 40), wxSize(100, 50), wxTE_MULTILINE);
  struct row_t {
    const char* name;
    wxWindow* focus;
    bool consumed;
  } rows[] = {{"single-line edit", single, true}, {"multi-line edit", multi, false}, {"no focus", nullptr, true},
              {"not an edit", d, true}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = d->enters;
    wxKeyEvent e = key(WXK_RETURN);
    EXPECT_EQ(route_navigation_key(d, *d, e, r.focus), r.consumed);
    EXPECT_EQ(d->enters - before, r.consumed ? 1 : 0);
  }
  // A frame's Enter reaches its on_enter, which does nothing by default.
  wxKeyEvent e = key(WXK_RETURN);
  EXPECT_TRUE(route_navigation_key(lobby, *lobby, e, nullptr));
  EXPECT_EQ(lobby->enters, 1);
  d->Destroy();
}

TEST_F(Dialogs, EnterEndsTheDialogWithOkAfterTheValidators)
{
  RecordingDlg* d = dialog(lobby);
  int transfers = 0;
  auto* edit = new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 5), wxSize(100, 24), 0, CountingValidator(&transfers));
  d->CallAfter([&] {
    wxKeyEvent e = key(WXK_RETURN);
    route_navigation_key(d, *d, e, edit);  // queues the OK command
  });
  EXPECT_EQ(show_modal(d, lobby), wxID_OK);
  EXPECT_EQ(transfers, 1);
  d->Destroy();
}

TEST_F(Dialogs, CloseBoxAndEscapeCancelThroughTheValidators)
{
  for (const char* how : {"close box", "escape"}) {
    SCOPED_TRACE(how);
    RecordingDlg* d = dialog(lobby);
    int transfers = 0;
    new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 5), wxSize(100, 24), 0, CountingValidator(&transfers));
    const bool close_box = how[0] == 'c';
    d->CallAfter([&, d, close_box] {
      if (close_box) {
        d->Close();
      } else {
        wxKeyEvent e = key(WXK_ESCAPE);
        e.SetEventObject(d);
        d->GetEventHandler()->ProcessEvent(e);
      }
    });
    EXPECT_EQ(show_modal(d, lobby), wxID_CANCEL);
    EXPECT_EQ(transfers, 1);
    EXPECT_TRUE(d->IsModal());  // stays true until destroyed
    EXPECT_EQ(show_modal(d, lobby), wxID_CANCEL);  // a second run returns at once
    d->Destroy();
  }
}

TEST_F(Dialogs, TabMovesTheFocusAndIsConsumed)
{
  RecordingDlg* d = dialog(lobby);
  auto* first = new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 5), wxSize(100, 24));
  auto* second = new wxTextCtrl(d, wxID_ANY, "", wxPoint(5, 40), wxSize(100, 24));
  d->Show();
  first->SetFocus();
  pump_events();
  if (wxWindow::FindFocus() != first) {
    d->Destroy();
    GTEST_SKIP() << "no keyboard focus on this display";
  }
  wxKeyEvent tab = key(WXK_TAB);
  EXPECT_TRUE(route_navigation_key(d, *d, tab, first));
  pump_events();
  EXPECT_EQ(wxWindow::FindFocus(), second);
  wxKeyEvent back = key(WXK_TAB, true);
  EXPECT_TRUE(route_navigation_key(d, *d, back, second));
  pump_events();
  EXPECT_EQ(wxWindow::FindFocus(), first);
  d->Destroy();
}

TEST_F(Dialogs, EndModalOutsideALoopOnlyStoresTheCode)
{
  RecordingDlg* d = dialog(lobby);
  d->EndModal(wxID_YES);
  EXPECT_EQ(d->end_code(), wxID_YES);
  EXPECT_FALSE(d->IsModal());
  d->Destroy();
}

TEST_F(Dialogs, SiblingsAreDisabledWhileANewerOneRuns)
{
  RecordingDlg* a = dialog(lobby, "A");
  // B wears the skin's dialog background: its screenshot shows it.
  auto* b = new RecordingDlg(cause_t::player);
  b->bg = wxString::FromUTF8(MORVASK_SKIN_DIR "/msg_back.jpg");
  b->flags = SCENE_BG_IMAGE | SCENE_BG_TILE;
  ASSERT_TRUE(b->Create(lobby, wxID_ANY, "B", wxDefaultPosition, wxSize(200, 120)));
  bool a_enabled_in_b = true, lobby_enabled_after_b = true, a_enabled_after_b = false;
  int count_in_b = 0;
  a->CallAfter([&] {
    b->CallAfter([&] {
      a_enabled_in_b = a->IsEnabled();
      count_in_b = lobby->modal_count();
      save_window_screenshot(b, "modal_nested_dialogs");
      b->EndModal(wxID_NO);
    });
    EXPECT_EQ(show_modal(b, lobby), wxID_NO);
    lobby_enabled_after_b = lobby->IsEnabled();
    a_enabled_after_b = a->IsEnabled();
    a->EndModal(wxID_YES);
  });
  EXPECT_EQ(show_modal(a, lobby), wxID_YES);
  EXPECT_FALSE(a_enabled_in_b);
  EXPECT_EQ(count_in_b, 2);
  EXPECT_FALSE(lobby_enabled_after_b);  // A still ran over it
  EXPECT_TRUE(a_enabled_after_b);
  EXPECT_TRUE(lobby->IsEnabled());
  EXPECT_EQ(lobby->modal_count(), 0);
  EXPECT_EQ(modal_stack_count(), 0);
  a->Destroy();
  b->Destroy();
}

TEST_F(Dialogs, BoxOverADialogDisablesOnlyItsParent)
{
  RecordingDlg* a = dialog(lobby, "A");
  bool a_enabled_in_box = true, lobby_enabled_in_box = false;
  a->CallAfter([&] {
    RecordingDlg* box = dialog(a, "box");
    box->CallAfter([&] {
      a_enabled_in_box = a->IsEnabled();
      lobby_enabled_in_box = lobby->IsEnabled();
      box->EndModal(wxID_OK);
    });
    show_modal(box, a);
    EXPECT_TRUE(a->IsEnabled());
    box->Destroy();
    a->EndModal(wxID_OK);
  });
  show_modal(a, lobby);
  EXPECT_FALSE(a_enabled_in_box);
  EXPECT_FALSE(lobby_enabled_in_box);  // still disabled by A's loop
  a->Destroy();
}

TEST_F(Dialogs, QuitWithTwoNestedDialogsPostsOneDieNow)
{
  FakeMainFrame main_frame;
  RecordingDlg* a = dialog(lobby, "A");
  // B wears the skin's dialog background: its screenshot shows it.
  auto* b = new RecordingDlg(cause_t::player);
  b->bg = wxString::FromUTF8(MORVASK_SKIN_DIR "/msg_back.jpg");
  b->flags = SCENE_BG_IMAGE | SCENE_BG_TILE;
  ASSERT_TRUE(b->Create(lobby, wxID_ANY, "B", wxDefaultPosition, wxSize(200, 120)));
  int b_code = 0;
  size_t die_after_b = 99;
  a->CallAfter([&] {
    b->CallAfter([&] { cancel_all_modals(); });
    b_code = show_modal(b, lobby);
    die_after_b = main_frame.count_of(POKER_EVT_DIE_NOW);
  });
  EXPECT_EQ(show_modal(a, lobby), wxID_CANCEL);
  EXPECT_EQ(b_code, wxID_CANCEL);
  EXPECT_EQ(die_after_b, 0u);
  EXPECT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 1u);
  EXPECT_TRUE(modal_stack_closing());
  EXPECT_EQ(lobby->modal_count(), 0);
  a->Destroy();
  b->Destroy();
}

TEST_F(Dialogs, QuitWithoutDialogsPostsDieNowAtOnce)
{
  FakeMainFrame main_frame;
  cancel_all_modals();
  EXPECT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 1u);
}

TEST_F(Dialogs, ADialogOpenedWhileClosingIsCancelledWhenAnotherEnds)
{
  FakeMainFrame main_frame;
  RecordingDlg* a = dialog(lobby, "A");
  RecordingDlg* late = dialog(lobby, "late");
  int late_code = 0;
  a->CallAfter([&] {
    cancel_all_modals();  // A will end; `late` starts before that
    late->CallAfter([&] { late->EndModal(wxID_OK); });
    late_code = show_modal(late, lobby);
  });
  EXPECT_EQ(show_modal(a, lobby), wxID_CANCEL);
  EXPECT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 1u);
  EXPECT_NE(late_code, 0);
  a->Destroy();
  late->Destroy();
}

// A box without a loop of its own, as the room's boxes are: on the modal
// stack from its showing until it is ended, inside EndModal.
class LooplessBox : public RecordingDlg {
public:
  LooplessBox() : RecordingDlg(cause_t::room) {}
  void EndModal(int code) override
  {
    ended = code;
    end_modal(this, nullptr);
  }
  int ended = 0;
};

// The program is told to end while a flood of the room's records waits: the
// DIE_NOW is posted with no dialog running, and a record handled before it
// opens a box. The lobby takes the event with the box running: the box is
// cancelled and the event comes again, so the program still ends.
TEST_F(Dialogs, ABoxOpenedAfterTheDieNowWasPostedIsCancelledAndTheDieNowComesAgain)
{
  FakeMainFrame main_frame;
  cancel_all_modals();
  ASSERT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 1u);
  auto* box = new LooplessBox;
  ASSERT_TRUE(box->Create(lobby, wxID_ANY, "late box", wxDefaultPosition, wxSize(200, 120)));
  modal_stack_push(box, lobby);
  box->Show();
  ASSERT_EQ(modal_stack_count(), 1);
  die_now_with_dialogs_running();
  EXPECT_EQ(box->ended, wxID_CANCEL);
  EXPECT_EQ(modal_stack_count(), 0);
  EXPECT_EQ(lobby->modal_count(), 0);
  EXPECT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 2u);
  box->Destroy();
}

// A question of the room, asked without a loop of its own: the player's
// dialog answered while it is up returns at once; no window's modal count
// waits for it (its owner closes at once and takes it along, cancelled);
// the quit cancels it and posts the one DIE_NOW.
TEST_F(Dialogs, ADialogAskedWithoutALoopLetsTheAnswerUnderItActAtOnce)
{
  FakeMainFrame main_frame;
  RecordingDlg* mine = dialog(lobby, "mine");
  auto* question = dialog(lobby, "question");
  wxWeakRef<CDlgBase> question_alive(question);
  int question_code = 0, count_while_asked = -1;
  bool question_up_at_return = false;
  mine->CallAfter([&] {
    ask_modal(question, lobby, [&](int code) { question_code = code; });
    count_while_asked = lobby->modal_count();
    mine->CallAfter([&] { mine->EndModal(wxID_OK); });
  });
  EXPECT_EQ(show_modal(mine, lobby), wxID_OK);
  question_up_at_return = question_alive && question->IsShown();
  EXPECT_TRUE(question_up_at_return);
  EXPECT_EQ(count_while_asked, 1) << "the player's loop only";
  EXPECT_EQ(lobby->modal_count(), 0);
  EXPECT_EQ(question_code, 0);
  question->EndModal(wxID_YES);
  EXPECT_EQ(question_code, wxID_YES);
  EXPECT_EQ(modal_stack_count(), 0);
  pump_events();
  EXPECT_FALSE(question_alive) << "an answered question destroys itself";
  mine->Destroy();

  // Its owner closes while it is up: nothing waits, it goes cancelled.
  auto* owner = new RecordingFrame;
  owner->background = false;
  ASSERT_TRUE(owner->Create(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(120, 80)));
  owner->Show();
  wxWeakRef<wxWindow> owner_alive(owner);
  int over_owner = 0;
  ask_modal(dialog(owner, "over the owner"), owner, [&](int code) { over_owner = code; });
  EXPECT_EQ(owner->modal_count(), 0);
  owner->Destroy();
  EXPECT_EQ(over_owner, wxID_CANCEL);
  EXPECT_FALSE(owner->destroy_pending());
  pump_events();
  EXPECT_FALSE(owner_alive);
  EXPECT_EQ(modal_stack_count(), 0);

  // The quit cancels it, and the program is told to die once.
  int at_quit = 0;
  ask_modal(dialog(lobby, "at the quit"), lobby, [&](int code) { at_quit = code; });
  cancel_all_modals();
  EXPECT_EQ(at_quit, wxID_CANCEL);
  EXPECT_EQ(modal_stack_count(), 0);
  EXPECT_EQ(main_frame.count_of(POKER_EVT_DIE_NOW), 1u);
  pump_events();
}

TEST_F(Dialogs, ParentDestroyedDuringANestedLoop)
{
  // A plain frame as parent: the toolkit deletes the dialog with it while
  // the dialog's loop runs.
  auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
  parent->Show();
  RecordingDlg* d = dialog(parent);
  wxWeakRef<CDlgBase> alive(d);
  wxTheApp->CallAfter([parent] { delete parent; });
  EXPECT_EQ(show_modal(d, lobby), wxID_CANCEL);
  EXPECT_FALSE(alive);
  EXPECT_EQ(modal_stack_count(), 0);
  EXPECT_EQ(lobby->modal_count(), 0);
}

TEST_F(Dialogs, OwnerFrameDefersItsDestructionUntilItsDialogEnds)
{
  auto* owner = new RecordingFrame;
  owner->background = false;
  ASSERT_TRUE(owner->Create(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(120, 80)));
  owner->Show();
  wxWeakRef<wxWindow> owner_alive(owner);
  RecordingDlg* d = dialog(owner);
  wxWeakRef<CDlgBase> dialog_alive(d);
  bool deferred = false;
  d->CallAfter([&] {
    owner->Destroy();
    pump_events();
    deferred = owner_alive && owner->destroy_pending() && dialog_alive;
    d->EndModal(wxID_OK);
  });
  EXPECT_EQ(show_modal(d, owner), wxID_OK);
  EXPECT_TRUE(deferred);
  d->Destroy();
  pump_events();
  EXPECT_FALSE(owner_alive);
}

TEST_F(Dialogs, EndModalOfAnUnknownDialogIsHarmless)
{
  RecordingDlg* d = dialog(lobby);
  end_modal(d, lobby);
  EXPECT_EQ(lobby->modal_count(), 0);
  d->Destroy();
}

}  // namespace
