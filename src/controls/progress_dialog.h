// The "Connecting..." window: a borderless skinned frame with a looping
// progress bar in a group frame, a short text and a Cancel button that
// asks the parent (the lobby) to end the client with command 107.
// GUI thread only.
#pragma once

#include "controls/static_frame.h"
#include "controls/static_text.h"

#include <wx/timer.h>

class CImageButton;

constexpr int ID_PROGRESS_TIMER = 2;
constexpr int ID_PROGRESS_CANCEL = 5101;
constexpr int ID_PROGRESS_QUIT = 107;  // the command the parent receives

class CDlgProgress : public CMyStaticFrame {
public:
  // Built hidden and placed; the caller shows it (modeless).
  CDlgProgress(CMyBase* owner, cause_t cause);
  ~CDlgProgress() override;

  // One step of the timer.
  void step();
  int counter() const { return m_counter; }
  CMyGauge* gauge() const { return m_gauge; }
  CImageButton* cancel_button() const { return m_cancel; }
  const CMyStaticGroup& group() const { return m_group; }
  const CMyStaticText& text() const { return m_text; }

private:
  void on_cancel(wxCommandEvent& event);

  CMyGauge* m_gauge = nullptr;  // children of the dialog
  CMyStaticGroup m_group;
  CImageButton* m_cancel = nullptr;
  CMyStaticText m_text;
  wxTimer m_timer;
  int m_counter = 0;
};
