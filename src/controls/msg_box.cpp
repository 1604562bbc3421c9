#include "controls/msg_box.h"

#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/notice_gate.h"
#include "platform/keyboard_focus.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/keyboard_owner.h"
#include "ui/modal_stack.h"
#include "ui/render_text.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include <algorithm>

msgbox_style_t msgbox_style(int style)
{
  msgbox_style_t s;
  const unsigned u = unsigned(style);
  s.two_buttons = (u & MB_TWO_BUTTONS) != 0;
  s.yes_no_labels = (u & MB_YES_NO_LABELS) != 0;
  const bool yes = (u & MB_YES_RESULTS) != 0;
  s.first_result = yes ? wxID_YES : wxID_OK;
  s.second_result = yes ? wxID_NO : wxID_CANCEL;
  if (u & MB_ICON_WARN) {
    s.art_id = "wxART_WARNING";
    s.skin_icon = "msg_warning.png";
  } else if (u & MB_ICON_ERR) {
    s.art_id = "wxART_ERROR";
    s.skin_icon = "msg_error.png";
  } else if (u & MB_ICON_ASK) {
    s.art_id = "wxART_QUESTION";
    s.skin_icon = "msg_question.png";
  }
  return s;
}

msgbox_layout_t msgbox_layout(const wxSize& icon, const wxSize& text, const wxRect& button, const wxPoint& p,
                              bool two_buttons)
{
  msgbox_layout_t l;
  const bool has_icon = icon.x > 0 && icon.y > 0;
  long long h = 3LL * p.y + std::max(has_icon ? icon.y : 0, text.y);
  l.buttons_top = int(h - p.y);
  h += button.height;
  long long w = 2LL * p.x + (has_icon ? icon.x : 0);
  l.text_left = int(w - p.x);
  w += text.x;
  long long bw = button.width + 2LL * p.x;
  if (two_buttons) bw += button.width + p.x;
  l.group_width = int(bw - 2LL * p.x);
  w = std::max(w, bw);
  l.width = int(std::clamp<long long>(w, 1, 16384));
  l.height = int(std::clamp<long long>(h, 1, 16384));
  return l;
}

namespace {
// The window a box opens over: the owner's, or when that is hidden (a
// dialog put away, a table window closing) the nearest shown window it
// belongs to, else the program's main window. A box over a hidden window
// would open behind the windows the player sees.
wxWindow* shown_parent(wxWindow* w)
{
  while (w && (!w->IsShown() || w->IsBeingDeleted())) w = w->GetParent();
  if (w) return w;
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return main && main->IsShown() && !main->IsBeingDeleted() ? main : nullptr;
}

wxWeakRef<CMsgBox>& last_modeless()
{
  static wxWeakRef<CMsgBox> box;
  return box;
}

// Blends an image with alpha over a picture at (x, y).
void blend_onto(CMyBitmap& dst, const wxImage& src, int x, int y)
{
  if (!dst.is_ok() || !src.IsOk()) return;
  wxImage& d = const_cast<wxImage&>(dst.image());
  for (int j = 0; j < src.GetHeight(); ++j)
    for (int i = 0; i < src.GetWidth(); ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= d.GetWidth() || dy >= d.GetHeight()) continue;
      const int a = src.HasAlpha() ? src.GetAlpha(i, j) : 255;
      auto mix = [a](int s, int b) { return (unsigned char)((s * a + b * (255 - a)) / 255); };
      d.SetRGB(dx, dy, mix(src.GetRed(i, j), d.GetRed(dx, dy)), mix(src.GetGreen(i, j), d.GetGreen(dx, dy)),
               mix(src.GetBlue(i, j), d.GetBlue(dx, dy)));
    }
}
}  // namespace

CMsgBox::CMsgBox(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause)
    : CDlgBase(cause), m_caption(caption), m_message(message), m_style(style)
{
  build(owner);
}

CMsgBox::CMsgBox(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                 int result, cause_t cause)
    : CDlgBase(cause), m_caption(caption), m_message(message), m_style(style), m_timeout_result(result),
      m_seconds(std::min(seconds, kMsgBoxMaxSeconds))
{
  if (m_seconds > 0) {
    m_timer = std::make_unique<wxTimer>(this, ID_MSGBOX_TIMER);
    m_timer->StartOnce(m_seconds * 1000);
  }
  build(owner);
}

CMsgBox::~CMsgBox()
{
  if (m_timer) m_timer->Stop();
  // Asked without a loop and destroyed unanswered with its window: the
  // dialog base answers it as cancelled.
  if (m_text) m_text->release();
}

void CMsgBox::build(CMyBase* owner)
{
  Bind(wxEVT_TIMER, &CMsgBox::on_timer, this, ID_MSGBOX_TIMER);
  Bind(wxEVT_BUTTON, &CMsgBox::on_button, this, ID_MSGBOX_FIRST);
  Bind(wxEVT_BUTTON, &CMsgBox::on_button, this, ID_MSGBOX_SECOND);
  Bind(wxEVT_ACTIVATE, &CMsgBox::on_turned_to, this);
  Bind(wxEVT_LEFT_DOWN, &CMsgBox::on_click, this);
  const msgbox_style_t s = msgbox_style(m_style);
  // The skin's icon set; the toolkit's stock icons (whose look depends on
  // the desktop's icon theme, and mixes when the theme lacks some) only
  // when the skin has none.
  const wxString icon_file = skin_get_path(s.skin_icon);
  if (wxFileExists(icon_file)) m_icon.LoadFile(icon_file, wxBITMAP_TYPE_PNG);
  if (!m_icon.IsOk()) m_icon = wxArtProvider::GetBitmap(s.art_id, wxART_MESSAGE_BOX).ConvertToImage();
  if (m_icon.IsOk()) m_icon_size = m_icon.GetSize();
  m_text = new CSceneBitmap(&get_scene());
  text_style_t st("msgbox");
  render_text(m_text, false, m_message, st);
  m_text->set_flags(SBF_HIT_WHOLE_RECT);
  m_button_rect = skin_rect("common", "rect_msgbox_button", wxRect(0, 0, 0, 0));
  m_icon_pos = skin_pos("common", "pos_msgbox_icon", wxPoint(0, 0));
  m_layout = msgbox_layout(m_icon_size, wxSize(m_text->width(), m_text->height()), m_button_rect, m_icon_pos,
                           s.two_buttons);
  wxWindow* parent = shown_parent(owner ? owner->get_window() : nullptr);
  Create(parent, wxID_ANY, m_caption, wxDefaultPosition, wxSize(m_layout.width, m_layout.height),
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
             wxCLIP_CHILDREN,
         "frame");
  if (m_icon.IsOk()) {
    blend_onto(get_scene().screen(), m_icon, m_icon_pos.x, m_icon_pos.y);
    blend_onto(get_scene().backdrop(), m_icon, m_icon_pos.x, m_icon_pos.y);
  }
}

bool CMsgBox::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CMsgBox::create_controls()
{
  m_first = new CImageButton;
  m_first->Create(this, ID_MSGBOX_FIRST, wxPoint(-1, -1), wxDefaultSize, "default");
  m_second = new CImageButton;
  m_second->Create(this, ID_MSGBOX_SECOND, wxPoint(-1, -1), wxDefaultSize, "default");
}

void CMsgBox::layout()
{
  for (CImageButton* b : {m_first, m_second})
    skin_buttons().push_back(skin_button_t{"rect_msgbox_button", "common", BUTTON_PUSH, "common1", b});
}

void CMsgBox::post_initialize()
{
  place_buttons();
  if (m_text) m_text->show_at(m_layout.text_left, m_icon_pos.y);
  wxRect r = m_button_rect;
  r.x += (m_layout.width - m_layout.group_width) / 2;
  r.y += m_layout.buttons_top;
  const msgbox_style_t s = msgbox_style(m_style);
  move_control(m_first, r.x, r.y, true);
  if (s.two_buttons) {
    r.x += r.width + m_icon_pos.x;
    move_control(m_second, r.x, r.y, true);
    m_first->SetLabel(s.yes_no_labels ? _("Yes") : _("OK"));
    m_second->SetLabel(s.yes_no_labels ? _("No") : _("Cancel"));
  } else {
    m_first->SetLabel(_("OK"));
    m_second->Hide();
    m_second->Enable(false);
  }
  if (unsigned(m_style) & MB_CENTRE_SCREEN) {
    CentreOnScreen(wxBOTH);
    Refresh(false);
  }
}

std::vector<wxRect> CMsgBox::parts_in_sight() const
{
  std::vector<wxRect> parts;
  if (m_text) parts.emplace_back(m_layout.text_left, m_icon_pos.y, m_text->width(), m_text->height());
  for (const CImageButton* b : {m_first, m_second})
    if (b && b->IsShown()) parts.push_back(b->GetRect());
  return parts;
}

void CMsgBox::on_turned_to(wxActivateEvent& event)
{
  // The keys go to the box's first button (Enter and Escape answer the box
  // from any control of it); a box that was disabled under another lost
  // its focused control.
  if (event.GetActive() && !m_done && m_first && m_first->IsEnabled()) {
    wxWindow* focus = FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != this) m_first->SetFocus();
  }
  event.Skip();
}

void CMsgBox::on_click(wxMouseEvent& event)
{
  // The player turns to the box: without a window manager the X server
  // leaves the keyboard where it was, so the box asks for it.
  if (!m_done && IsEnabled() && !IsActive()) take_keyboard_now(*this);
  if (!m_done && m_first && m_first->IsEnabled() && FindFocus() != m_first && FindFocus() != m_second)
    m_first->SetFocus();
  event.Skip();
}

void CMsgBox::on_enter() { answer(ID_MSGBOX_FIRST); }

void CMsgBox::on_escape() { answer(msgbox_style(m_style).two_buttons ? ID_MSGBOX_SECOND : ID_MSGBOX_FIRST); }

void CMsgBox::finish(int code)
{
  if (m_done) return;
  if (m_modal) {
    // A box asked without a loop (ask_message_box) ends once: its answer
    // acts now, whatever other box is still open, and it goes.
    if (asked_without_loop()) m_done = true;
    EndModal(code);
    return;
  }
  m_done = true;
  // Off the screen first: the keyboard goes back, the owner takes input.
  Show(false);
  Destroy();
}

void CMsgBox::answer(int id)
{
  const msgbox_style_t s = msgbox_style(m_style);
  if (id == ID_MSGBOX_TIMER) {
    finish(m_timeout_result);
    return;
  }
  if (m_timer) m_timer->Stop();
  if (id == ID_MSGBOX_FIRST)
    finish(s.first_result);
  else if (id == ID_MSGBOX_SECOND && s.two_buttons)
    finish(s.second_result);
}

// --- entry points -------------------------------------------------------------

namespace {
int run_box(CMsgBox* box, CMyBase* owner)
{
  wxWeakRef<CMsgBox> ref(box);
  const int code = show_modal(box, owner);
  if (CMsgBox* b = ref.get()) b->Destroy();
  return code;
}
}  // namespace

// Every entry point goes through the gate (notice_gate.h): one box of a
// kind at a time, however often a server record asks for it.
int my_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause)
{
  const msgbox_style_t s = msgbox_style(style);
  // A notice of the room runs no loop inside the dialog the player may be
  // answering: it is there until answered, and this returns at once.
  if (cause == cause_t::room && !s.two_buttons) {
    room_notice_box(owner, message, caption, style, {});
    return s.first_result;
  }
  return gated_modal_box(owner, message, caption, style, s.first_result, s.second_result, [&](const wxString& text) {
    return run_box(new CMsgBox(owner, text, caption, style, cause), owner);
  });
}

int my_message_box_timed(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                         int result, cause_t cause)
{
  return gated_modal_box(owner, message, caption, style, msgbox_style(style).first_result, result,
                         [&](const wxString& text) {
                           return run_box(new CMsgBox(owner, text, caption, style, seconds, result, cause), owner);
                         });
}

void room_notice_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                     std::function<void()> after)
{
  gated_notice_box(owner, message, caption, style,
                   [owner, caption, style, after](const wxString& text, std::function<void()> done) {
                     ask_message_box(owner, text, caption, style, cause_t::room, [after, done](int) {
                       if (after) after();
                       done();
                     });
                   });
}

CMsgBox* ask_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause,
                         std::function<void(int)> on_answer)
{
  auto* box = new CMsgBox(owner, message, caption, style, cause);
  // On the modal stack without a loop of its own: it disables its owner
  // until answered and is cancelled with the others when the program ends.
  ask_modal(box, owner, std::move(on_answer));
  return box;
}

void room_question_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                       int result, std::function<void(int)> on_answer)
{
  gated_question_box(owner, message, caption, style,
                     [owner, message, caption, style, seconds, result, on_answer](std::function<void()> done) {
                       auto* box = seconds > 0
                                       ? new CMsgBox(owner, message, caption, style, seconds, result, cause_t::room)
                                       : new CMsgBox(owner, message, caption, style, cause_t::room);
                       ask_modal(box, owner, [on_answer, done](int code) {
                         // Its kind is free before the answer acts.
                         done();
                         on_answer(code);
                       });
                     });
}

bool show_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause)
{
  return open_message_box(owner, message, caption, style, cause) != nullptr;
}

namespace {
CMsgBox* open_modeless(CMyBase* owner, const wxString& message, const wxString& caption, int style, int seconds,
                       cause_t cause)
{
  return gated_modeless_box(owner, message, caption, style, [=](const wxString& text) {
    auto* box = seconds > 0 ? new CMsgBox(owner, text, caption, style, seconds, wxID_CANCEL, cause)
                            : new CMsgBox(owner, text, caption, style, cause);
    box->set_modal(false);
    box->Show();
    box->Refresh(false);
    box->Update();
    last_modeless() = box;
    return box;
  });
}
}  // namespace

CMsgBox* open_message_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, cause_t cause)
{
  return open_modeless(owner, message, caption, style, 0, cause);
}

bool show_message_box_timed(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                            int seconds, cause_t cause)
{
  open_modeless(owner, message, caption, style, seconds, cause);
  return true;
}

CMsgBox* last_modeless_box() { return last_modeless().get(); }
