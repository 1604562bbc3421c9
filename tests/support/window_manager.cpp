/*
 * Runs openbox as a child process for as long as a scoped_window_manager lives. The constructor
 * forks, then polls window_manager_running() until the manager has announced itself on the root
 * window, the child has ended or 30 seconds have passed. A positive m_pid tells the destructor
 * that there is a child to terminate and reap.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::string window_manager_name(const ::testing::TestParamInfo<window_manager_t>& info)
{
  return info.param == window_manager_t::openbox ? "openbox" : "none";
}

bool window_manager_running()
{
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Asks for one 32-bit item. Xlib hands such items back as longs, which is why data can be read
  // as a Window below.
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && count == 1 && data) {
    found = *reinterpret_cast<Window*>(data) != None;
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return found;
}

scoped_window_manager::scoped_window_manager(window_manager_t kind)
{
  if (kind == window_manager_t::none) return;
  m_ok = false;
  if (::access("/usr/bin/openbox", X_OK) != 0) {
    m_error = "openbox is not installed (tools/install-deps installs it)";
    return;
  }
  m_pid = ::fork();
  if (m_pid < 0) {
    m_error = "cannot fork";
    return;
  }
  if (m_pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
    // MORVASK_WM_LOG names a file for openbox's account of where it moved
    // the keyboard and why (to tell why a case failed).
    const char* log = std::getenv("MORVASK_WM_LOG");
    const int null = log ? ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644) : ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    if (log) ::execl("/usr/bin/openbox", "openbox", "--sm-disable", "--debug-focus", static_cast<char*>(nullptr));
    ::execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    if (window_manager_running()) {
      m_ok = true;
      return;
    }
    int status = 0;
    // WNOHANG keeps the poll going while the child lives. Once it is reaped its pid may be reused,
    // so m_pid is cleared and the destructor signals nothing.
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_error = "openbox ended at its start";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The child may still be running here: m_pid stays set, and the destructor ends it.
  m_error = "openbox did not take the screen";
}

scoped_window_manager::~scoped_window_manager()
{
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status;
  // A signal can interrupt the wait, so it is repeated until the child is reaped.
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
}
