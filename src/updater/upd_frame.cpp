/*
 * Paints the updater's window and ties it to the controller: mouse, close and thread events go in
 * as calls, and the controller's requests come back through the upd_host overrides. Download
 * notifications pass through one mutex-guarded gate, opened at the end of the frame's constructor
 * and shut when the window closes. Painting reads the bars and the status text from the controller
 * each time. A close that starts the client has two steps: the window stays for half a second,
 * then the timer launches the program.
 */
#include "updater/upd_frame.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>

#include "common/debug.h"
#include "room_config.h"
#include "scene/frames.h"
#include "updater/install_lock.h"
#include "updater/self_update.h"
#include "updater/upd_background.xpm"

namespace upd {

namespace {

const wxColour bar_colour(3, 90, 150);
const wxColour text_colour(250, 250, 250);
const wxColour title_colour(232, 204, 120);
const wxPoint status_pos(30, 120);

}  // namespace

const wxRect CUpdFrame::file_bar_rect(24, 142, 273, 20);
const wxRect CUpdFrame::total_bar_rect(24, 178, 273, 20);
const wxRect CUpdFrame::cancel_rect(230, 215, 80, 20);

bool upd_dialogs::confirm(const wxString& text, const wxString& caption, upd_question kind)
{
  long style = (kind == upd_question::yes_no ? wxYES_NO : wxOK | wxCANCEL) | wxICON_QUESTION;
  int answer = wxMessageBox(text, caption, style, nullptr);
  // The button set decides which of the two means agreement; Cancel and No both give false.
  return answer == wxOK || answer == wxYES;
}

void upd_dialogs::message(const wxString& text, const wxString& caption)
{
  wxMessageBox(text, caption, wxOK | wxICON_ERROR, nullptr);
}

void upd_event_gate::set_target(wxEvtHandler* target)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_target = target;
}

void upd_event_gate::post(const wxPokerEvent& event)
{
  // The lock is held while queueing, so once set_target(nullptr) has returned, no post can still
  // be using the old window. The queue takes ownership of the clone.
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_target) wxQueueEvent(m_target, event.Clone());
}

upd_event_gate& frame_event_gate()
{
  // A local static outlives the frame, so a post made after the window is gone meets a null
  // target, not a destroyed object.
  static upd_event_gate gate;
  return gate;
}

wxFont get_font(int pixel_size, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underline,
                const wxString& face, bool antialiased)
{
  // Antialiasing comes from fontconfig; only the antialiased form is used.
  MV_DEBUG_ASSERT(antialiased);
  (void)antialiased;
  wxFontInfo info(wxSize(0, pixel_size));
  info.Family(family).Style(style).Weight(int(weight)).Underlined(underline).FaceName(face);
  return wxFont(info);
}

void draw_bevel_box(wxDC& dc, const wxRect& r, const wxColour& colour, int lighter, int darker)
{
  if (r.width <= 0 || r.height <= 0) return;
  ::draw_bevel_box(dc, r, colour, lighter, darker);
}

// A double click arrives in place of the second press, so it is handled as a press too. Leaving
// the window goes through OnMotion, which drops the button's highlight.
wxBEGIN_EVENT_TABLE(CUpdFrame, wxFrame)
  EVT_CLOSE(CUpdFrame::OnClose)
  wx__DECLARE_EVT0(wxEVT_UPD, wxEVENT_HANDLER_CAST(void (wxEvtHandler::*)(wxPokerEvent&), CUpdFrame::OnThreadEvent))
  EVT_PAINT(CUpdFrame::OnPaint)
  EVT_LEFT_UP(CUpdFrame::OnLeftUp)
  EVT_LEFT_DOWN(CUpdFrame::OnLeftDown)
  EVT_MOTION(CUpdFrame::OnMotion)
  EVT_LEFT_DCLICK(CUpdFrame::OnLeftDown)
  EVT_LEAVE_WINDOW(CUpdFrame::OnMotion)
wxEND_EVENT_TABLE()

CUpdFrame::CUpdFrame(const wxString& title, upd_dialogs& dialogs, std::string own_name, std::string root,
                     std::string list_path)
    : m_dialogs(dialogs), m_ctrl(*this, std::move(own_name), std::move(root), std::move(list_path))
{
  wxImage picture(upd_background_xpm);
  // The room's name on the picture, so one picture serves every room.
  wxBitmap bitmap(picture);
  {
    wxMemoryDC dc(bitmap);
    dc.SetFont(get_font(22, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial", true));
    dc.SetTextForeground(title_colour);
    const wxString name = wxString::FromUTF8(room::display_name);
    const wxSize extent = dc.GetTextExtent(name);
    dc.DrawText(name, (picture.GetWidth() - extent.x) / 2, 22);
    dc.SelectObject(wxNullBitmap);
  }
  m_background = bitmap;
  // The base window is created only now because its size comes from the decoded picture.
  Create(nullptr, wxID_ANY, title, wxDefaultPosition, picture.GetSize(),
         wxBORDER_NONE | wxCLIP_CHILDREN, "frame");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Centre();
  // A notification posted before this line is dropped.
  frame_event_gate().set_target(this);
}

CUpdFrame::~CUpdFrame()
{
  // The status must be copied out here, since m_ctrl is destroyed with the frame.
  if (m_exit_status) *m_exit_status = m_ctrl.exit_status();
  frame_event_gate().set_target(nullptr);
  m_launch_timer.Stop();
}

void CUpdFrame::render(wxDC& dc, const wxRect& area)
{
  dc.SetClippingRegion(area);
  dc.DrawBitmap(m_background, 0, 0);
  // Only the filled part is drawn: 50 percent of 273 pixels gives 136. At 0 percent the width is 0
  // and nothing is drawn.
  upd::draw_bevel_box(dc, wxRect(file_bar_rect.x, file_bar_rect.y, m_ctrl.file_bar() * file_bar_rect.width / 100,
                            file_bar_rect.height),
                 bar_colour, 15, 15);
  upd::draw_bevel_box(dc, wxRect(total_bar_rect.x, total_bar_rect.y, m_ctrl.total_bar() * total_bar_rect.width / 100,
                            total_bar_rect.height),
                 bar_colour, 15, 15);
  dc.SetFont(get_font(13, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT, false, "Arial", true));
  dc.SetTextForeground(text_colour);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(m_ctrl.status_text(), status_pos);

  const wxString caption = _("Cancel");
  const wxSize extent = dc.GetTextExtent(caption);
  int tx = cancel_rect.x + cancel_rect.width / 2 - extent.x / 2;
  int ty = cancel_rect.y + cancel_rect.height / 2 - extent.y / 2;
  // A pressed button loses its bevel and its caption moves one pixel right and down.
  if (m_cancel_pressed) {
    upd::draw_bevel_box(dc, cancel_rect, bar_colour, 0, 0);
    ++tx;
    ++ty;
  } else if (m_cancel_hover) {
    upd::draw_bevel_box(dc, cancel_rect, colour_lighter(bar_colour, 10), 15, 15);
  } else {
    upd::draw_bevel_box(dc, cancel_rect, bar_colour, 15, 15);
  }
  dc.DrawText(caption, tx, ty);
  dc.DestroyClippingRegion();
}

void CUpdFrame::OnPaint(wxPaintEvent&)
{
  wxBufferedPaintDC dc(this);
  render(dc, GetUpdateRegion().GetBox());
}

void CUpdFrame::OnThreadEvent(wxPokerEvent& event) { m_ctrl.on_event(event); }

void CUpdFrame::OnLeftDown(wxMouseEvent& event)
{
  if (cancel_rect.Contains(event.GetPosition())) {
    m_cancel_pressed = true;
    refresh_cancel();
  }
}

void CUpdFrame::OnLeftUp(wxMouseEvent& event)
{
  if (!cancel_rect.Contains(event.GetPosition())) return;
  m_cancel_pressed = false;
  refresh_cancel();
  // Paints the released button before on_cancel() opens its question.
  Update();
  m_ctrl.on_cancel();
}

void CUpdFrame::OnMotion(wxMouseEvent& event)
{
  if (!event.Leaving() && cancel_rect.Contains(event.GetPosition())) {
    // Movement inside a button that is already pressed or highlighted changes nothing, so it
    // causes no repaint.
    if (m_cancel_pressed || m_cancel_hover) return;
    m_cancel_hover = true;
    refresh_cancel();
    return;
  }
  if (m_cancel_pressed || m_cancel_hover) {
    // Dragging off the button clears the pressed look as well as the highlight.
    m_cancel_pressed = m_cancel_hover = false;
    refresh_cancel();
  }
}

void CUpdFrame::refresh_cancel()
{
  // Inflate() changes the rectangle in place, hence the copy. The 80 x 20 button becomes a 90 x 30
  // area.
  wxRect r = cancel_rect;
  RefreshRect(r.Inflate(5), false);
}

void CUpdFrame::OnClose(wxCloseEvent&)
{
  // The window still exists while the launch timer runs; without this guard a second close in that
  // time would call on_close() again.
  if (m_closing) return;
  m_closing = true;
  frame_event_gate().set_target(nullptr);
  if (m_ctrl.on_close()) {
    // Both bars full for a moment, then the client takes our place.
    Refresh(false);
    Update();
    m_launch_timer.StartOnce(500);
    return;
  }
  Destroy();
}

void CUpdFrame::launch_timer::Notify()
{
  // Returns only when the process was not replaced; the window then goes away and its destructor
  // reports the controller's status.
  m_frame.m_ctrl.launch();
  m_frame.Destroy();
}

void CUpdFrame::enqueue(const download_job_t& job) { enqueue_download(job); }

bool CUpdFrame::confirm(const wxString& text, const wxString& caption, upd_question kind)
{
  return m_dialogs.confirm(text, caption, kind);
}

void CUpdFrame::message(const wxString& text, const wxString& caption) { m_dialogs.message(text, caption); }

void CUpdFrame::repaint(upd_area area)
{
  switch (area) {
    case upd_area::whole:
      // The whole window is painted at once, so a new status line shows even while the handler
      // goes on working. The bars are only marked and wait for the next paint event, which merges
      // frequent progress steps.
      Refresh(false);
      Update();
      break;
    case upd_area::file_bar:
      RefreshRect(file_bar_rect, false);
      break;
    case upd_area::total_bar:
      RefreshRect(total_bar_rect, false);
      break;
  }
}

void CUpdFrame::close_window()
{
  // From the event loop: the caller may still be inside a handler.
  CallAfter([this] { Close(); });
}

void CUpdFrame::exec(int fd, const std::string& path, const std::vector<std::string>& argv, bool hand_on_lock)
{
  // No thread and no transfer may outlive the process image.
  connect_close();
  exec_program(fd, path, argv, hand_on_lock ? install_lock_fd() : -1);
}

}  // namespace upd
