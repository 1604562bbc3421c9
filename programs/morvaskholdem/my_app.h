// The client's application object: brings the program up in a fixed order,
// takes it down in the reverse order, and turns typed characters into
// POKER_EVT_KEY for the active window (table windows move them into chat).
#pragma once

#include <wx/app.h>

#include <pthread.h>

#include <atomic>
#include <thread>

class CDlgLobby;

class MyApp : public wxApp {
public:
  bool Initialize(int& argc, wxChar** argv) override;
  bool OnInit() override;
  int OnExit() override;
  int FilterEvent(wxEvent& event) override;

  CDlgLobby* main_frame() const { return m_main_frame; }

private:
  // What start-up has done so far, undone in reverse by abandon_start().
  enum class step_t { none, instance, crash_handler, skin, lobby, connection, services };
  bool fail_start(const char* reason);
  void abandon_start();
  void start_signal_waiter();
  void stop_signal_waiter();

  step_t m_step = step_t::none;
  CDlgLobby* m_main_frame = nullptr;
  std::thread m_signal_waiter;
  std::atomic<bool> m_stopping_waiter{false};
  bool m_ending = false;  // in OnExit: the lobby is gone (GUI thread only)
};

wxDECLARE_APP(MyApp);

// main()'s part, before the toolkit starts: the crash-notice process, the
// time zone, SIGPIPE, the HTTP library, and the signals that ask the client
// to quit (blocked here so that every thread inherits the mask).
int morvaskholdem_main(int argc, char** argv);
