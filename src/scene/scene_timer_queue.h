// When the scene's timers are due, kept apart from the toolkit so that one
// toolkit timer can drive them all. Each timer may run a little early or
// late (a quarter of its interval, at most 8 ms): steps that fall due close
// together (the news lines and the banner fading on one turn) then run on
// one wake and are painted in one frame, rather than each on a wake and a
// frame of its own. A repeating timer keeps its own cadence: its next step
// is due one interval after the step's due time, not after the wake.
// Times are microseconds of a steady clock, given by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CSceneTimerQueue {
public:
  using usec_t = std::int64_t;

  struct due_t {
    int id;
    std::uint32_t serial;  // see is_current
  };

  // Starts (or starts afresh) timer `id`, first due `ms` (at least 1) from now.
  void start(int id, int ms, bool one_shot, usec_t now);
  void stop(int id);
  bool is_running(int id) const;

  // The timers to run at `now`, earliest due first. A one-shot timer stops;
  // a repeating one is due again one interval on (or, when the wake came
  // more than an interval late, one interval from now: no burst of steps).
  std::vector<due_t> take_due(usec_t now);
  // Whether a taken timer has been neither stopped nor started afresh since
  // (a step run before it in the same wake may have done either).
  bool is_current(const due_t& due) const;

  // When the next wake should come: the latest time at which no timer is
  // yet past its tolerance. None when no timer runs.
  std::optional<usec_t> next_wake() const;

  // How early or late a timer of this interval may run.
  static usec_t tolerance(usec_t interval);

private:
  struct timer_t {
    int id = 0;
    bool running = false;
    bool one_shot = false;
    usec_t interval = 0;
    usec_t due = 0;
    std::uint32_t serial = 0;
  };
  timer_t* find(int id);
  const timer_t* find(int id) const;

  std::vector<timer_t> m_timers;  // a scene has at most a hundred
};
