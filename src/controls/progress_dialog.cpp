/*
 * Builds the window's controls once in the constructor, then lives on two events: a timer tick
 * that advances the bar and the Cancel button, which is passed on to the parent. The bar measures
 * no real progress.
 */
#include "controls/progress_dialog.h"

#include "controls/image_button.h"

#include <wx/intl.h>

CDlgProgress::CDlgProgress(CMyBase* owner, cause_t cause) : CMyStaticFrame(cause), m_timer(this, ID_PROGRESS_TIMER)
{
  Create(owner, wxID_ANY, _("Connecting"), wxDefaultPosition, wxSize(250, 100));
  m_gauge = new CMyGauge;
  m_gauge->Create(this, wxID_ANY, wxPoint(10, 10), wxSize(200, 20));
  m_gauge->set_range(100);
  m_gauge->Centre(wxBOTH);
  // The group frame is derived from the centred bar, 4 pixels out on each side: a 200 by 20 bar
  // gets a 208 by 28 frame.
  const wxRect bar = m_gauge->GetRect();
  m_group.Create(this, wxID_ANY, wxPoint(bar.x - 4, bar.y - 4), wxSize(bar.width + 8, bar.height + 8), wxString(),
                 0, "staticGroup");
  m_group.Show(true);
  m_cancel = new CImageButton;
  m_cancel->Create(this, ID_PROGRESS_CANCEL, wxDefaultPosition, wxSize(80, 24), _("Cancel"));
  m_cancel->Centre(wxBOTH);
  const wxPoint c = m_cancel->GetPosition();
  move_control(m_cancel, c.x, c.y + 30, true);
  m_cancel->load_skin("default", BUTTON_PUSH);
  m_text.Create(this, wxID_ANY, _("Connecting..."), wxPoint(20, 15), wxSize(100, 20), ST_ALIGN_RIGHT, "static");
  m_text.Show(true);
  wxWindow* ow = owner ? owner->get_window() : nullptr;
  auto* tlw = dynamic_cast<wxTopLevelWindow*>(ow);
  // With no owner window, or a minimised one, there is no useful place to centre on, so the screen
  // is used.
  if (!ow || (tlw && tlw->IsIconized()))
    CentreOnScreen(wxBOTH);
  else
    CentreOnParent(wxBOTH);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { step(); }, ID_PROGRESS_TIMER);
  Bind(wxEVT_BUTTON, &CDlgProgress::on_cancel, this, ID_PROGRESS_CANCEL);
  m_timer.Start(100);
}

CDlgProgress::~CDlgProgress() { m_timer.Stop(); }

void CDlgProgress::step()
{
  // Runs 0 to 99 and wraps to 0; at 100 ms a tick one loop takes about ten seconds.
  m_counter = (m_counter + 1) % 100;
  if (m_gauge) m_gauge->set_value(m_counter);
}

void CDlgProgress::on_cancel(wxCommandEvent&)
{
  // Closing is the parent's answer to 107, not ours.
  if (wxWindow* parent = GetParent()) {
    auto* e = new wxCommandEvent(wxEVT_BUTTON, ID_PROGRESS_QUIT);
    e->SetEventObject(this);
    // Queued rather than processed here, so the parent acts after this handler has returned. The
    // queue takes ownership of the event.
    wxQueueEvent(parent->GetEventHandler(), e);
  }
}
