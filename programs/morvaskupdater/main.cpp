// morvaskupdater: brings the installation up to date and starts the client.
//
//   morvaskupdater                 normal start
//   tmp_morvaskupdater <path> update
//                                  second phase of a self-update: replaces
//                                  <path> (which must be the updater beside
//                                  it) with itself and starts it
//
// The exit status says how a run that started no client ended (upd_exit;
// the list is in CONTRIBUTING.md).
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "updater/install_lock.h"
#include "updater/upd_app.h"

namespace {

#ifdef MORVASK_UPDATER_TEST_HOOKS
// Test build: questions are answered by MORVASK_UPDATER_ANSWER ("yes", the
// default, or "no") and boxes go to standard output, so no one has to
// click; MORVASK_UPDATER_SERVERS replaces the room's update servers;
// MORVASK_UPDATER_STALL_S and MORVASK_UPDATER_STALL_BYTES (the stall rule),
// MORVASK_UPDATER_ATTEMPT_LIMIT_S, MORVASK_UPDATER_LIST_TIMEOUT_MS and
// MORVASK_UPDATER_MAX_BODY replace the download limits (so a test of a slow
// server takes seconds, and one of an oversized file needs no 256 MiB);
// MORVASK_UPDATER_ALLOW_ROOT lets it run as root (test machines do);
// MORVASK_UPDATER_HOLD_REPLACED names a FIFO that the second phase of a
// self-update opens and reads to its end between the rename of the new
// updater over the old and its start, so that a test can start another
// updater at that moment.
class test_dialogs : public upd::upd_dialogs {
public:
  bool confirm(const wxString& text, const wxString& caption, upd::upd_question) override
  {
    const char* answer = std::getenv("MORVASK_UPDATER_ANSWER");
    bool yes = !answer || std::string(answer) != "no";
    std::printf("question: %s: %s -> %s\n", caption.utf8_string().c_str(), text.utf8_string().c_str(),
                yes ? "yes" : "no");
    std::fflush(stdout);
    return yes;
  }
  void message(const wxString& text, const wxString& caption) override
  {
    std::printf("box: %s: %s\n", caption.utf8_string().c_str(), text.utf8_string().c_str());
    std::fflush(stdout);
  }
};

void adjust(upd::download_settings_t& s)
{
  if (const char* v = std::getenv("MORVASK_UPDATER_SERVERS")) s.servers = upd::split_server_list(v);
  if (const char* v = std::getenv("MORVASK_UPDATER_STALL_S")) s.stall_window_s = std::atol(v);
  if (const char* v = std::getenv("MORVASK_UPDATER_STALL_BYTES")) s.stall_bytes = std::atol(v);
  if (const char* v = std::getenv("MORVASK_UPDATER_ATTEMPT_LIMIT_S")) s.attempt_limit_s = std::atol(v);
  if (const char* v = std::getenv("MORVASK_UPDATER_LIST_TIMEOUT_MS")) s.list_timeout_ms = std::atol(v);
  if (const char* v = std::getenv("MORVASK_UPDATER_MAX_BODY")) s.max_body = std::strtoull(v, nullptr, 10);
}

void hold_when_replaced()
{
  const char* fifo = std::getenv("MORVASK_UPDATER_HOLD_REPLACED");
  if (!fifo) return;
  std::printf("replaced: holding\n");
  std::fflush(stdout);
  const int fd = ::open(fifo, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  for (;;) {
    char c;
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  ::close(fd);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
  // Before any thread: the lock a previous phase of a self-update handed on.
  upd::claim_inherited_lock();
  std::signal(SIGPIPE, SIG_IGN);
  // The toolkit's own messages go to standard error. Its default target
  // shows them in a message box, which without a display (when the
  // toolkit's start is what failed) stops the program with a trap
  // instead of the exit status below. The updater's own boxes are its
  // dialogs'.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!upd::download_global_init()) {
    std::fprintf(stderr, "cannot initialise libcurl\n");
    return upd::UPD_EXIT_CANNOT_START;
  }
  // Stays "cannot start" when the toolkit cannot even begin (no display).
  static int status = upd::UPD_EXIT_CANNOT_START;
#ifdef MORVASK_UPDATER_TEST_HOOKS
  static test_dialogs dialogs;
  auto* app = new upd::CMyApp(dialogs, status, adjust, std::getenv("MORVASK_UPDATER_ALLOW_ROOT") == nullptr);
  app->on_replaced(hold_when_replaced);
  wxApp::SetInstance(app);
#else
  static upd::upd_dialogs dialogs;
  wxApp::SetInstance(new upd::CMyApp(dialogs, status));
#endif
  wxEntry(argc, argv);
  return status;
}
