// A request the player made whose reply a window waits for. When the reply
// does not come within the time, the window hears of it once (it then tells
// the player and takes input again); a reply, a lost link or the window's
// end stops the watch. GUI thread only.
#pragma once

#include <wx/timer.h>

#include <functional>

class CReplyWatch : private wxTimer {
public:
  explicit CReplyWatch(std::function<void()> on_silence) : m_on_silence(std::move(on_silence)) {}
  ~CReplyWatch() override { wxTimer::Stop(); }

  // The request went out: the wait (re)starts.
  void start() { wxTimer::StartOnce(timeout_ms()); }
  // The reply came, or none can come any more.
  void stop() { wxTimer::Stop(); }
  bool watching() const { return wxTimer::IsRunning(); }

  // How long a reply may take; 30 s unless a test shortens it.
  static int timeout_ms();
  static void set_timeout_ms(int ms);

private:
  void Notify() override
  {
    if (m_on_silence) m_on_silence();
  }

  std::function<void()> m_on_silence;
};

// The text the player reads when a request went unanswered.
wxString unanswered_request_text();
