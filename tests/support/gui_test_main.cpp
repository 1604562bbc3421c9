// main() of the window test binaries: starts an X server of its own (Xvfb),
// so that window tests can run side by side without taking each other's
// focus or pointer, then the toolkit on it with the test application, and
// runs the tests on the GUI thread. With MORVASK_TEST_DISPLAY=1 the tests
// use $DISPLAY instead (to watch them). Without Xvfb the tests fall back to
// $DISPLAY; with neither, every test is skipped with the reason.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gui_app.h"

namespace {

// A private X server for this process, ended with it.
class own_display {
public:
  ~own_display() { stop(); }

  // Starts Xvfb and points DISPLAY at it; false (with the reason in `why`)
  // when it cannot be started.
  bool start(std::string& why)
  {
    int fds[2];
    if (::pipe(fds) != 0) {
      why = "cannot create a pipe";
      return false;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
      why = "cannot fork";
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
    }
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the tests
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts connections; the pipe
    // closes without one when it could not start.
    std::string number;
    char c;
    ssize_t n;
    while ((n = ::read(fds[0], &c, 1)) != 0) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      why = "Xvfb could not be started";
      stop();
      return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 0);
    ::setenv("GDK_SCALE", "1", 0);
    ::setenv("NO_AT_BRIDGE", "1", 0);
    return true;
  }

  void stop()
  {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
};

// Skips every test with one stated reason.
class no_display_environment : public ::testing::Environment {
public:
  explicit no_display_environment(std::string why) : why_(std::move(why)) {}
  void SetUp() override { GTEST_SKIP() << "window tests skipped: " << why_; }

private:
  std::string why_;
};

bool has_display()
{
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

bool wants_given_display()
{
  const char* v = std::getenv("MORVASK_TEST_DISPLAY");
  return v && *v && std::string(v) != "0";
}

}  // namespace

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // discovery needs no display
  std::signal(SIGPIPE, SIG_IGN);

  own_display xvfb;
  if (!(wants_given_display() && has_display())) {
    std::string why;
    if (!xvfb.start(why) && !has_display()) {
      std::fprintf(stderr, "no display, and %s: skipping the window tests\n", why.c_str());
      ::testing::AddGlobalTestEnvironment(new no_display_environment("no display, and " + why));
      return RUN_ALL_TESTS();
    }
  }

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
