// Keys typed the way a player types them: the pointer rests on the control
// (without a window manager the keyboard focus follows it), the control has
// the focus, and the X server delivers the key presses, which run through
// the window's whole key handling (pre-translation, validators, the
// control's own keys).
#pragma once

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "controls/text_ctrl.h"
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

// A left click in the middle of `control` as a player clicks: the pointer
// there first, then the press and the release, which the display delivers.
// The click's effect arrives through the event loop: wait for it.
inline void click_on(wxWindow* control)
{
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->IsShownOnScreen());
  const wxRect r = control->GetScreenRect();
  const wxPoint at(r.x + r.width / 2, r.y + r.height / 2);
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
  sim.MouseClick();
  pump_events();
}

// Types `text` into `field` as a player does: the pointer over the field
// (without a window manager the focus follows it), a click into it, then
// the keys, which the display delivers to the focused control; waits until
// the field shows them. `spot` moves the click along the field, so that two
// clicks never make a double click.
inline void click_and_type(CMyTextCtrl* field, const char* text, int spot = 0)
{
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->IsShownOnScreen());
  const wxRect r = field->GetScreenRect();
  const wxPoint at(r.x + 12 + spot % std::max(1, r.width - 24), r.y + r.height / 2);
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
  sim.MouseClick();
  ASSERT_TRUE(pump_while_not([&] { return wxWindow::FindFocus() == field; }, 10000))
      << "the click did not focus the field";
  const wxString before = field->get_value();
  sim.Text(text);
  ASSERT_TRUE(pump_while_not([&] { return field->get_value() == before + text; }, 10000)) << field->get_value();
}
