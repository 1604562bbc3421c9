// main() of the window test binaries: starts the toolkit on the display of
// xvfb-run with the test application, then runs the tests on the GUI thread.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <csignal>

#include "gui_app.h"

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // discovery needs no display
  std::signal(SIGPIPE, SIG_IGN);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    return 1;
  }
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
