// The chat box on a real window under Xvfb: painting over the scene with
// its frame and scroll bar, the wheel and the bar, a mouse selection copied
// to the real clipboard, capture loss and the owner destroyed mid-drag.
#include "controls/chat_list_box.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_inline.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <thread>

namespace {

// A pointer event handed to the window's own event processing, as the
// toolkit delivers it.
void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
  w->GetEventHandler()->ProcessEvent(e);
}

void wheel(wxWindow* w, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
  wxMouseEvent e(wxEVT_MOUSEWHEEL);
  e.SetEventObject(w);
  e.m_wheelRotation = rotation;
  e.m_wheelDelta = 120;
  e.m_wheelAxis = axis;
  w->GetEventHandler()->ProcessEvent(e);
}

void ctrl_c(wxWindow* w)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.SetEventObject(w);
  e.m_keyCode = 3;
  e.m_controlDown = true;
  w->GetEventHandler()->ProcessEvent(e);
}

wxString clipboard_text()
{
  wxString text;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
    wxTheClipboard->Close();
  }
  return text;
}

// The window point of row `row` (0 = first displayed), `x` pixels into the text.
wxPoint row_point(const CMyListBox* box, int row, int x)
{
  const ChatListModel& m = box->model();
  int y = ChatListModel::kTextInset;
  piece_ref r = m.first_displayed();
  for (int i = 0; i < row && r.valid(); ++i, r = m.next(r)) y += m.piece(r).height;
  return wxPoint(ChatListModel::kTextInset + x, y + 2);
}

class Chat : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    lobby = new PlainTestFrame;
    ASSERT_TRUE(lobby->Create(nullptr, wxID_ANY, "lobby", wxPoint(40, 40), wxSize(500, 400)));
    lobby->Show();
    dlg = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(dlg->Create(lobby, wxID_ANY, "chat", wxDefaultPosition, wxSize(360, 240)));
    dlg->Show();
    pump_events();
    box = new CMyListBox;
    ASSERT_TRUE(box->Create(dlg.get(), 7200, wxPoint(10, 10), wxSize(300, 200)));
    box->Show(true);
  }
  void TearDown() override
  {
    if (dlg) dlg->Destroy();
    lobby->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  PlainTestFrame* lobby = nullptr;
  wxWeakRef<TiledTestDlg> dlg;
  CMyListBox* box = nullptr;
};

TEST_F(Chat, ADealerAndPlayerChatAsAPlayerSeesIt)
{
  box->set_show_cards_option([] { return true; });
  for (int i = 0; i < 8; ++i) box->append_line(wxString::Format("[c#1F4E9CDealer:] Hand #1%02d starts", i));
  box->append_line("[c#1F4E9CDealer:] Flop: Ah*c_ Kd*c_ 7s*c_");
  box->append_text("anna: nice hand :) [gg]");
  box->append_line("[c#1F4E9CDealer:] [bbert] raises to 2.40");
  box->append_text("bert: ;) let's see the turn");
  box->append_line("[c#1F4E9CDealer:] Turn: 2c*c_");
  box->append_text("carla: this one is a very long line that wraps over more than one row of the chat box :D");
  box->scroll_to_bottom();
  box->SetFocus();
  // the frame lies in the scene under the list and the bar; the bar scrolls
  ASSERT_NE(box->frame_sprite(), nullptr);
  EXPECT_EQ(box->frame_sprite()->width(), 300);
  EXPECT_EQ(box->frame_sprite()->height(), 200);
  ASSERT_NE(box->scroll_bar(), nullptr);
  EXPECT_TRUE(box->scroll_bar()->IsEnabled());
  EXPECT_EQ(box->GetSize(), wxSize(300 - CMyListBox::kScrollBarWidth, 200));
  EXPECT_TRUE(box->is_at_bottom());
  // the card and smiley codes became pictures
  const sf_item_t& flop = *box->model().line(8).pieces[0].item;
  int pictures = 0;
  for (const sf_style_t& r : flop.subitems) pictures += r.is_img && r.bitmap.IsOk();
  EXPECT_EQ(pictures, 3);
  EXPECT_GT(box->model().line(13).rows(), 1);
  // a selection highlighted in one row
  const wxPoint a = row_point(box, 10, 0), b = row_point(box, 10, 60);
  mouse(box, wxEVT_LEFT_DOWN, a);
  mouse(box, wxEVT_MOTION, b);
  mouse(box, wxEVT_LEFT_UP, b);
  EXPECT_FALSE(box->selected_text().empty());
  ASSERT_TRUE(wait_painted(dlg.get()));
  EXPECT_TRUE(save_window_screenshot(dlg.get(), "chat_box"));
}

TEST_F(Chat, WheelAndScrollBarMoveTheRowsTogether)
{
  for (int i = 0; i < 40; ++i) box->append_line(wxString::Format("line %d", i));
  CMyScrollBar* bar = box->scroll_bar();
  ASSERT_NE(bar, nullptr);
  const ChatListModel& m = box->model();
  EXPECT_EQ(bar->get_range(), m.scroll_range());
  EXPECT_EQ(bar->get_position(), 0);
  EXPECT_FALSE(box->is_at_bottom());
  EXPECT_TRUE(box->scroll_to_bottom());
  EXPECT_EQ(m.first_row(), bar->get_range() - 1);
  EXPECT_TRUE(box->is_at_bottom());
  const int bottom = m.first_row();
  // a turn away from the player scrolls up; half turns add up; the other
  // axis and turns past the ends do nothing
  wheel(box, 120);
  EXPECT_EQ(m.first_row(), bottom - 1);
  wheel(box, 60);
  EXPECT_EQ(m.first_row(), bottom - 1);
  wheel(box, 60);
  EXPECT_EQ(m.first_row(), bottom - 2);
  wheel(box, -240);
  EXPECT_EQ(m.first_row(), bottom);
  wheel(box, -120);
  EXPECT_EQ(m.first_row(), bottom);
  wheel(box, 360, wxMOUSE_WHEEL_HORIZONTAL);
  EXPECT_EQ(m.first_row(), bottom);
  EXPECT_EQ(bar->get_position(), m.first_row());
  // the bar's arrow moves the rows
  CImageButton* up = bar->first_button();
  mouse(up, wxEVT_MOTION, wxPoint(5, 5));
  mouse(up, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  mouse(up, wxEVT_LEFT_UP, wxPoint(5, 5));
  pump_events();
  EXPECT_EQ(m.first_row(), bottom - 1);
  // following the bottom: only while there
  const bool was = box->is_at_bottom();
  box->append_line("while scrolled up");
  if (was) box->scroll_to_bottom();
  EXPECT_EQ(m.first_row(), bottom - 1);
  box->scroll_to_bottom();
  ASSERT_TRUE(box->is_at_bottom());
  box->append_line("newest");
  box->scroll_to_bottom();
  EXPECT_EQ(m.first_row() + m.visible_rows(), m.total_rows());
  // a line going away above the view keeps the bar on the same rows
  wheel(box, 600);
  const int row = m.first_row();
  box->delete_line(0);
  EXPECT_EQ(m.first_row(), row - 1);
  EXPECT_EQ(bar->get_position(), m.first_row());
  // emptied: the bar is disabled and the view is at the top
  box->clear();
  EXPECT_FALSE(bar->IsEnabled());
  EXPECT_EQ(bar->get_range(), 1);
  EXPECT_TRUE(box->is_at_bottom());
}

TEST_F(Chat, DragSelectsAcrossLinesAndCtrlCCopiesToTheClipboard)
{
  box->append_line("hello world");
  box->append_line("second line");
  box->append_line("third");
  mouse(box, wxEVT_LEFT_DOWN, row_point(box, 0, 0));
  EXPECT_TRUE(box->HasCapture());
  const int right = box->GetClientSize().x - 10;  // past the text: the whole row
  mouse(box, wxEVT_MOTION, row_point(box, 1, right));
  mouse(box, wxEVT_LEFT_UP, row_point(box, 1, right));
  EXPECT_FALSE(box->HasCapture());
  EXPECT_EQ(box->selected_text(), "hello world\nsecond line");
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject("before"));
    wxTheClipboard->Close();
  }
  // the keyboard's Ctrl+C, as the toolkit delivers it to the focused box
  ASSERT_TRUE(focus_for_typing(box));
  wxUIActionSimulator().Char('c', wxMOD_CONTROL);
  EXPECT_TRUE(run_until([] { return clipboard_text() == "hello world\nsecond line"; }, 10000)) << clipboard_text();
  // other keys pass; Ctrl+C without a selection leaves the clipboard alone
  box->SetFocus();
  wxFocusEvent lost(wxEVT_KILL_FOCUS, box->GetId());
  lost.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(lost);
  EXPECT_TRUE(box->selected_text().empty());
  EXPECT_FALSE(box->model().piece(piece_ref{0, 0}).has_selection());
  ctrl_c(box);
  EXPECT_EQ(clipboard_text(), "hello world\nsecond line");
}

TEST_F(Chat, CaptureLossEndsTheDragWithoutAnAssert)
{
  box->append_line("some text to select");
  mouse(box, wxEVT_LEFT_DOWN, row_point(box, 0, 2));
  ASSERT_TRUE(box->HasCapture());
  ASSERT_TRUE(box->model().dragging());
  wxMouseCaptureLostEvent e(box->GetId());
  e.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(e);
  EXPECT_TRUE(box->HasCapture());  // the handler released nothing
  if (box->HasCapture()) box->ReleaseMouse();
  EXPECT_FALSE(box->model().dragging());
  mouse(box, wxEVT_MOTION, row_point(box, 0, 40));
  EXPECT_TRUE(box->selected_text().empty());  // no drag runs any more
  // hiding or disabling mid-drag lets the mouse go
  for (bool hide : {true, false}) {
    mouse(box, wxEVT_LEFT_DOWN, row_point(box, 0, 2));
    ASSERT_TRUE(box->HasCapture());
    if (hide)
      box->Show(false);
    else
      box->Enable(false);
    EXPECT_FALSE(box->HasCapture());
    EXPECT_FALSE(box->model().dragging());
    box->Show(true);
    box->Enable(true);
  }
  pump_events();
}

TEST_F(Chat, OwnerDestroyedMidDragLetsTheMouseGo)
{
  for (int i = 0; i < 30; ++i) box->append_line(wxString::Format("line %d", i));
  wxWeakRef<CMyScrollBar> bar(box->scroll_bar());
  mouse(box, wxEVT_LEFT_DOWN, row_point(box, 0, 2));
  mouse(box, wxEVT_MOTION, row_point(box, 2, 20));
  ASSERT_TRUE(box->HasCapture());
  delete dlg.get();  // the dialog goes with its children, the chat box among them
  pump_events();
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  EXPECT_FALSE(bar);
}

}  // namespace
