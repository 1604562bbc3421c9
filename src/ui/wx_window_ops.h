// The turn rules' window operations on a toolkit top-level window (X11).
// A table window holds one as a member, so it leaves the turn list when the
// window goes. GUI thread only.
#pragma once

#include "ui/turn_list.h"

class wxTopLevelWindow;

class CTopLevelWindowOps : public WindowOps {
public:
  // `window` must outlive this object (a member of the window does).
  explicit CTopLevelWindowOps(wxTopLevelWindow* window) : m_window(window) {}

  bool is_active() const override;
  // A hidden window is shown without activation; a minimised one is
  // restored; a shown one is raised (how far a raise may go without focus is
  // the window manager's choice).
  void show_no_activate() override;
  // The window manager's urgency hint (the task-bar entry flashes); nothing
  // while no event loop is active.
  void request_attention() override;
  // Restored, shown and raised: the normal way to the front.
  void raise() override;

  wxTopLevelWindow* window() const { return m_window; }

private:
  wxTopLevelWindow* m_window;
};
