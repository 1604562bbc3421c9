// The skinned message box: tiled "msg_back.jpg", the toolkit's stock icon,
// the message in text style "msgbox", one or two skinned buttons. Modal
// (my_message_box), modal with a time-out (my_message_box_timed) or
// modeless and self-destroying (show_message_box...). GUI thread only.
#pragma once

#include "ui/dlg_base.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>

class CImageButton;
class CSceneBitmap;

// Style bits: the toolkit's message-box flags plus bit 31 (centre on the
// screen).
enum : unsigned {
  MB_YES_RESULTS = 0x2,   // results 5103 / 5104 instead of 5100 / 5101
  MB_TWO_BUTTONS = 0x1a,  // any of these: two buttons
  MB_YES_NO_LABELS = 0xa, // any of these: "Yes" / "No"
  MB_ICON_WARN = 0x100,
  MB_ICON_ERR = 0x200,
  MB_ICON_ASK = 0x400,
  MB_CENTRE_SCREEN = 0x80000000u,
};

constexpr int ID_MSGBOX_FIRST = 1201;
constexpr int ID_MSGBOX_SECOND = 1202;
constexpr int ID_MSGBOX_TIMER = 3;
// Longest time-out: what the timer can hold in milliseconds.
constexpr int kMsgBoxMaxSeconds = 2000000;

// What a style asks for, without a window.
struct msgbox_style_t {
  bool two_buttons = false;
  bool yes_no_labels = false;
  int first_result = 5100;
  int second_result = 5101;
  const char* art_id = "wxART_INFORMATION";
  // The skin's picture of the same kind; the stock icon stands in when the
  // skin has none. One set, so every box of the program looks alike.
  const char* skin_icon = "msg_info.png";
};
msgbox_style_t msgbox_style(int style);

// The computed layout: icon size 0 x 0 when there is none.
struct msgbox_layout_t {
  int width = 0, height = 0;
  int buttons_top = 0;
  int group_width = 0;
  int text_left = 0;
};
msgbox_layout_t msgbox_layout(const wxSize& icon, const wxSize& text, const wxRect& button, const wxPoint& margins,
                              bool two_buttons);

class CMsgBox : public CDlgBase {
public:
  // `cause`: who opens the box (CONTRIBUTING.md, "Boxes, windows and the
  // keyboard"): the player's takes the keyboard as it comes, the room's
  // leaves it where the player types.
  CMsgBox(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause);
  // A time-out of `seconds` (clamped to kMsgBoxMaxSeconds; 0 or less: none)
  // answering `result`.
  CMsgBox(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds, int result,
          cause_t cause);
  ~CMsgBox() override;

  void set_modal(bool modal) { m_modal = modal; }
  window_kind_t window_kind() const override { return window_kind_t::box; }
  bool cancels_on_close() const override { return false; }

  bool init_background() override;
  void create_controls() override;
  void layout() override;
  void post_initialize() override;
  void on_enter() override;
  // Escape answers as the second button (No, Cancel); a box with one
  // button it answers as that button.
  void on_escape() override;
  // Its text and its buttons.
  std::vector<wxRect> parts_in_sight() const override;

  // For tests.
  CImageButton* first_button() const { return m_first; }
  CImageButton* second_button() const { return m_second; }
  CSceneBitmap* text_sprite() const { return m_text; }
  const wxString& message() const { return m_message; }
  const msgbox_layout_t& box_layout() const { return m_layout; }
  const wxSize& icon_size() const { return m_icon_size; }
  const wxImage& icon() const { return m_icon; }
  bool timer_running() const { return m_timer && m_timer->IsRunning(); }
  // Acts as the button (1201 or 1202) or the time-out (3) would.
  void answer(int id);

private:
  void build(CMyBase* owner);
  void finish(int code);
  void on_button(wxCommandEvent& event) { answer(event.GetId()); }
  void on_timer(wxTimerEvent&) { answer(ID_MSGBOX_TIMER); }
  void on_turned_to(wxActivateEvent& event);
  void on_click(wxMouseEvent& event);

  CSceneBitmap* m_text = nullptr;
  wxString m_caption;
  wxString m_message;
  wxRect m_button_rect;
  wxPoint m_icon_pos;
  int m_style = 0;
  msgbox_layout_t m_layout;
  int m_timeout_result = 5101;
  int m_seconds = -1;
  CImageButton* m_first = nullptr;   // children of the box
  CImageButton* m_second = nullptr;
  bool m_modal = true;
  bool m_done = false;
  wxSize m_icon_size;
  wxImage m_icon;
  std::unique_ptr<wxTimer> m_timer;
};

// Modal, on a loop of its own: for the player's own questions (the room's
// ask room_question_box). While a box of the same owner, caption and style runs, no second
// one opens (notice_gate.h): an OK box's text waits for the open one to be
// answered, a question answers as its second button (or `result`).
// `cause` as for CMsgBox.
int my_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause);
int my_message_box_timed(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                         int result, cause_t cause);
// Modal to its owner without a loop of its own: returns at once, and
// `on_answer` runs with the answer the moment it is given (or with 5101
// when the program ends first), whatever other box is open meanwhile.
CMsgBox* ask_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause,
                         std::function<void(int)> on_answer);
// A question of the room (or a box of the room with a time-out), asked as
// ask_message_box asks, gated as my_message_box's boxes are: while a box of
// its kind (owner, caption, style) is open it waits and is asked after it;
// while it is open, the room's questions of its kind wait for it
// (gated_room_question). `on_answer` runs with the answer once the player
// gives it (`result` when `seconds` > 0 run out, 5101 when the program ends
// or the owner's window goes first). Returns at once.
void room_question_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                       int result, std::function<void(int)> on_answer);
// A notice of the room (one button), modal to its owner without a loop of
// its own, gated as my_message_box's boxes are (one box of a kind, what
// comes meanwhile gathered into the next): returns at once; `after` (may be
// empty) runs once the player has answered it. my_message_box sends the
// room's one-button boxes here.
void room_notice_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                     std::function<void()> after);
// Modeless: the box destroys itself when answered (or timed out).
bool show_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause);
// The same, handing back the box on the screen (valid until it is answered:
// hold it in a wxWeakRef). While a box of the same owner, caption and style
// is open, no second one opens: see notice_gate.h.
CMsgBox* open_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                          cause_t cause);
bool show_message_box_timed(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                            int seconds, cause_t cause);
// The modeless box shown last, while it lives (tests).
CMsgBox* last_modeless_box();
