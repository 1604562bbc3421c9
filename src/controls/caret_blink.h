// The blinking of a focused field's caret. Like the toolkit's own entries,
// the caret blinks for a while after the field took the focus or the player
// typed or clicked in it, then stays on: a window nobody types into does not
// wake twice a second to blink it.
#pragma once

class CCaretBlink {
public:
  // The blink period, and how many ticks it blinks for (ten seconds).
  static constexpr int kPeriodMs = 400;
  static constexpr int kBlinkTicks = 10'000 / kPeriodMs;

  // The focus came, or the player typed or clicked: the caret shows and
  // blinks again from now.
  void restart()
  {
    m_on = true;
    m_ticks = 0;
  }
  // One tick of the timer: the caret turns on or off; false once it has
  // blinked long enough, leaving it on (the timer stops then).
  bool tick()
  {
    if (++m_ticks >= kBlinkTicks) {
      m_on = true;
      return false;
    }
    m_on = !m_on;
    return true;
  }
  bool on() const { return m_on; }

private:
  bool m_on = true;
  int m_ticks = 0;
};
