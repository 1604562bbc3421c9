// Texts of the tournament window's information panel: durations, dates with
// the time from now or since, the state, time and detail lines, and which
// lines a new record makes the panel redraw. GUI thread only (translated
// texts follow the current language).
#pragma once

#include "tourney/tourney_info.h"

#include <wx/string.h>

#include <array>
#include <cstdint>

// A number of minutes as a short duration from now in the user-interface
// language, worded and ordered by the catalog: "in 1 d 2 h 3 m", "peste
// 5 min", "1 ó 30 p múlva", "след 5 мин"; "within 1 minute" for anything
// below one minute (also negative values).
wxString format_duration(int minutes);

// The local date of `t` (Central European time: the process's TZ) as
// "%a %b %d %I:%M%p %Y OST", then the time |r| seconds from now (or since,
// with `past`) in words of the user-interface language, in parentheses:
// "Sun Dec 13 09:30PM 2026 OST (in 1 hour 5 minutes)". Day and month names
// are in the user-interface language ("So Dez 13 ..."). Seconds round the
// minutes up.
wxString format_time_relative(int32_t t, int32_t r, bool past);

// Who looks at the tourney, as the lobby knows it.
struct tourney_viewer_t {
  bool logged_in = false;
  int32_t user_id = 0;
  uint64_t session_id = 0;
};

// First group: the name line (plain text of the name, bold, with the
// satellite link) and the info line (limit, game, buy-in, added money or
// guarantee, and for a logged-in player the MORE INFO link to the back-end
// page). The MORE INFO link is left out unless `backend_url` is https.
wxString name_line_text(const tourney_info_t& info);
wxString info_line_text(const tourney_info_t& info, int64_t special_total, const tourney_viewer_t& viewer,
                        const wxString& backend_url, uint64_t tourney_id);
// The state line (drawn bold).
wxString state_line_text(const tourney_info_t& info);
// The first line of the second group.
wxString time_line_text(const tourney_info_t& info);

inline constexpr int kDetailLines = 5;
// The detail lines of the current state; a line the state does not use is
// empty and has `used` false. `server_time` is the server clock (seconds
// since 1970), for the time since the finish.
struct detail_lines_t {
  std::array<wxString, kDetailLines> text;
  std::array<bool, kDetailLines> used{};
};
detail_lines_t detail_lines(const tourney_info_t& info, int32_t server_time);

// Which lines of the panel to make anew, given the record now (`info`) and
// as last drawn (`shown`), and which line pictures exist.
struct info_panel_state_t {
  bool have_name = false;  // the name and info lines exist
  bool have_state = false;
  bool have_time = false;
  std::array<bool, kDetailLines> have_detail{};
  bool rusers_done = false;
  bool rusers_done_shown = false;
};
struct info_redraw_t {
  bool name_and_info = false;
  bool state = false;  // also sets the main button (state-line rule)
  bool time = false;
  std::array<bool, kDetailLines> detail{};
};
info_redraw_t plan_info_redraw(const tourney_info_t& info, const tourney_info_t& shown,
                               const info_panel_state_t& panel);
