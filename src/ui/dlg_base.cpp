#include "ui/dlg_base.h"

#include "common/debug.h"
#include "common/skin_path.h"
#include "net/timer_thread.h"
#include "platform/keyboard_focus.h"
#include "ui/dialog_ini.h"
#include "ui/keyboard_owner.h"
#include "ui/modal_stack.h"
#include "ui/window_style.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/iconbndl.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>

void set_skin_icon(wxTopLevelWindow* window)
{
  const wxString path = skin_get_path("morvask.ico");
  if (!wxFileName::FileExists(path)) return;
  wxLogNull quiet;
  wxIconBundle icons(path, wxBITMAP_TYPE_ICO);
  if (icons.IsOk() && !icons.IsEmpty()) window->SetIcons(icons);
}

bool route_navigation_key(wxWindow* window, CMyBase& base, wxKeyEvent& event, wxWindow* focus)
{
  const int key = event.GetKeyCode();
  if (key == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
    // From the focused child when there is one, else from the window.
    wxWindow* from = focus && focus != window && window->IsDescendant(focus) ? focus : window;
    from->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return true;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    auto* text = dynamic_cast<wxTextCtrl*>(focus);
    if (text && text->IsMultiLine()) return false;  // a new line in the edit
    base.on_enter();
    return true;
  }
  return false;
}

// --- CDlgBase -----------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CDlgBase, wxDialog)
  EVT_INIT_DIALOG(CDlgBase::OnInitDialogEvent)
  EVT_PAINT(CDlgBase::on_paint)
  EVT_ERASE_BACKGROUND(CDlgBase::on_erase)
  EVT_BUTTON(ID_DEFAULT_BUTTON, CDlgBase::on_default_button)
  EVT_BUTTON(wxID_OK, CDlgBase::on_end_button)
  EVT_BUTTON(wxID_CANCEL, CDlgBase::on_end_button)
  EVT_MOTION(CDlgBase::on_motion)
  EVT_LEAVE_WINDOW(CDlgBase::on_leave)
  EVT_LEFT_UP(CDlgBase::on_left_up)
  EVT_LEFT_DOWN(CDlgBase::on_left_down)
  EVT_CHAR(CDlgBase::on_char)
  EVT_CHAR_HOOK(CDlgBase::on_char_hook)
  EVT_CLOSE(CDlgBase::on_close)
wxEND_EVENT_TABLE()

CDlgBase::CDlgBase(cause_t cause) : m_cause(cause) { get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY); }

wxVisualAttributes CDlgBase::GetDefaultAttributes() const
{
  return cached_default_attributes<wxDialog>(this, m_default_attributes);
}

wxVisualAttributes CFrameBase::GetDefaultAttributes() const
{
  return cached_default_attributes<wxFrame>(this, m_default_attributes);
}

CDlgBase::~CDlgBase()
{
  // A dialog destroyed under its own running loop (its parent went away):
  // the loop ends as control returns to it, and the modal stack no longer
  // sees the dialog (it holds it by weak reference).
  if (m_loop) m_loop->ScheduleExit(0);
  m_loop = nullptr;
  // Asked without a loop and destroyed unanswered (its window went): it
  // ends as cancelled.
  if (m_on_end) end_without_loop(wxID_CANCEL, false);
  order_gone(*this);
  remove_all_timers(this);
  for (wxWindow* w : m_owned_controls) delete w;
  m_owned_controls.clear();
  m_owned_objects.clear();
  DestroyChildren();
  teardown_window_base();
}

bool CDlgBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name)
{
  wxSize client = size;
  wxString caption = title;
  if (!layout_section().empty()) {
    client = dialog_client_size(layout_section(), size);
    caption = dialog_caption(layout_section());
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  } else {
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY);
  }
  watch_window_order();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const bool created = wxDialog::Create(parent, id, caption, pos, client, dialog_window_style(style), name);
  if (created) {
    set_skin_icon(this);
    if (client.x > 0 && client.y > 0) SetClientSize(client);
    init_window(true);
  }
  // A real button, never shown: native dialogs want one. Shown anywhere,
  // even outside the client area, the native widget keeps GTK from
  // drawing the dialog's own paint (only the child controls came through).
  auto* hidden = new wxButton(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(10, 10), 0,
                              wxDefaultValidator, "button");
  hidden->Disable();
  hidden->Hide();
  return created;
}

void CDlgBase::end_without_loop(int code, bool destroy)
{
  const std::function<void(int)> on_end = std::move(m_on_end);
  m_on_end = nullptr;
  m_end_code = code;
  // Off the screen and off the stack first: what it disabled takes input
  // again and the keyboard goes back; then the answer acts.
  if (IsShown()) Show(false);
  end_modal(this, nullptr);
  on_end(code);
  if (destroy) Destroy();
}

void CDlgBase::EndModal(int code)
{
  if (m_on_end) {
    end_without_loop(code, true);
    return;
  }
  // The toolkit hides a modal dialog with an implicit Cancel; a dialog whose
  // loop has ended, or that left the screen answered, keeps the code it
  // ended with.
  if (m_hiding && (!m_loop || m_left_screen)) return;
  m_end_code = code;
  if (!m_loop) return;
  m_loop->ScheduleExit(0);
  // A box the room opened over another window runs its loop inside this
  // one's: this loop returns only after it. The player answered this
  // dialog, so it goes now, not when the later one is answered.
  if (!m_left_screen && m_loop != wxEventLoopBase::GetActive() && IsShown()) {
    m_left_screen = true;
    modal_stack_left_screen(this);
  }
}

int CDlgBase::ShowModal()
{
  // Every dialog runs through the modal stack.
  return show_modal(this, nullptr);
}

bool CDlgBase::Show(bool show)
{
  if (show) {
    if (m_showing) return wxDialog::Show(true);
    const wxSize client = GetClientSize();
    // The window order says whether it takes the keyboard as it comes.
    bool changed = false;
    if (!IsShown()) {
      if (window_kind() == window_kind_t::box) order_place_box(*this, m_cause);
      const bool keyboard = order_shown(*this, window_kind(), GetParent(), m_cause, m_shown_modal);
      m_showing = true;
      if (keyboard) {
        take_keyboard_when_mapped(*this);
        changed = wxDialog::Show(true);
      } else if (m_shown_modal || window_kind() == window_kind_t::box) {
        show_without_keyboard(*this);
        changed = true;
      } else {
        changed = wxDialog::Show(true);
      }
      m_showing = false;
    } else {
      changed = wxDialog::Show(true);
    }
    // GTK sizes a window without a resize border from its size request
    // when it is first shown, which drops the client size set before (the
    // dialog came up 1 x 1): set it again once the window exists.
    if (client.x > 1 && client.y > 1 && GetClientSize() != client) SetClientSize(client);
    // At its size: the boxes it would cover move off it.
    order_restack_from(*this);
    return changed;
  }
  m_hiding = true;
  const bool changed = wxDialog::Show(false);
  m_hiding = false;
  order_gone(*this);
  return changed;
}

void CDlgBase::set_modal_loop(wxEventLoopBase* loop)
{
  m_loop = loop;
  if (loop) m_ran_modal = true;
}

void CDlgBase::on_paint(wxPaintEvent& event) { paint_window(event); }

void CDlgBase::on_end_button(wxCommandEvent& event)
{
  TransferDataFromWindow();  // the result is not looked at: OK and Cancel both end
  EndModal(event.GetId());
}

void CDlgBase::on_char(wxKeyEvent& event)
{
  if (event.GetKeyCode() == WXK_RETURN)
    on_enter();
  else
    event.Skip();
}

void CDlgBase::on_char_hook(wxKeyEvent& event)
{
  if (route_navigation_key(this, *this, event, wxWindow::FindFocus())) return;
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
    on_escape();
    return;
  }
  event.Skip();
}

void CDlgBase::on_escape()
{
  if (!cancels_on_close()) return;
  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
  cancel.SetEventObject(this);
  queue_to_window(cancel);
}

void CDlgBase::on_close(wxCloseEvent& event)
{
  if (!event.CanVeto()) {
    Destroy();
    return;
  }
  event.Veto();
  if (!cancels_on_close()) return;
  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
  cancel.SetEventObject(this);
  queue_to_window(cancel);
}

std::vector<wxRect> CDlgBase::parts_in_sight() const { return {wxRect(wxPoint(0, 0), GetClientSize())}; }

wxWindow* CDlgBase::focus_target()
{
  if (wxWindow* w = last_focus_inside(this); w && w->IsShownOnScreen() && w->IsEnabled()) return w;
  return this;
}

// --- CFrameBase ---------------------------------------------------------------

namespace {
// The toolkit sends no key pre-translation (wxEVT_CHAR_HOOK) while a window
// holds the mouse capture: a frame that holds it (an open menu) still takes
// Escape before the focused control does.
class CCaptureEscape : public wxEventFilter {
public:
  CCaptureEscape() { wxEvtHandler::AddFilter(this); }
  int FilterEvent(wxEvent& event) override
  {
    if (event.GetEventType() != wxEVT_KEY_DOWN) return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    if (key.GetKeyCode() != WXK_ESCAPE || key.HasAnyModifiers()) return Event_Skip;
    wxWindow* capture = wxWindow::GetCapture();
    auto* frame = capture ? dynamic_cast<CFrameBase*>(wxGetTopLevelParent(capture)) : nullptr;
    return frame && frame->on_escape() ? Event_Processed : Event_Skip;
  }
};

void watch_escape_under_capture()
{
  // Lives as long as the program: filters are called up to its end.
  static CCaptureEscape* filter = new CCaptureEscape;
  (void)filter;
}
}  // namespace

wxBEGIN_EVENT_TABLE(CFrameBase, wxFrame)
  EVT_PAINT(CFrameBase::on_paint)
  EVT_ERASE_BACKGROUND(CFrameBase::on_erase)
  EVT_MOTION(CFrameBase::on_motion)
  EVT_LEFT_UP(CFrameBase::on_left_up)
  EVT_LEFT_DOWN(CFrameBase::on_left_down)
  EVT_LEAVE_WINDOW(CFrameBase::on_leave)
  EVT_BUTTON(ID_DEFAULT_BUTTON, CFrameBase::on_default_button)
  EVT_CHAR(CFrameBase::on_char)
  EVT_CHAR_HOOK(CFrameBase::on_char_hook)
wxEND_EVENT_TABLE()

CFrameBase::~CFrameBase()
{
  order_gone(*this);
  remove_all_timers(this);
  DestroyChildren();
  teardown_window_base();
}

bool CFrameBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style, const wxString& name)
{
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY);
  SetExtraStyle(frame_extra_style(GetExtraStyle()));
  watch_window_order();
  watch_escape_under_capture();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const bool created = wxFrame::Create(parent, id, title, pos, size, frame_window_style(style), name);
  if (created) {
    set_skin_icon(this);
    if (size.x > 0 && size.y > 0) SetClientSize(size);
    init_window(true);
  }
  return created;
}

bool CFrameBase::Show(bool show)
{
  if (!show) {
    const bool changed = wxFrame::Show(false);
    order_gone(*this);
    return changed;
  }
  // The boxes on the screen stay over a frame that comes.
  const bool coming = !IsShown();
  if (coming) order_shown(*this, window_kind_t::frame, nullptr, cause_t::room, false);
  // As for dialogs: a frame without a resize border comes up at its size
  // request on its first show; the client size set before is applied again.
  const wxSize client = GetClientSize();
  const bool changed = wxFrame::Show(true);
  if (client.x > 1 && client.y > 1 && GetClientSize() != client) SetClientSize(client);
  if (coming) order_restack_from(*this);
  return changed;
}

bool CFrameBase::Destroy()
{
  if (modal_count() > 0) {
    // A dialog of ours still runs its loop: it goes first.
    m_destroy_pending = true;
    Hide();
    return true;
  }
  // The questions asked over it without a loop go with it, cancelled while
  // the window is whole.
  cancel_asked_over(this);
  return wxFrame::Destroy();
}

bool CFrameBase::dec_modal()
{
  const bool notified = CMyBase::dec_modal();
  if (m_destroy_pending && modal_count() == 0) CallAfter([this] { Destroy(); });
  return notified;
}

void CFrameBase::on_paint(wxPaintEvent& event) { paint_window(event); }

void CFrameBase::on_char(wxKeyEvent& event)
{
  if (event.GetKeyCode() == WXK_RETURN)
    on_enter();
  else
    event.Skip();
}

void CFrameBase::on_char_hook(wxKeyEvent& event)
{
  if (route_navigation_key(this, *this, event, wxWindow::FindFocus())) return;
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && on_escape()) return;
  event.Skip();
}
