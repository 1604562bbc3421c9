// The first table window of a process pays for what every later one finds
// ready: the table's skin pictures decoded into the process's caches, its
// fonts loaded and their common glyphs shaped by the toolkit. The warm-up
// does that work ahead, a few milliseconds at a time on turns of the main
// loop, while the lobby waits for the player: the first table then opens
// as fast as the next. What it loads is what a table window keeps in the
// same caches; besides, it makes the memory of a table's picture ahead
// (some 3 MB at 800 x 560, see scene/spare_pixels.h), which the first
// table takes. GUI thread only.
#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <vector>

class CQuietTimer;

class CTableWarmUp {
public:
  CTableWarmUp();
  ~CTableWarmUp();
  CTableWarmUp(const CTableWarmUp&) = delete;
  CTableWarmUp& operator=(const CTableWarmUp&) = delete;

  // Runs every piece from the first, `delay_ms` from now (a run under way
  // starts again: after a language change its texts and plates are others).
  void start(int delay_ms);
  // Drops the pieces not run yet.
  void stop();
  bool running() const;
  // Pieces run since the last start, and how many there are.
  size_t pieces_run() const { return m_next; }
  size_t pieces() const { return m_pieces.size(); }
  // Slices the last run took (each at most about kSliceUs of work), and the
  // longest of them in microseconds.
  int slices() const { return m_slices; }
  int64_t longest_slice_us() const { return m_longest_slice_us; }
  // Called once a run has run its last piece.
  void on_done(std::function<void()> done) { m_done = std::move(done); }

  static constexpr int64_t kSliceUs = 3000;

private:
  void run_slice();

  std::vector<std::function<void()>> m_pieces;
  size_t m_next = 0;
  int m_slices = 0;
  int64_t m_longest_slice_us = 0;
  std::function<void()> m_done;
  wxSize m_backdrop;  // the table backdrops' size, once read
  std::unique_ptr<CQuietTimer> m_timer;
};
