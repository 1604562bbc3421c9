// A one-shot timer that runs one function and nothing more.
#pragma once

#include <functional>

// The toolkit's own timer (wxTimer) also wakes the toolkit's idle handling
// after every tick: one more pass of the main loop, which sends idle events
// to every window. A timer that fires every second in an idle lobby (the
// jackpot's countdown) pays that every second for nothing. This one runs
// its function straight from the main loop (GLib's, under the toolkit's
// GTK port); events the function queues still wake the idle handling as
// they always do. GUI thread only.
class CQuietTimer {
public:
  explicit CQuietTimer(std::function<void()> fire);
  ~CQuietTimer();
  CQuietTimer(const CQuietTimer&) = delete;
  CQuietTimer& operator=(const CQuietTimer&) = delete;

  // Fires once, `ms` milliseconds from now (at least 1); a running timer is
  // started afresh.
  void start_once(int ms);
  // Fires on the main loop's next turn, after the input that waits (the
  // toolkit's CallAfter would run it before that input, straight after
  // the event being handled).
  void start_soon();
  void stop();
  bool running() const;

private:
  void start(int ms);
  static int on_timeout(void* self);

  std::function<void()> m_fire;
  unsigned m_source = 0;  // the GLib source while running, 0 otherwise
};
