// The toolkit side of the turn rules on real frames. Focus and stacking are
// the window manager's (there is none under Xvfb): these check that the
// operations reach the window and that a closed window leaves the turn list.
#include "ui/wx_window_ops.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <memory>

namespace {

class table_frame : public wxFrame {
public:
  table_frame() : wxFrame(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(240, 160)), ops(this) {}
  CTopLevelWindowOps ops;
};

TEST(TopLevelWindowOps, HiddenWindowIsShownAndTheTurnListForgetsClosedWindows)
{
  // The program calls these from event handlers, inside the main loop.
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  auto* first = new table_frame;
  auto* second = new table_frame;
  add_to_turn_list(&first->ops);
  show_noactivate(&first->ops, false, true);
  add_to_turn_list(&second->ops);
  show_noactivate(&second->ops, false, true);  // two waiting: attention only
  pump_events();
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());

  first->Destroy();  // the player closed it while it waited
  pump_events();
  EXPECT_EQ(turn_list_count(), 1);
  EXPECT_TRUE(in_turn_list(&second->ops));

  show_noactivate(&second->ops, false, true);  // now alone: shown
  pump_events();
  EXPECT_TRUE(second->IsShown());
  second->ops.request_attention();  // a shown window takes the hint
  show_noactivate(&second->ops, false, true);  // shown already: raised
  pump_events();
  EXPECT_TRUE(second->IsShown());

  second->Iconize(true);
  pump_events();
  show_noactivate(&second->ops, true, true);  // the player asked for it
  pump_events();
  EXPECT_TRUE(second->IsShown());
  EXPECT_FALSE(second->IsIconized());
  second->Destroy();
  pump_events();
  EXPECT_EQ(turn_list_count(), 0);
}

TEST(TopLevelWindowOps, AttentionOutsideAnEventLoopIsSkipped)
{
  table_frame frame;
  frame.ops.request_attention();
  frame.Show();
  pump_events();
  frame.ops.request_attention();
  EXPECT_TRUE(frame.IsShown());
}

}  // namespace
