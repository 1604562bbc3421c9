// Keys typed the way a player types them: the pointer rests on the control
// (without a window manager the keyboard focus follows it), the control has
// the focus, and the X server delivers the key presses, which run through
// the window's whole key handling (pre-translation, validators, the
// control's own keys).
#pragma once

#include <algorithm>

#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "support/gui_app.h"

// Runs events for about `ms` milliseconds or until `done` holds.
template <class F>
bool pump_while_not(F done, int ms)
{
  wxStopWatch sw;
  while (!done()) {
    if (sw.Time() > ms) return false;
    pump_events();
    wxMilliSleep(5);
  }
  return true;
}

// Gives `target` the focus under the pointer; false when the display gives
// it no keyboard focus.
inline bool focus_for_typing(wxWindow* target)
{
  wxUIActionSimulator sim;
  const wxRect r = target->GetScreenRect();
  const wxPoint at(r.x + std::min(r.width / 2, 8), r.y + r.height / 2);
  sim.MouseMove(at);
  pump_while_not([&] { return wxGetMousePosition() == at; }, 2000);
  target->SetFocus();
  return pump_while_not([&] { return wxWindow::FindFocus() == target; }, 2000);
}

// Types `text` (ASCII) into the focused control, then Enter when asked.
// The keys arrive through the event loop: wait for their effect.
inline void type_keys(const char* text, bool enter)
{
  wxUIActionSimulator sim;
  if (*text) sim.Text(text);
  if (enter) sim.Char(WXK_RETURN);
  pump_events();
}
