// main() of the headless test binaries: the toolkit's base library and the
// image handlers are initialised (wxImage works without a display).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <csignal>

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  std::signal(SIGPIPE, SIG_IGN);
  wxInitializer init;
  if (!init.IsOk()) return 1;
  wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  return RUN_ALL_TESTS();
}
