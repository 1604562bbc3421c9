// The updater's window: a borderless 320 x 250 picture with a status line,
// two progress bars and a painted Cancel button. A thin adapter: the logic
// is CUpdController; this class paints, handles the mouse, asks questions
// and carries the download thread's notifications to the controller.
#pragma once

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>

#include "updater/download_thread.h"
#include "updater/upd_controller.h"

class wxDC;

namespace upd {

// Message boxes of the updater; tests answer them without a display.
class upd_dialogs {
public:
  virtual ~upd_dialogs() = default;
  virtual bool confirm(const wxString& text, const wxString& caption, upd_question kind);
  virtual void message(const wxString& text, const wxString& caption);
};

// Where the download thread posts: the window while it is open, nowhere
// once it closes (so late notifications are dropped, not delivered to a
// window being destroyed).
class upd_event_gate : public upd_event_sink {
public:
  void set_target(wxEvtHandler* target);
  void post(const wxPokerEvent& event) override;

private:
  std::mutex m_lock;
  wxEvtHandler* m_target = nullptr;
};
upd_event_gate& frame_event_gate();

// A font of `pixel_size` pixels (Pango takes pixel sizes directly; the
// encoding of the old Windows form means nothing here).
wxFont get_font(int pixel_size, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underline,
                const wxString& face, bool antialiased);
// A bevelled box; nothing when the rectangle is empty.
void draw_bevel_box(wxDC& dc, const wxRect& r, const wxColour& colour, int lighter, int darker);

class CUpdFrame : public wxFrame, private upd_host {
public:
  CUpdFrame(const wxString& title, upd_dialogs& dialogs, std::string own_name, std::string root = ".",
            std::string list_path = "/updates/updates.def.gz");
  ~CUpdFrame() override;

  // Queues the update list (the download thread must be running).
  void start() { m_ctrl.start(); }
  // Where the window leaves the run's exit status (an upd_exit) when it is
  // destroyed.
  void report_exit_status_to(int* status) { m_exit_status = status; }
  CUpdController& controller() { return m_ctrl; }

  // Draws the window's contents (the paint handler draws through this).
  void render(wxDC& dc, const wxRect& area);

  static const wxRect file_bar_rect, total_bar_rect, cancel_rect;

private:
  void OnClose(wxCloseEvent& event);
  void OnThreadEvent(wxPokerEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void refresh_cancel();

  // upd_host
  void enqueue(const download_job_t& job) override;
  bool confirm(const wxString& text, const wxString& caption, upd_question kind) override;
  void message(const wxString& text, const wxString& caption) override;
  void repaint(upd_area area) override;
  void close_window() override;
  void exec(int fd, const std::string& path, const std::vector<std::string>& argv, bool hand_on_lock) override;

  class launch_timer : public wxTimer {
  public:
    explicit launch_timer(CUpdFrame& frame) : m_frame(frame) {}
    void Notify() override;

  private:
    CUpdFrame& m_frame;
  };

  upd_dialogs& m_dialogs;
  CUpdController m_ctrl;
  wxBitmap m_background;
  bool m_cancel_pressed = false;
  bool m_cancel_hover = false;
  bool m_closing = false;
  int* m_exit_status = nullptr;
  launch_timer m_launch_timer{*this};

  wxDECLARE_EVENT_TABLE();
};

}  // namespace upd
