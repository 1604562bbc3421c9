// The banners a tournament table shows in its centre: the level change
// or the tournament's end, the break (with the rebuy countdown), the wait
// for the other tables while hand-by-hand play is on, and the short notice
// that hand-by-hand play starts or ends. The model keeps their texts and
// whether they show; the window draws each one again when told.
#pragma once

#include <wx/string.h>

#include <cstdint>

enum class banner_id : int32_t {
  centre = 0,        // "Limits going up" or the tournament's end
  break_time = 1,    // the break, with the rebuy countdown
  hand_by_hand = 2,  // waiting for other tables during hand-by-hand play
  notice = 3,        // hand-by-hand play starts or ends (3 seconds)
};

enum class banner_show : int32_t {
  hidden,  // built but not shown (or no text at all)
  shown,   // shown until it is rebuilt or released
  timed,   // shown for `seconds`, then hidden by the scene
};

struct table_banner_t {
  wxString text;  // mark-up; empty: no banner
  banner_show show = banner_show::hidden;
  int seconds = 0;  // timed banners
};

struct table_banners_t {
  table_banner_t centre, break_time, hand_by_hand, notice;
  bool centre_pending = false;      // a level change waits for the next hand
  bool break_flag = false;          // the break banner is (to be) shown
  bool waiting_first_hand = false;  // also between hands during hand-by-hand play
  int32_t break_minutes_shown = 0;  // the minutes the break banner was last built with
  bool countdown = false;           // the rebuy countdown runs (once a second)
  bool hand_running = false;        // between a hand's start and its end

  table_banner_t& get(banner_id id)
  {
    switch (id) {
      case banner_id::centre: return centre;
      case banner_id::break_time: return break_time;
      case banner_id::hand_by_hand: return hand_by_hand;
      case banner_id::notice: break;
    }
    return notice;
  }
  const table_banner_t& get(banner_id id) const { return const_cast<table_banners_t*>(this)->get(id); }
};
