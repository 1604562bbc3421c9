// A window manager on the test display for the length of one test, so that
// the windows meet what a player's desktop does to them (a frame around each
// top-level window, the keyboard given to the clicked window), next to the
// runs without one (the bare X server, where the keyboard follows the
// pointer until a program sets it).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/types.h>

enum class window_manager_t {
  none,     // the bare X server
  openbox,  // Openbox, a common light window manager (tools/install-deps)
};

// Names the runs of a test parameterised by window manager: "none",
// "openbox".
std::string window_manager_name(const ::testing::TestParamInfo<window_manager_t>& info);

// Starts the window manager on $DISPLAY and waits until it manages the
// screen; stops it at the end. Nothing for window_manager_t::none.
class scoped_window_manager {
public:
  explicit scoped_window_manager(window_manager_t kind);
  ~scoped_window_manager();
  scoped_window_manager(const scoped_window_manager&) = delete;
  scoped_window_manager& operator=(const scoped_window_manager&) = delete;

  // Whether the asked window manager runs (always true for none); the
  // reason in error() when not.
  bool ok() const { return m_ok; }
  const std::string& error() const { return m_error; }

private:
  pid_t m_pid = -1;
  bool m_ok = true;
  std::string m_error;
};

// A window manager announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK).
bool window_manager_running();

// A window test run without and with a window manager (a mix-in beside the
// test's own fixture): the test starts it before it builds its windows.
class WithWindowManager : public ::testing::WithParamInterface<window_manager_t> {
protected:
  // False (with the reason as a test failure) when it could not start.
  bool start_window_manager()
  {
    m_wm = std::make_unique<scoped_window_manager>(GetParam());
    EXPECT_TRUE(m_wm->ok()) << m_wm->error();
    return m_wm->ok();
  }
  void stop_window_manager() { m_wm.reset(); }
  bool under_window_manager() const { return GetParam() != window_manager_t::none; }

private:
  std::unique_ptr<scoped_window_manager> m_wm;
};

#define MORVASK_WINDOW_MANAGERS \
  ::testing::Values(window_manager_t::none, window_manager_t::openbox), window_manager_name
