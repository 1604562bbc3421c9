// The arithmetic of the skinned scroll bar without a window: thumb length
// and offset along the track, paging, drag mapping and the position rules.
// Signed and clamped throughout: a range larger than the track allows
// gives the shortest thumb, never a wrapped length.
#pragma once

class ScrollModel {
public:
  static constexpr int kMinThumb = 10;

  // Track length in pixels (client height of a vertical bar, width of a
  // horizontal one); negative counts as 0.
  void set_track(int length) { m_track = length > 0 ? length : 0; }
  int track() const { return m_track; }
  // A thumb of fixed length (the raise slider) instead of one from the range.
  void set_fixed_thumb(bool fixed, int length)
  {
    m_fixed = fixed;
    m_fixed_length = length;
  }

  int range() const { return m_range; }
  int position() const { return m_position; }
  int page() const { return m_page; }

  // Refused (false) when p is outside [0, range - 1] or already the position.
  bool set_position(int p);
  // A range below 1 counts as 1. True when the position had to move to
  // range - 1 (the caller announces it).
  bool set_range(int r);
  // Accepted below 100.
  bool set_page(int percent);
  // The position moved by delta, clamped to [0, range - 1].
  int scrolled_by(long long delta) const;
  // One page step: range x page / 100 + 1.
  int page_step() const;

  // Fixed: the skin's length; else track - 3 x (range - 1); never below 10.
  int thumb_length() const;
  // Distance of the thumb's start from the track's start.
  int thumb_offset() const;
  // The position for the pointer at m along the track, grabbed `grab`
  // pixels into the thumb.
  int drag_position(int m, int grab) const;
  // A click at m on the track beside the thumb: -page step before it,
  // +page step after it, 0 on it.
  int click_delta(int m) const;

private:
  int m_track = 0;
  bool m_fixed = false;
  int m_fixed_length = 0;
  int m_range = 1;
  int m_position = 0;
  int m_page = 15;
};
