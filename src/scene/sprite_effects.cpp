// Timed effects of a sprite: timed display, flashing, fades. Each runs on one
// scene timer, which holds a reference to the sprite while it runs.
#include "common/debug.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

#include <algorithm>

namespace {

// Fade phases: the timer's value.
enum { FADE_WAIT_IN = 1, FADE_IN = 2, FADE_WAIT_OUT = 3, FADE_OUT = 4 };

// The product is taken in 64 bits and held within 0..INT32_MAX: -5 seconds gives 0, and 3,000,000
// seconds (3,000,000,000 ms) gives 2147483647 instead of overflowing an int.
unsigned ms_of_seconds(int seconds)
{
  return static_cast<unsigned>(std::clamp<long long>(static_cast<long long>(seconds) * 1000, 0, INT32_MAX));
}

unsigned ms_of_delay(int ms)
{
  return ms < 0 ? 0u : static_cast<unsigned>(ms);
}

}  // namespace

// Each effect ends the one before it here, so m_timer_id stands for a single running effect; 0
// means there is nothing to kill.
void CSceneBitmap::stop_timer()
{
  if (m_timer_id && m_scene) m_scene->kill_timer(m_timer_id);
  m_timer_id = 0;
}

// The value rides on the timer and comes back in on_timer, which hands it to post_show_done when
// the time is up.
void CSceneBitmap::show_timed(int seconds, bool refresh, std::intptr_t value)
{
  stop_timer();
  if (!m_scene) return;
  m_scene->show(this, refresh);
  m_timer_mode = SBT_TIMED_SHOW;
  m_timer_id = m_scene->set_timer(ms_of_seconds(seconds), this, value, true);
}

void CSceneBitmap::show_timed_centred(int seconds, int x, int y, bool refresh, std::intptr_t value)
{
  // Half the width comes off to turn a centre into a left edge: origin 100, scaled x 50 and width
  // 40 give 130.
  m_x = std::clamp<long long>(static_cast<long long>(m_origin_x) + scale(x) - m_w / 2, INT32_MIN, INT32_MAX);
  m_y = std::clamp<long long>(static_cast<long long>(m_origin_y) + scale(y) - m_h / 2, INT32_MIN, INT32_MAX);
  show_timed(seconds, refresh, value);
}

void CSceneBitmap::show_timed_at(int seconds, int x, int y, bool refresh, std::intptr_t value)
{
  m_x = scale(x);
  m_y = scale(y);
  show_timed(seconds, refresh, value);
}

void CSceneBitmap::start_flashing()
{
  MV_DEBUG_ASSERT(m_visible);
  stop_timer();
  if (!m_scene) return;
  m_timer_mode = SBT_FLASH;
  m_step = 0;
  m_show_count = 0;
  m_timer_id = m_scene->set_timer(500, this, 0, false);
}

void CSceneBitmap::fade_out(int delay_ms, unsigned duration_ms)
{
  stop_timer();
  if (!m_scene) return;
  m_timer_mode = SBT_FADE;
  // The length of one fade tick: 600 ms gives 50 ms. From transparency 0 the fade out needs 13
  // ticks (20, 40, ... 240, 254), so it runs slightly past the duration asked for.
  m_step = static_cast<int>(std::min<unsigned>(duration_ms / 12, INT32_MAX));
  m_timer_id = m_scene->set_timer(ms_of_delay(delay_ms), this, FADE_WAIT_OUT, true);
}

void CSceneBitmap::fade_in_at(int x, int y, int delay_ms, unsigned duration_ms)
{
  stop_timer();
  if (!m_scene) return;
  // A visible sprite is erased where it stands before it moves, so no ghost
  // stays behind at the old rectangle.
  if (m_visible) hide(true);
  m_x = std::clamp<long long>(static_cast<long long>(m_origin_x) + scale(x), INT32_MIN, INT32_MAX);
  m_y = std::clamp<long long>(static_cast<long long>(m_origin_y) + scale(y), INT32_MIN, INT32_MAX);
  // Set before the show below, so that the sprite enters the scene almost invisible and stays that
  // way through the delay.
  m_transparency = 250;
  m_step = static_cast<int>(std::min<unsigned>(duration_ms / 12, INT32_MAX));
  m_scene->show(this, true);
  m_timer_mode = SBT_FADE;
  m_timer_id = m_scene->set_timer(ms_of_delay(delay_ms), this, FADE_WAIT_IN, true);
}

bool CSceneBitmap::on_timer(std::intptr_t value)
{
  if (m_refs <= 1) return false;  // only the timer holds us: end
  switch (m_timer_mode) {
  case SBT_TIMED_SHOW:
    // Returning false ends this timer, so its id is forgotten first; a later stop_timer must not
    // kill it again.
    m_timer_id = 0;
    if (m_scene) m_scene->hide(this, true);
    take_tooltip_down();
    // Queued after the hide has been composed.
    if (m_scene && m_scene->owner()) m_scene->owner()->post_show_done(static_cast<int>(value));
    return false;
  // From a visible sprite the ticks go hide, show, hide, show; the second show sets m_step to 3,
  // three ticks then pass idle, and the next one hides again. That makes two blinks and a pause,
  // repeated until the timer is stopped.
  case SBT_FLASH:
    if (m_step > 0) {
      --m_step;
      return true;
    }
    if (m_visible) {
      hide(true);
    } else {
      if (m_scene) m_scene->show(this, true);
      ++m_show_count;
    }
    if (m_show_count > 1) {
      m_step = 3;
      m_show_count = 0;
    }
    return true;
  case SBT_FADE:
    return timer_fancy(value);
  default:
    return false;
  }
}

// A fade uses two timers in turn: the delay timer starts the stepping timer, whose id replaces its
// own in m_timer_id, and then ends itself by returning false.
bool CSceneBitmap::timer_fancy(std::intptr_t phase)
{
  if (!m_scene) return false;
  switch (phase) {
  case FADE_WAIT_IN:
    m_timer_id = m_scene->set_timer(static_cast<unsigned>(m_step), this, FADE_IN, false);
    return false;
  case FADE_WAIT_OUT:
    m_timer_id = m_scene->set_timer(static_cast<unsigned>(m_step), this, FADE_OUT, false);
    return false;
  case FADE_IN: {
    // At 20 or less the subtraction would reach 0 or wrap round in eight bits, so the value goes
    // straight to 0: 250, 230, ... 10, 0.
    const std::uint8_t t = m_transparency <= 20 ? 0 : static_cast<std::uint8_t>(m_transparency - 20);
    set_transparency(t, true);
    if (t != 0) return true;
    m_timer_id = 0;
    return false;
  }
  case FADE_OUT: {
    // 254 is the end value: 233 still gives 253 and one more tick, while 234 and above finish here
    // and the sprite is hidden.
    const std::uint8_t t = m_transparency < 234 ? static_cast<std::uint8_t>(m_transparency + 20) : 254;
    set_transparency(t, true);
    if (t < 254) return true;
    m_timer_id = 0;
    hide(true);
    return false;
  }
  default:
    MV_DEBUG_ASSERT(phase >= FADE_WAIT_IN && phase <= FADE_OUT);
    return false;
  }
}
