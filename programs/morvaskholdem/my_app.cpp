#include "my_app.h"

#include "account/notice_texts.h"
#include "account/s3d_page.h"
#include "app/crash_handler.h"
#include "app/badwords.h"
#include "app/deferred_writes.h"
#include "app/language.h"
#include "app/local_time.h"
#include "app/save_failure.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/single_instance.h"
#include "common/atomic_file.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/msg_box.h"
#include "controls/tooltip.h"
#include "hands/hand_texts.h"
#include "lobby_window.h"
#include "net/connect_thread.h"
#include "net/events.h"
#include "net/http_thread.h"
#include "net/main_frame.h"
#include "net/timer_thread.h"
#include "table/player_notes.h"
#include "tourney_link.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/skin_images.h"
#include "ui/picture_preload.h"
#include "ui/skin_rep.h"
#include "ui/text_fit.h"
#include "ui/typed_keys.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/window.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

// Signals that ask the client to quit (like closing the lobby window, or
// answering the box of its end); the waiter thread takes them with sigwait.
// SIGUSR2 only wakes it at exit.
sigset_t quit_signals()
{
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGUSR2);
  return set;
}

// Set by main() when it turned the toolkit's OpenGL probe off, so that
// MyApp::Initialize takes the setting away again.
bool gl_probe_disabled = false;

// GTK opens OpenGL when it opens the display, only to choose the visuals a
// GL context would need: it loads the GL driver (with software rendering
// that is LLVM) for about a fifth of the start-up's CPU and half the
// resident memory. The client draws no OpenGL. A GDK_GL the user set is
// left alone.
void disable_gl_probe()
{
  if (std::getenv("GDK_GL")) return;
  setenv("GDK_GL", "disable", 1);
  gl_probe_disabled = true;
}

// The lock file that keeps a second client from starting could not be
// made (an unwritable cache folder): the client runs without it, as a
// player would rather play than be kept out by a folder, and says why. The
// box is a notice, as the room's are: the login dialog that comes after it
// neither hides it from the keyboard nor waits for it.
void tell_start_without_lock(CDlgLobby* lobby, int error)
{
  const wxString text =
      wxString::Format(_("The program could not create its lock file %s: %s.\n"
                         "It runs without it, so a second copy of the program could be started beside this one."),
                       escape_markup(wxString::FromUTF8(single_instance_lock_path())), save_failure_cause(error));
  debug_print("lobby: told: %s\n", static_cast<const char*>(text.BeforeFirst('\n').utf8_str()));
  show_message_box(lobby, text, _("Warning"), MB_ICON_WARN, cause_t::room);
}

}  // namespace

int morvaskholdem_main(int argc, char** argv)
{
  if (const char* notice = crash_notice_from_args(argc, argv)) {
    // The crash handler's own process: show the notice and nothing else.
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    show_crash_notice(notice, crash_caption_from_args(argc, argv));
    return 0;
  }
  set_central_european_time();
  std::signal(SIGPIPE, SIG_IGN);
  const sigset_t quit = quit_signals();
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);
  disable_gl_probe();  // before any thread, like the time zone
  return wxEntry(argc, argv);
}

bool MyApp::Initialize(int& argc, wxChar** argv)
{
  const bool ok = wxApp::Initialize(argc, argv);  // opens the display
  // The display is open: the setting has done its work, and programs the
  // client starts (the web browser) must not inherit it.
  if (gl_probe_disabled) unsetenv("GDK_GL");
  gl_probe_disabled = false;
  return ok;
}

bool MyApp::fail_start(const char* reason)
{
  std::fprintf(stderr, "morvaskholdem: %s\n", reason);
  abandon_start();
  return false;
}

void MyApp::abandon_start()
{
  // Reverse order of OnInit; every step only undoes what was done.
  if (m_step >= step_t::services) {
    http_close();
    stop_timer_thread();
  }
  if (m_step >= step_t::connection) connect_close();
  if (m_step >= step_t::lobby) {
    install_tourney_link(nullptr);
    main_frame_close();
    delete m_main_frame;
    m_main_frame = nullptr;
  }
  if (m_step >= step_t::skin) skin_done();
  if (m_step >= step_t::crash_handler) {
    settings_defer_commits({});
    deferred_writes_stop();
    restore_crash_handler();
  }
  if (m_step >= step_t::instance) close_instance_event();
  stop_signal_waiter();
  m_step = step_t::none;
}

bool MyApp::OnInit()
{
  wxLog::SetActiveTarget(new wxLogStderr);  // never a modal log box
  // No window handles idle or update-UI events: the toolkit need not offer
  // them to every window of every open table after each event it handles.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  // 1. One client per user: a second one ends at once, silently. Where the
  // file system has no locks, or the lock file cannot be made, the client
  // runs without the lock (the latter told once the lobby is up).
  const instance_t instance = check_single_instance();
  if (instance == instance_t::another) return false;
  const int lock_error = instance == instance_t::no_lock_file ? errno : 0;
  if (instance == instance_t::no_locks) debug_print("single instance: no file locks here, running without the lock\n");
  if (lock_error != 0) debug_print("single instance: no lock file: %s\n", std::strerror(lock_error));
  m_step = step_t::instance;
  // 2. Crash handler (the notice process was handled in main()).
  install_crash_handler();
  m_step = step_t::crash_handler;
  // A save cut short by a kill leaves its temporary copy (the settings
  // file's holds the remembered password); nobody writes them now.
  remove_stale_temporaries(".");
  remove_note_leftovers(".");
  // Settings and notes are written on a thread of their own, a burst of
  // changes once, after the event that made them.
  deferred_writes_start();
  settings_defer_commits([](std::function<void()> commit) { wxTheApp->CallAfter(std::move(commit)); });
  start_signal_waiter();
  // 3. The skin folder of the working directory.
  const wxString gfx = wxFileName::GetCwd() + wxFileName::GetPathSeparator() + "gfx";
  if (!wxFileName::DirExists(gfx))
    return fail_start("no skin folder gfx/ in the working directory; start the client from its installation folder");
  skin_set_dir(gfx);
  // 4. Image formats. The lobby's backdrop, the largest picture of the
  // start, is decoded on a worker thread meanwhile.
  wxInitAllImageHandlers();
  preload_picture(get_lobby_background_path());
  // 5. LOCAL_TEST: the back-end address and the server list read it themselves.
  if (std::getenv("LOCAL_TEST")) debug_print("LOCAL_TEST: test server and test back-end\n");
  // MORVASK_REPORT_TEXT_CUTS: every text drawn cut or out of its box is a
  // debug line (the label-fit check of the lobby reads them).
  if (std::getenv("MORVASK_REPORT_TEXT_CUTS"))
    set_text_cut_observer([](const text_cut_t& c) {
      wxString text = c.text;
      text.Replace("\n", "\\n");
      debug_print("text cut: %s (%s: %d > %d px)\n", static_cast<const char*>(text.utf8_str()), c.where, c.needed,
                  c.available);
    });
  // 6. Language: hand texts follow every switch; English when unknown.
  add_texts_changed_hook(translate_hand_texts);
  install_notice_texts();
  skin_set_language_source(current_language_index);
  if (!set_language(settings_language())) set_language("en");
  // 7. The skin repositories.
  skin_init();
  m_step = step_t::skin;
  // Hot regions of every window show their tool tips in our pop-up.
  install_tooltip_window();
  // A 3-D Secure page left by an earlier run carries a card session: remove it.
  remove_s3d_page(s3d_default_dir());
  // 8. (TZ was set in main(), before any thread.)
  // 9. The lobby window, the main frame of every record and notification.
  m_main_frame = new CDlgLobby;
  if (!m_main_frame->Create(nullptr, wxID_ANY, _("Poker Lobby"), wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_FRAME_STYLE, "frame")) {
    delete m_main_frame;
    m_main_frame = nullptr;
    return fail_start("cannot create the lobby window");
  }
  main_frame_open(m_main_frame);
  install_tourney_link(&m_main_frame->tourney_link());
  m_step = step_t::lobby;
  // 10. The game-server connection, then the bad-words list.
  if (!connect_start()) return fail_start("cannot start the game-server connection");
  m_step = step_t::connection;
  if (!badwords_load()) return fail_start("cannot load the bad-words list badwords.def");
  // 11. Timer and HTTP services; the lobby becomes the top window.
  if (!start_timer_thread()) return fail_start("cannot start the timer service");
  m_step = step_t::services;
  if (!http_start()) return fail_start("cannot start the HTTP service");
  SetTopWindow(m_main_frame);
  m_main_frame->Show();
  if (lock_error != 0) tell_start_without_lock(m_main_frame, lock_error);
  return true;
}

int MyApp::OnExit()
{
  m_ending = true;
  debug_print("closing application\n");
  stop_timer_thread();
  debug_print("http_close()\n");
  debug_print("ismain=%d\n", wxIsMainThread() ? 1 : 0);
  http_close();
  debug_print("connect_close()\n");
  connect_close();
  // The last settings changes and notes reach the disk before the end. What
  // still cannot be saved is lost: the player hears of it (while the skin
  // is there to show the box) before the program ends. A quit signal
  // answers the box (the signal waiter), as the data are lost either way.
  // The box runs a loop of its own, as nothing else runs one any more: it
  // counts as the player's, whose quit it ends, and it is the last window.
  settings_defer_commits({});
  if (const int error = deferred_writes_stop()) {
    debug_print("a save failed at the end: %s\n", std::strerror(error));
    my_message_box(nullptr, save_lost_text(error), _("Error"), MB_ICON_ERR | MB_CENTRE_SCREEN, cause_t::player);
    DeletePendingObjects();  // the box goes while the skin it drew with is there
  }
  sound_shutdown();
  skin_done();
  install_tourney_link(nullptr);
  main_frame_close();
  m_main_frame = nullptr;
  restore_crash_handler();
  close_instance_event();
  stop_signal_waiter();
  debug_print("every thread joined\n");
  m_step = step_t::none;
  return wxApp::OnExit();
}

int MyApp::FilterEvent(wxEvent& event)
{
  if (event.GetEventType() != wxEVT_CHAR) return Event_Skip;
  return offer_typed_key(event);
}

void MyApp::start_signal_waiter()
{
  m_stopping_waiter = false;
  m_signal_waiter = std::thread([this] {
    crash_thread_init();
    const sigset_t set = quit_signals();
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      if (m_stopping_waiter) return;
      if (sig == SIGUSR2) continue;
      debug_print("signal %d: quitting\n", sig);
      CallAfter([this] {
        if (m_main_frame && get_main_frame())
          m_main_frame->quit();
        else if (m_ending)
          cancel_all_modals();  // the box of the end: what it tells is lost either way
      });
    }
  });
}

void MyApp::stop_signal_waiter()
{
  if (!m_signal_waiter.joinable()) return;
  m_stopping_waiter = true;
  pthread_kill(m_signal_waiter.native_handle(), SIGUSR2);
  m_signal_waiter.join();
}
