// Counts of the skinned windows' paints: how many, how many pixels were
// copied to the screen, and the longest. The client reports them when
// MORVASK_PAINT_STATS is set (the benchmarks read them); nothing else uses
// them.
#pragma once

#include <chrono>
#include <cstdint>

struct paint_stats_t {
  int64_t paints = 0;
  int64_t pixels = 0;
  int64_t longest_us = 0;
  int64_t total_us = 0;

  static paint_stats_t& global()
  {
    static paint_stats_t stats;
    return stats;
  }
  void reset() { *this = paint_stats_t{}; }

  // One paint, from construction to destruction.
  class timer_t {
  public:
    timer_t() : m_start(std::chrono::steady_clock::now()) {}
    ~timer_t()
    {
      if (m_pixels == 0) return;
      paint_stats_t& s = global();
      const auto us =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
      ++s.paints;
      s.pixels += m_pixels;
      s.total_us += us;
      if (us > s.longest_us) s.longest_us = us;
    }
    timer_t(const timer_t&) = delete;
    timer_t& operator=(const timer_t&) = delete;
    void add_area(int64_t pixels) { m_pixels += pixels; }

  private:
    std::chrono::steady_clock::time_point m_start;
    int64_t m_pixels = 0;
  };
};
