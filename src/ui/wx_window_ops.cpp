#include "ui/wx_window_ops.h"

#include <wx/evtloop.h>
#include <wx/toplevel.h>

bool CTopLevelWindowOps::is_active() const { return m_window->IsActive(); }

void CTopLevelWindowOps::show_no_activate()
{
  if (!m_window->IsShown()) {
    m_window->ShowWithoutActivating();
    return;
  }
  if (m_window->IsIconized()) m_window->Iconize(false);
  m_window->Raise();
}

void CTopLevelWindowOps::request_attention()
{
  // The GTK port yields to the active event loop first and crashes when
  // there is none (start-up, shut-down).
  if (wxEventLoopBase::GetActive()) m_window->RequestUserAttention(wxUSER_ATTENTION_INFO);
}

void CTopLevelWindowOps::raise()
{
  if (m_window->IsIconized()) m_window->Iconize(false);
  if (!m_window->IsShown()) m_window->Show();
  m_window->Raise();
}
