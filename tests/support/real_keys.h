// Keys typed the way a player types them: the pointer rests on the control
// (without a window manager the keyboard focus follows it), the control has
// the focus, and the X server delivers the key presses, which run through
// the window's whole key handling (pre-translation, validators, the
// control's own keys).
#pragma once

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "scene/scene_bitmap.h"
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

// Where a player clicks `control`: its middle. A picture button takes
// clicks only on the opaque part of its picture (a check box or a radio
// button on its box, not its label): the middle of the first opaque run
// along its middle row when its middle is see-through.
inline wxPoint click_point(wxWindow* control)
{
  const wxRect r = control->GetScreenRect();
  wxPoint at(r.width / 2, r.height / 2);
  if (auto* button = dynamic_cast<CImageButton*>(control); button && button->frame(0)) {
    const CMyBitmap& mask = button->frame(0)->mask();
    const int y = std::min(r.height, button->frame(0)->height()) / 2;
    const auto clear = [&](int x) { return mask.image().GetRed(x, y) == 255; };
    if (mask.is_ok() && y < mask.height() && at.x < mask.width() && clear(at.x)) {
      int from = 0;
      while (from < mask.width() && clear(from)) ++from;
      int to = from;
      while (to < mask.width() && !clear(to)) ++to;
      if (from < to) at.x = (from + to) / 2;
    }
  }
  return r.GetPosition() + at;
}

// A left click on `control` as a player clicks: the pointer there first
// (see click_point), then the press and the release, which the display
// delivers. The click's effect arrives through the event loop: wait for it.
inline void click_on(wxWindow* control)
{
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->IsShownOnScreen());
  const wxPoint at = click_point(control);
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
// clicks never make a double click. With `replace`, Ctrl+A first selects
// what the field holds, and the keys type over it (Backspace clears it
// when `text` is empty).
inline void click_and_type(CMyTextCtrl* field, const char* text, int spot = 0, bool replace = false)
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
  // A window manager gives the clicked window the keyboard; without one, a
  // window that took it before (a raised one) keeps it.
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(field)); top && !top->IsActive()) {
    top->Raise();
    ASSERT_TRUE(pump_while_not([&] { return top->IsActive(); }, 10000)) << "the window did not get the keyboard";
  }
  wxString before = field->get_value();
  if (replace && !before.empty()) {
    sim.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(pump_while_not([&] { return field->edit().has_selection(); }, 10000))
        << "Ctrl+A did not select " << before;
    if (!*text) sim.Char(WXK_BACK);
    before.clear();
  }
  if (*text) sim.Text(text);
  ASSERT_TRUE(pump_while_not([&] { return field->get_value() == before + text; }, 10000)) << field->get_value();
}

// Types `text` over whatever `field` holds, as a player does (see
// click_and_type).
inline void click_and_replace(CMyTextCtrl* field, const char* text, int spot = 0)
{
  click_and_type(field, text, spot, true);
}
