// The skinned text entry, its validator and the spin control on real
// windows under Xvfb: typed characters (synthesised with their event
// object, as the toolkit delivers them, so the validator sees them first),
// the real clipboard, focus, mouse selection, the frame sprite, the
// dialog's transfer; a screenshot for inspection.
#include "controls/image_button.h"
#include "controls/spin_ctrl.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

#include "common/codepage.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/spinctrl.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A character event as the toolkit delivers it: printable input carries its
// code point (the key code is WXK_NONE beyond Latin-1), keys their code.
void type_char(wxWindow* w, int code, int mods = 0)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_uniChar = wxChar(code);
  e.m_keyCode = code < 256 ? code : WXK_NONE;
  e.m_controlDown = (mods & wxMOD_CONTROL) != 0;
  e.m_shiftDown = (mods & wxMOD_SHIFT) != 0;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

// True when a handler took the key (false: it was passed on).
bool type_key(wxWindow* w, int key, int mods = 0)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_uniChar = WXK_NONE;
  e.m_keyCode = key;
  e.m_shiftDown = (mods & wxMOD_SHIFT) != 0;
  e.SetEventObject(w);
  return w->GetEventHandler()->ProcessEvent(e);
}

void type_text(wxWindow* w, const wxString& text)
{
  for (wxUniChar c : text) type_char(w, int(c.GetValue()));
}

void focus(wxWindow* w, bool in)
{
  wxFocusEvent e(in ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

void mouse(wxWindow* w, wxEventType type, int x)
{
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, w->GetSize().y / 2));
  e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

wxString clipboard_text()
{
  wxClipboardLocker lock;
  wxTextDataObject data;
  if (!lock || !wxTheClipboard->GetData(data)) return "<none>";
  return data.GetText();
}

void set_clipboard(const wxString& text)
{
  wxClipboardLocker lock;
  ASSERT_TRUE(!!lock);
  wxTheClipboard->SetData(new wxTextDataObject(text));
}

const wxString kEuroText = wxString::FromUTF8("5 \xE2\x82\xAC \xC5\x91");  // "5 € ő"

class TextCtrls : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    set_wire_codepage(codepage_t::cp1250);
    wxValidator::SuppressBellOnError(true);
    lobby = new PlainTestFrame;
    ASSERT_TRUE(lobby->Create(nullptr, wxID_ANY, "lobby", wxPoint(40, 40), wxSize(500, 400)));
    lobby->Show();
    dlg = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(dlg->Create(lobby, wxID_ANY, "text", wxDefaultPosition, wxSize(360, 260)));
    dlg->Show();
    pump_events();
    dlg->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { texts.push_back(e.GetString()); });
  }
  void TearDown() override
  {
    wxValidator::SuppressBellOnError(false);
    for (wxWindow* w : wxTopLevelWindows)
      if (w != lobby) w->Destroy();
    lobby->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  CMyTextCtrl* text(const wxRect& r, long style = 0, const wxString& value = wxString())
  {
    auto* t = new CMyTextCtrl;
    EXPECT_TRUE(t->Create(dlg, wxID_ANY, value, r.GetPosition(), r.GetSize(), style));
    return t;
  }
  PlainTestFrame* lobby = nullptr;
  TiledTestDlg* dlg = nullptr;
  std::vector<wxString> texts;
};

TEST_F(TextCtrls, TypingIsQueuedAndTheClipboardRoundTrips)
{
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24));
  EXPECT_TRUE(t->IsKindOf(wxCLASSINFO(CMyTextCtrl)));
  focus(t, true);
  type_text(t, kEuroText);
  EXPECT_TRUE(texts.empty());  // queued, not called
  pump_events();
  ASSERT_EQ(texts.size(), kEuroText.length());
  EXPECT_EQ(texts.back(), kEuroText);
  EXPECT_EQ(t->get_value(), kEuroText);
  // select all, copy, clear, paste: the same text, one more notification
  t->set_selection(-1, -1);
  type_char(t, 3, wxMOD_CONTROL);
  EXPECT_EQ(clipboard_text(), kEuroText);
  t->set_value("");
  type_char(t, 22, wxMOD_CONTROL);
  pump_events();
  EXPECT_EQ(t->get_value(), kEuroText);
  EXPECT_EQ(texts.size(), kEuroText.length() + 1);
  EXPECT_EQ(t->edit().caret(), int(kEuroText.length()));
  // a character the code page cannot hold is refused, like a control character
  type_char(t, 0x0436);
  pump_events();
  EXPECT_EQ(t->get_value(), kEuroText);
  // keys the control does not use are passed on (Tab moves the focus)
  EXPECT_FALSE(type_key(t, WXK_TAB));
  EXPECT_FALSE(type_key(t, WXK_RETURN));
  EXPECT_TRUE(type_key(t, WXK_LEFT));
}

TEST_F(TextCtrls, PasteGoesThroughTheFieldsRule)
{
  wxString name;
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24));
  t->SetValidator(player_name_validator(&name));
  focus(t, true);
  set_clipboard(wxString::FromUTF8("Mr 'Big' 100%\r\nFish of the river \xD0\xB6"));
  type_char(t, 22, wxMOD_CONTROL);
  pump_events();
  // quotes, percent, line ends and Cyrillic dropped, cut at 19 characters
  EXPECT_EQ(t->get_value(), "Mr Big 100Fish of t");
  ASSERT_EQ(texts.size(), 1u);
  // over a selection, the room is what the selection frees
  set_clipboard("XYZ");
  t->set_selection(0, 2);
  type_char(t, 22, wxMOD_CONTROL);
  EXPECT_EQ(t->get_value(), "XY Big 100Fish of t");
  // without a validator only control characters and foreign characters go
  CMyTextCtrl* free = text(wxRect(20, 60, 200, 24));
  set_clipboard("a\tb%c");
  focus(free, true);
  type_char(free, 22, wxMOD_CONTROL);
  EXPECT_EQ(free->get_value(), "ab%c");
}

TEST_F(TextCtrls, TheValidatorRefusesKeysBeforeTheControlSeesThem)
{
  wxString name = "nineteen characters";
  ASSERT_EQ(name.length(), 19u);
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24));
  t->SetValidator(player_name_validator(&name));
  ASSERT_TRUE(dlg->TransferDataToWindow());
  EXPECT_EQ(t->get_value(), name);
  focus(t, true);  // whole text selected
  type_char(t, 'x');
  type_char(t, 0x0151);
  pump_events();
  EXPECT_EQ(t->get_value(), name);  // the limit counts the text as it stands
  EXPECT_TRUE(texts.empty());
  type_key(t, WXK_END);
  type_key(t, WXK_BACK);
  type_key(t, WXK_LEFT);
  type_key(t, WXK_DELETE);
  pump_events();
  EXPECT_EQ(t->get_value(), "nineteen characte");
  type_char(t, '%');  // excluded
  type_char(t, 'Z');
  pump_events();
  EXPECT_EQ(t->get_value(), "nineteen characteZ");
  // the bound string changes only by the dialog's transfer
  EXPECT_EQ(name, "nineteen characters");
  ASSERT_TRUE(dlg->TransferDataFromWindow());
  EXPECT_EQ(name, "nineteen characteZ");
  // a text the program put there that breaks the rule fails validation
  t->set_value("it's");
  EXPECT_FALSE(dlg->Validate());
  EXPECT_EQ(t->edit().selected_text(), "it's");
  t->set_value("its");
  EXPECT_TRUE(dlg->Validate());
}

TEST_F(TextCtrls, PasswordFieldsKeepTheRealTextHidden)
{
  wxString password;
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24), wxTE_PASSWORD);
  t->SetValidator(password_validator(&password));
  focus(t, true);
  type_text(t, "ab");
  pump_events();
  EXPECT_EQ(t->edit().shown(), "**");
  EXPECT_EQ(t->get_value(), "ab");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "ab");
  t->set_selection(-1, -1);
  type_char(t, 3, wxMOD_CONTROL);
  EXPECT_EQ(clipboard_text(), "**");
  ASSERT_TRUE(dlg->TransferDataFromWindow());
  EXPECT_EQ(password, "ab");
  password = "other";
  ASSERT_TRUE(dlg->TransferDataToWindow());
  EXPECT_EQ(t->edit().shown(), "*****");
  EXPECT_EQ(t->get_value(), "other");
}

// The caret's timer ticks (delivered as the timer delivers them): the caret
// blinks for a while, then stays on and its timer stops; a key starts it
// again, and the focus leaving stops it.
TEST_F(TextCtrls, CaretBlinksAWhileAfterTheLastKeyThenRests)
{
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24), 0, "abc");
  EXPECT_FALSE(t->caret_timer_running());
  focus(t, true);
  type_key(t, WXK_END);
  EXPECT_TRUE(t->caret_timer_running());
  EXPECT_TRUE(t->caret_drawn());
  wxTimer stand_in(t, kCaretTimerId);  // never started: only names the event
  auto tick = [t, &stand_in] {
    wxTimerEvent e(stand_in);
    t->GetEventHandler()->ProcessEvent(e);
  };
  tick();
  EXPECT_FALSE(t->caret_drawn());
  int ticks = 1;
  while (t->caret_timer_running() && ticks < 100) {
    tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, CCaretBlink::kBlinkTicks);
  EXPECT_FALSE(t->caret_timer_running());
  EXPECT_TRUE(t->caret_drawn());
  type_char(t, 'd');
  EXPECT_TRUE(t->caret_timer_running());
  tick();
  EXPECT_FALSE(t->caret_drawn());
  focus(t, false);
  EXPECT_FALSE(t->caret_timer_running());
}

TEST_F(TextCtrls, ReadOnlyTakesTheFocusButNoInput)
{
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24), wxTE_READONLY, "abc");
  EXPECT_FALSE(t->caret_timer_running());
  focus(t, true);
  EXPECT_EQ(t->edit().selected_text(), "abc");
  EXPECT_FALSE(t->caret_drawn());
  type_char(t, 'x');
  type_key(t, WXK_BACK);
  type_char(t, 22, wxMOD_CONTROL);
  mouse(t, wxEVT_LEFT_DOWN, 10);
  EXPECT_FALSE(t->HasCapture());
  mouse(t, wxEVT_LEFT_UP, 10);
  pump_events();
  EXPECT_EQ(t->get_value(), "abc");
  EXPECT_EQ(t->edit().selected_text(), "abc");
  EXPECT_TRUE(texts.empty());
}

TEST_F(TextCtrls, MouseSelectsAndCaptureLossEndsTheDrag)
{
  CMyTextCtrl* t = text(wxRect(20, 20, 200, 24), 0, "abcdef");
  focus(t, true);  // all selected
  mouse(t, wxEVT_LEFT_DOWN, 3);
  EXPECT_TRUE(t->HasCapture());
  EXPECT_TRUE(t->is_dragging());
  mouse(t, wxEVT_MOTION, 400);  // beyond the right edge: to the end
  mouse(t, wxEVT_LEFT_UP, 400);
  EXPECT_FALSE(t->HasCapture());
  EXPECT_EQ(t->edit().selected_text(), "abcdef");
  EXPECT_EQ(t->edit().caret(), 6);
  // a click without a drag leaves the caret and no selection
  mouse(t, wxEVT_LEFT_DOWN, 3);
  mouse(t, wxEVT_LEFT_UP, 3);
  EXPECT_FALSE(t->edit().has_selection());
  EXPECT_EQ(t->edit().caret(), 0);
  EXPECT_TRUE(t->caret_drawn());
  {
    wxMouseEvent dbl(wxEVT_LEFT_DCLICK);
    dbl.SetEventObject(t);
    t->GetEventHandler()->ProcessEvent(dbl);
  }
  EXPECT_EQ(t->edit().selected_text(), "abcdef");
  // the system takes the mouse away during a drag: the drag ends, no release
  mouse(t, wxEVT_LEFT_DOWN, 10);
  ASSERT_TRUE(t->HasCapture());
  wxMouseCaptureLostEvent lost(t->GetId());
  lost.SetEventObject(t);
  t->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(t->is_dragging());
  EXPECT_TRUE(t->HasCapture());
  t->ReleaseMouse();
  // destroyed while holding the mouse: let go first
  mouse(t, wxEVT_LEFT_DOWN, 10);
  ASSERT_TRUE(t->HasCapture());
  t->Destroy();
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  pump_events();
}

TEST_F(TextCtrls, TheFrameFollowsShowEnableAndSize)
{
  CMyTextCtrl* t = text(wxRect(20, 20, 120, 24));
  CSceneBitmap* f = t->frame_sprite();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is_visible());
  EXPECT_EQ(f->rect(), wxRect(20, 20, 120, 24));
  t->Hide();
  EXPECT_FALSE(f->is_visible());
  // a hidden control enabled or disabled stays invisible, frame included
  t->Enable(false);
  t->Enable(true);
  EXPECT_FALSE(f->is_visible());
  t->Show();
  EXPECT_TRUE(f->is_visible());
  t->Enable(false);
  EXPECT_TRUE(f->is_visible());
  EXPECT_EQ(f->transparency(), 120);
  t->Enable(true);
  EXPECT_EQ(f->transparency(), 0);
  t->set_extra_width(12);
  t->set_rect(30, 40, 150, 26);
  f = t->frame_sprite();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->rect(), wxRect(30, 40, 162, 26));
  EXPECT_EQ(t->edit().width(), 150);
  // the frame's corners come from the picture, its middle is the field
  const wxImage& img = f->image().image();
  EXPECT_EQ(img.GetRed(80, 13), 255);
}

// --- spin control ---------------------------------------------------------------

class SpinCtrls : public TextCtrls {
protected:
  void SetUp() override
  {
    TextCtrls::SetUp();
    dlg->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { spins.push_back(e.GetPosition()); });
  }
  CMySpinCtrl* spin(int initial, int minimum = 0, int maximum = 100, long style = 0)
  {
    auto* s = new CMySpinCtrl;
    EXPECT_TRUE(s->Create(dlg, 7100, wxString(), wxPoint(20, 20), wxSize(80, 22), style, minimum, maximum, initial));
    return s;
  }
  // A click of an arrow, as the button queues it to the spin control.
  void click(CMySpinCtrl* s, CImageButton* arrow)
  {
    wxCommandEvent e(wxEVT_BUTTON, arrow->GetId());
    e.SetEventObject(arrow);
    s->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<int> spins;
};

TEST_F(SpinCtrls, ArrowsStepAndReportInsideTheRange)
{
  CMySpinCtrl* s = spin(150);
  ASSERT_NE(s->up_button(), nullptr);
  ASSERT_NE(s->down_button(), nullptr);
  EXPECT_EQ(s->CMyTextCtrl::get_value(), "100");
  EXPECT_EQ(s->GetSize(), wxSize(68, 22));
  EXPECT_EQ(s->up_button()->GetRect(), wxRect(87, 23, 12, 8));
  EXPECT_EQ(s->down_button()->GetRect(), wxRect(87, 31, 12, 8));
  EXPECT_EQ(s->frame_sprite()->rect(), wxRect(20, 20, 80, 22));
  click(s, s->up_button());
  pump_events();
  EXPECT_TRUE(spins.empty());
  click(s, s->down_button());
  EXPECT_TRUE(spins.empty());  // queued
  pump_events();
  EXPECT_EQ(spins, std::vector<int>{99});
  EXPECT_EQ(s->get_value(), 99);
  // a real click on the arrow reaches the spin control through the button
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(6, 4));
  down.SetEventObject(s->up_button());
  s->up_button()->logic().motion(button_hit::shape);
  s->up_button()->GetEventHandler()->ProcessEvent(down);
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(wxPoint(6, 4));
  up.SetEventObject(s->up_button());
  s->up_button()->GetEventHandler()->ProcessEvent(up);
  pump_events();
  EXPECT_EQ(spins.back(), 100);
  EXPECT_EQ(s->get_value(), 100);
}

TEST_F(SpinCtrls, RangeAndValueTable)
{
  CMySpinCtrl* s = spin(3, 0, 100);
  s->set_range(10, 5);  // not a range: nothing changes
  EXPECT_EQ(s->minimum(), 0);
  EXPECT_EQ(s->get_value(), 3);
  s->set_range(5, 10);
  EXPECT_EQ(s->get_value(), 5);
  s->set_value(7);
  s->set_range(6, 9);
  EXPECT_EQ(s->get_value(), 7);
  s->set_value(-1);
  EXPECT_EQ(s->get_value(), 7);
  s->set_range(0, 100);
  // typed below the minimum: the up arrow shows and reports the same number
  s->set_range(5, 10);
  s->CMyTextCtrl::set_value("2");
  click(s, s->up_button());
  pump_events();
  EXPECT_EQ(s->get_value(), 5);
  EXPECT_EQ(spins, std::vector<int>{5});
  EXPECT_TRUE(texts.empty());  // set_value and set_range post nothing
}

TEST_F(SpinCtrls, OnlyDigitsGetIn)
{
  CMySpinCtrl* s = spin(0);
  focus(s, true);
  type_char(s, 'a');
  type_char(s, '4');
  type_char(s, '-');
  type_char(s, '2');
  pump_events();
  EXPECT_EQ(s->CMyTextCtrl::get_value(), "42");
  set_clipboard("12ab");
  s->set_selection(-1, -1);
  type_char(s, 22, wxMOD_CONTROL);
  EXPECT_EQ(s->CMyTextCtrl::get_value(), "12");
  EXPECT_EQ(s->get_value(), 12);
  // a read-only spin field still steps with its arrows
  CMySpinCtrl* ro = new CMySpinCtrl;
  ASSERT_TRUE(ro->Create(dlg, wxID_ANY, wxString(), wxPoint(20, 60), wxSize(80, 22), wxTE_READONLY, 0, 5, 1));
  type_char(ro, '3');
  click(ro, ro->up_button());
  EXPECT_EQ(ro->get_value(), 2);
}

TEST_F(SpinCtrls, HidingAndDisablingReachTheArrows)
{
  CMySpinCtrl* s = spin(1);
  s->Hide();
  EXPECT_FALSE(s->up_button()->IsShown());
  EXPECT_FALSE(s->down_button()->IsShown());
  EXPECT_FALSE(s->frame_sprite()->is_visible());
  s->Show();
  EXPECT_TRUE(s->up_button()->IsShown());
  s->Enable(false);
  EXPECT_FALSE(s->up_button()->IsEnabled());
  EXPECT_FALSE(s->down_button()->IsEnabled());
  s->Enable(true);
  EXPECT_TRUE(s->down_button()->IsEnabled());
  // the arrows follow the control
  s->set_rect(100, 60, 90, 30);
  EXPECT_EQ(s->GetRect(), wxRect(100, 60, 78, 30));
  EXPECT_EQ(s->up_button()->GetPosition(), wxPoint(177, 67));
  EXPECT_EQ(s->down_button()->GetPosition(), wxPoint(177, 75));
  // destroying the spin control takes its arrows along; the dialog's own
  // teardown (arrows first or last) is covered by every other test
  wxWeakRef<CImageButton> up = s->up_button();
  s->Destroy();
  EXPECT_FALSE(up);
}

// --- as a player sees it ------------------------------------------------------------

TEST_F(SpinCtrls, ADialogOfTextFieldsAsAPlayerSeesIt)
{
  struct row_t {
    const char* label;
    long style;
    const char* value;
  } rows[] = {
      {"Player name:", 0, "Anna Kov\xC3\xA1" "cs"},
      {"Password:", wxTE_PASSWORD, "secret"},
      {"Table:", wxTE_READONLY, "Budapest 5/10 \xE2\x82\xAC"},
      {"Disabled:", 0, "cannot change"},
  };
  std::vector<std::unique_ptr<CMyStaticText>> labels;
  std::vector<CMyTextCtrl*> fields;
  int y = 24;
  for (const row_t& r : rows) {
    auto label = std::make_unique<CMyStaticText>();
    label->Create(dlg, wxID_ANY, r.label, wxPoint(8, y + 3), wxSize(116, 20), ST_ALIGN_RIGHT);
    label->Show(true);
    labels.push_back(std::move(label));
    fields.push_back(text(wxRect(130, y, 200, 22), r.style, wxString::FromUTF8(r.value)));
    y += 34;
  }
  fields[3]->Enable(false);
  auto label = std::make_unique<CMyStaticText>();
  label->Create(dlg, wxID_ANY, "Minimum players:", wxPoint(8, y + 3), wxSize(116, 20), ST_ALIGN_RIGHT);
  label->Show(true);
  labels.push_back(std::move(label));
  auto* s = new CMySpinCtrl;
  ASSERT_TRUE(s->Create(dlg, wxID_ANY, wxString(), wxPoint(130, y), wxSize(60, 22), 0, 2, 10, 6));
  // the player has selected part of the name
  fields[0]->SetFocus();
  focus(fields[0], true);
  fields[0]->set_selection(5, 9);
  ASSERT_TRUE(wait_painted(dlg));
  EXPECT_TRUE(save_window_screenshot(dlg, "text_fields_dialog"));
  EXPECT_TRUE(save_image_screenshot(dlg->get_scene().screen().image(), "text_fields_dialog_scene"));
}

}  // namespace
