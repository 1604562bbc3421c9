/*
 * Integer arithmetic that ties a position in [0, range - 1] to a thumb on a pixel track, in both
 * directions. The setters keep the position inside the range, and thumb_length feeds the offset,
 * drag and click calculations, so they agree about the thumb. scrolled_by and click_delta are
 * const: they compute a result and leave the position to set_position.
 */
#include "controls/scroll_model.h"

#include <algorithm>

bool ScrollModel::set_position(int p)
{
  if (p < 0 || p >= m_range || p == m_position) return false;
  m_position = p;
  return true;
}

bool ScrollModel::set_range(int r)
{
  m_range = std::max(r, 1);
  if (m_position >= m_range) {
    m_position = m_range - 1;
    return true;
  }
  return false;
}

bool ScrollModel::set_page(int percent)
{
  if (percent < 0 || percent >= 100) return false;
  m_page = percent;
  return true;
}

int ScrollModel::scrolled_by(long long delta) const
{
  return int(std::clamp<long long>(m_position + delta, 0, m_range - 1));
}

int ScrollModel::page_step() const { return int((long long)m_range * m_page / 100 + 1); }

int ScrollModel::thumb_length() const
{
  long long t = m_fixed ? m_fixed_length : (long long)m_track - 3LL * (m_range - 1);
  if (t < kMinThumb) t = kMinThumb;
  return int(std::min<long long>(t, 1 << 24));
}

int ScrollModel::thumb_offset() const
{
  if (m_range <= 1) return 0;
  const long long free = (long long)m_track - thumb_length();
  if (free <= 0) return 0;
  // Track 100 and range 11 give a thumb of 70 and 30 free pixels; position 5 then starts at 30 * 5
  // / 10 = 15.
  return int(free * m_position / (m_range - 1));
}

int ScrollModel::drag_position(int m, int grab) const
{
  const long long free = (long long)m_track - thumb_length();
  if (free <= 0 || m_range <= 1) return 0;
  const long long at = std::clamp<long long>((long long)m - grab, 0, free);
  return int(at * (m_range - 1) / free);
}

int ScrollModel::click_delta(int m) const
{
  const int start = thumb_offset();
  const int end = start + thumb_length();
  if (m < start) return -page_step();
  if (m > end) return page_step();
  return 0;
}
