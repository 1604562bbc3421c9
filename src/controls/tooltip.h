// The hot-region tool tip: after the region's delay a small borderless
// pop-up below the pointer, in the system's tool-tip colours, its text
// wrapped at blanks once a line passed the maximum width. The pop-up never
// takes the keyboard focus. The window base creates and drops it through
// the factory that install_tooltip_window registers. GUI thread only.
#pragma once

#include "ui/my_base.h"

#include <wx/font.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class wxPopupWindow;

// The wrapped lines of a tool-tip text and the pop-up's size.
struct tooltip_layout_t {
  std::vector<wxString> lines;
  int line_height = 0;
  int width = 0;   // widest line + 8
  int height = 0;  // lines x line height + 8
};
// Lines break only at a blank after the line grew wider than max_width; a
// long word stays whole; blanks after the first at a break stay at the
// start of the next line; "\n" ends a line (also an empty one). `measure`
// gives a line's width and height.
tooltip_layout_t wrap_tooltip(const wxString& text, int max_width,
                              const std::function<wxSize(const wxString&)>& measure);

class CMyToolTip : public CToolTipWindow, public wxEvtHandler {
public:
  CMyToolTip(CMyBase* owner, const wxString& text, int delay_ms, int max_width);
  // Destroys the pop-up if it is still there (it may have gone with its
  // parent window already).
  ~CMyToolTip() override;

  const wxString& get_text() const { return m_text; }
  // The pop-up, once the delay has passed (null before, or when its parent
  // window died).
  wxWindow* popup() const;
  const tooltip_layout_t& layout() const { return m_layout; }
  // The delay has passed: opens the pop-up at the pointer (tests call it).
  void open();

private:
  void OnTimer(wxTimerEvent&) { open(); }
  void paint(wxPaintEvent& event);

  wxString m_text;
  wxTimer m_timer;
  wxWeakRef<wxWindow> m_parent;
  int m_delay;
  int m_max_width;
  wxFont m_font;
  tooltip_layout_t m_layout;
  wxWeakRef<wxWindow> m_popup;
};

// Lets every window base show CMyToolTip pop-ups.
void install_tooltip_window();
