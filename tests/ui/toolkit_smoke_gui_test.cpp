// Checks that window tests get a working display and that toolkit asserts
// are reported as test failures rather than modal boxes.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <wx/frame.h>

#include "support/gui_app.h"

TEST(ToolkitSmoke, FrameShowsOnTheDisplay)
{
  auto* frame = new wxFrame(nullptr, wxID_ANY, "smoke", wxDefaultPosition, wxSize(200, 100));
  frame->Show();
  pump_events();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_GT(frame->GetClientSize().x, 0);
  frame->Destroy();
  pump_events();
}

TEST(ToolkitSmoke, ToolkitAssertBecomesFailure)
{
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}
