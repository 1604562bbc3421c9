/*
 * Turns a tourney record into the translated, marked-up lines of the information panel and decides
 * which of them must be drawn again. Small helpers word counts, durations and dates, and the line
 * functions choose among them by the tourney's state. Nothing is stored between calls: the texts
 * depend on the arguments, the current language and the local time zone. detail_lines and
 * plan_info_redraw switch on the same states with the same line numbers, so a change to what a
 * line shows has to be matched by the comparison that triggers its redraw.
 */
#include "tourney/tourney_texts.h"

#include "app/language.h"
#include "common/date_text.h"
#include "tourney/prize_pool.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <ctime>

namespace {

// Saturates instead of wrapping, so a 64-bit difference can go to functions taking 32 bits:
// 3000000000 becomes 2147483647.
int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Escaping comes first, so brackets inside the text are shown and cannot end the bold span early.
wxString bold(const wxString& text) { return "[b" + escape_markup(text) + "]"; }

// A count as the catalog's plural forms take it (never negative).
unsigned plural_count(int64_t n) { return unsigned(std::clamp<int64_t>(n, 0, UINT_MAX)); }

// "20 entrants", the counted noun of the seating and running lines.
wxString entrants_text(int32_t n)
{
  // The clamped value only picks the plural form; the number printed is n itself.
  return wxString::Format(wxPLURAL("%d entrant", "%d entrants", plural_count(n)), n);
}

// "on 3 tables", where the entrants sit.
wxString on_tables_text(int32_t n)
{
  return wxString::Format(wxPLURAL("on %d table", "on %d tables", plural_count(n)), n);
}

// The level items: " Stakes 10/20", " Ante 5", " Blinds 5/10", " Bringin 2".
wxString level_items(const tourney_info_t& info, bool next)
{
  const auto number = [](int32_t v) { return number_text(v); };
  wxString out;
  if (info.limit == 3) {
    // The label of the next level already ends in a blank, while "Level 3:" does not, so the
    // stakes bring their own blank only for the current level.
    out += next ? wxString() : wxString(" ");
    out += wxString::Format(_("Stakes %1$s/%2$s"), number(next ? info.next_small_bet : info.small_bet),
                            number(next ? info.next_big_bet : info.big_bet));
  }
  int32_t ante = next ? info.next_ante : info.ante;
  // An ante needs both its flag and an amount; the blinds below go by their flag alone. The same
  // level_flags serve the current and the next level.
  if ((info.level_flags & 1) && ante != 0) out += " " + wxString::Format(_("Ante %s"), number(ante));
  if (info.level_flags & 2)
    out += " " + wxString::Format(_("Blinds %1$s/%2$s"), number(next ? info.next_sb : info.sb),
                                  number(next ? info.next_bb : info.bb));
  if (info.game == 4 || info.game == 5)
    out += " " + wxString::Format(_("Bringin %s"), number(next ? info.next_bring_in : info.bring_in));
  return out;
}

wxString seats_text(const tourney_info_t& info)
{
  // Minutes until the seats open, rounded down: a start in 3600 seconds with seats 300 seconds
  // earlier gives 55. A moment already past gives zero or less, which format_duration words as
  // "within 1 minute".
  int w = clamp32((int64_t(info.start_secs) - info.seats_secs) / 60);
  // A lead of one second or less is worded as opening at the start.
  if (info.seats_secs > 1)
    return wxString::Format(wxPLURAL("Seats will be available %1$d second before start (%2$s)",
                                     "Seats will be available %1$d seconds before start (%2$s)", info.seats_secs),
                            info.seats_secs, format_duration(w));
  return wxString::Format(_("Seats will be available at start (%1$s)"), format_duration(w));
}

wxString registered_text(const tourney_info_t& info, bool bounds)
{
  wxString out = wxString::Format(wxPLURAL("%1$d registered player", "%1$d registered players", info.registered),
                                  info.registered);
  if (bounds && info.registered != 1) {  // the lone first player reads without the bounds
    // The backslashes make these brackets plain text; bare ones would be taken as mark-up.
    out += " \\[" + wxString::Format(_("min. %d"), info.min_players);
    // A maximum of 0 means there is none to show.
    if (info.max_players != 0) out += ", " + wxString::Format(_("max. %d"), info.max_players);
    out += "\\]";
  }
  return out;
}

// ", 3 rebuys, 1 add-on" and the chips they bought.
wxString rebuy_addon_text(const tourney_info_t& info, int64_t& chips)
{
  wxString out;
  // The low 16 bits of rebuy_addon switch the rebuys on and the high bits the add-ons. The switch
  // decides, not the count, so "0 rebuys" can appear. The chips bought are added to what the
  // caller already has in chips.
  if (info.rebuy_addon & 0xffff) {
    out += ", " + wxString::Format(wxPLURAL("%d rebuy", "%d rebuys", info.rebuys), info.rebuys);
    chips += int64_t(info.rebuys) * info.rebuy_chips;
  }
  if (info.rebuy_addon >> 16) {
    out += ", " + wxString::Format(wxPLURAL("%d add-on", "%d add-ons", info.addons), info.addons);
    chips += int64_t(info.addons) * info.addon_chips;
  }
  return out;
}

}  // namespace

wxString format_duration(int minutes)
{
  if (minutes <= 0) return _("within 1 minute");
  wxString span;
  auto add = [&span](int v, const wxString& unit) {
    // Units of zero are left out: 1445 minutes is 1 day, 0 hours and 5 minutes and reads "1 d 5
    // m".
    if (v == 0) return;
    if (!span.empty()) span += " ";
    span += wxString::Format("%d %s", v, unit);
  };
  add(minutes / 1440, _("d"));
  add(minutes % 1440 / 60, _("h"));
  add(minutes % 60, _("m"));
  // TRANSLATORS: %s is a short duration ("1 d 2 h 5 m") from now.
  return wxString::Format(wxGETTEXT_IN_CONTEXT("time from now", "in %s"), span);
}

wxString format_time_relative(int32_t t, int32_t r, bool past)
{
  if (t <= 0) return wxString();  // no time known (never 1970)
  std::tm tm{};
  std::time_t when = t;
  // After a failed conversion the fields cannot be relied on, so they are zeroed before being
  // formatted.
  if (!localtime_r(&when, &tm)) tm = std::tm{};
  // TRANSLATORS: date and time of a tournament (strftime: %a/%b are the
  // short day and month names of this catalog, %-d the day without a
  // leading zero, %H:%M a 24-hour time).
  const wxString date = format_date(tm, _("%a %b %d %I:%M%p %Y OST"));

  // Widened before the sign is changed, because INT32_MIN has no positive 32-bit counterpart. The
  // sign itself is dropped; past alone chooses the wording.
  int64_t secs = r < 0 ? -int64_t(r) : int64_t(r);
  // A started minute counts in full: 3901 seconds is 1 hour and 301 seconds, which gives 5 + 1 = 6
  // minutes.
  int64_t days = secs / 86400, hours = secs % 86400 / 3600, mins = secs % 3600 / 60 + (secs % 60 != 0 ? 1 : 0);
  wxString span;
  auto add = [&span](int64_t v, const wxString& words) {
    if (v == 0) return;
    if (!span.empty()) span += " ";
    span += wxString::Format(words, int(v));
  };
  // The spans stand in "in %s" and "%s ago" (German: dative, "in 2 Tagen").
  add(days, wxGETTEXT_IN_CONTEXT_PLURAL("time span", "%d day", "%d days", unsigned(days)));
  add(hours, wxGETTEXT_IN_CONTEXT_PLURAL("time span", "%d hour", "%d hours", unsigned(hours)));
  add(mins, wxGETTEXT_IN_CONTEXT_PLURAL("time span", "%d minute", "%d minutes", unsigned(mins)));
  // Reached only when r is 0, since even one second has been rounded up to a minute.
  if (span.empty()) span = _("< 1 minute");
  const wxString phrase = past ? wxGETTEXT_IN_CONTEXT("time before now", "%s ago")
                               : wxGETTEXT_IN_CONTEXT("time from now", "in %s");
  return date + " (" + wxString::Format(phrase, span) + ")";
}

namespace {

// A bold label and its time, or nothing while the time is not known.
wxString timed_line(const wxString& label, int32_t t, int32_t r, bool past)
{
  const wxString when = format_time_relative(t, r, past);
  return when.empty() ? wxString() : "[b" + label + "]" + when;
}

}  // namespace

wxString name_line_text(const tourney_info_t& info)
{
  // Only the name's plain text is shown: its own mark-up and pictures go.
  auto item = sf_parse(record_text(info.name), [](int) { return wxImage(); });
  // The parsed text may still contain brackets, which bold escapes again.
  wxString out = bold(sf_to_text(*item));
  if (info.satellite_target != 0)
    out += wxString::Format(_(" - satellite to %s"), tourney_link(info.satellite_target, wxString()));
  return out;
}

wxString info_line_text(const tourney_info_t& info, int64_t special_total, const tourney_viewer_t& viewer,
                        const wxString& backend_url, uint64_t tourney_id)
{
  wxString out = "[b" + _("Info: ") + "]" + limit_game_text(limit_name(info.limit), game_name(info.game)) + ", ";
  // Tested before the bounty, so a tourney without buy-in and fee reads as a freeroll whatever its
  // bounty. Otherwise the bounty is part of the buy-in and is taken out of it: 1000 with a bounty
  // of 200 and a fee of 100 shows the amounts for 800, 200 and 100.
  if (info.buyin == 0 && info.fee == 0)
    out += _("Freeroll");
  else if (info.bounty != 0)
    out += wxString::Format(_("Buyin %1$s + %2$s + %3$s"),
                            bold(format_buyin_amount(info, clamp32(int64_t(info.buyin) - info.bounty), true)),
                            bold(format_buyin_amount(info, info.bounty, true)),
                            bold(format_buyin_amount(info, info.fee, true)));
  else
    out += wxString::Format(_("Buyin %1$s + %2$s"), bold(format_buyin_amount(info, info.buyin, true)),
                            bold(format_buyin_amount(info, info.fee, true)));
  // A negative added amount is a guarantee and a positive one is money added. special_total is
  // taken off either: -100000 with 20000 special leaves 80000 guaranteed. When nothing is left,
  // the part is omitted.
  if (info.added < 0 && -int64_t(info.added) - special_total > 0)
    out += wxString::Format(_(" - %s guaranteed"), bold(money_display_text(clamp32(-int64_t(info.added) - special_total), true)));
  else if (info.added > 0 && int64_t(info.added) - special_total > 0)
    out += wxString::Format(_(" - %s added"), bold(money_display_text(clamp32(int64_t(info.added) - special_total), true)));
  // The link carries the session id: only ever to the https back-end.
  if (viewer.logged_in && backend_url.Lower().StartsWith("https://")) {
    wxString url = backend_url + wxString::Format("?uid=%d&sessid=%" PRIu64 "&option=trnyinfo&trny=%" PRIu64,
                                                  viewer.user_id, viewer.session_id, tourney_id);
    out += " - " + link_code(_("MORE INFO"), url, "#ffffff", "1");
  }
  return out;
}

wxString state_line_text(const tourney_info_t& info)
{
  // Added to the running and paused lines only; phases other than 1 and 2 add nothing.
  auto phase_part = [&info]() -> wxString {
    if (info.phase == 1) return wxString::Format(" - %s ", _("rebuy time"));
    if (info.phase == 2) return wxString::Format(" - %s", _("add-on time"));
    return wxString();
  };
  switch (info.state) {
    case TSTATE_ANNOUNCED: return _("Tourney announced");
    case TSTATE_REGISTERING:
    case TSTATE_SNG_WAITING: return _("Registering");
    case TSTATE_SEATING: return _("Seating");
    case TSTATE_RUNNING: return _("Tourney running") + phase_part();
    case TSTATE_BREAK_PENDING: return _("Break starts when all hands complete");
    case TSTATE_PAUSED: return _("Tourney paused") + phase_part();
    case TSTATE_FINISHED: return _("Tourney finished");
    case TSTATE_CANCELLED: return _("Tourney cancelled");
    default: return wxString();
  }
}

wxString time_line_text(const tourney_info_t& info)
{
  switch (info.state) {
    case TSTATE_SNG_WAITING:
      // This kind starts on a number of players, not at a clock time, so the start time is not
      // consulted.
      return wxString::Format(wxPLURAL("This sit'n'go tourney starts when %d player registers",
                                       "This sit'n'go tourney starts when %d players register", info.sng_size),
                              info.sng_size);
    case TSTATE_RUNNING:
    case TSTATE_BREAK_PENDING:
    case TSTATE_PAUSED:
      // Whatever the sign of start_secs, the last argument makes this read "ago".
      return timed_line(_("Tourney started at: "), info.start_time, info.start_secs, true);
    case TSTATE_FINISHED:
      return timed_line(_("Tourney started: "), info.start_time, info.start_secs, true);
    case TSTATE_CANCELLED: return "[b" + _("Tourney cancelled") + "]";
    case TSTATE_ANNOUNCED:
    case TSTATE_REGISTERING:
    case TSTATE_SEATING:
      return timed_line(_("Tourney starts at: "), info.start_time, info.start_secs, false);
    default: return wxString();
  }
}

detail_lines_t detail_lines(const tourney_info_t& info, int32_t server_time)
{
  detail_lines_t out;
  // A line counts as used even if its text is empty, as timed_line returns for an unknown time.
  // Callers should go by used to learn which lines belong to the state.
  auto set = [&out](int i, const wxString& text) {
    out.text[size_t(i)] = text;
    out.used[size_t(i)] = true;
  };
  switch (info.state) {
    case TSTATE_ANNOUNCED:
      set(0, timed_line(_("Registering starts at: "), info.reg_time, info.reg_secs, false));
      set(2, seats_text(info));
      break;
    case TSTATE_REGISTERING:
      set(1, seats_text(info));
      set(3, registered_text(info, true));
      break;
    case TSTATE_SNG_WAITING:
      set(1, info.seats_secs > 1
                 ? wxString::Format(wxPLURAL("Seats will be available %1$d second before start",
                                             "Seats will be available %1$d seconds before start", info.seats_secs),
                                    info.seats_secs)
                 : _("Seats will be available at start"));
      set(3, registered_text(info, false));
      break;
    case TSTATE_SEATING:
      set(3, wxString::Format(_("We have %1$s %2$s"), entrants_text(info.registered), on_tables_text(info.table_count)));
      break;
    case TSTATE_RUNNING:
    case TSTATE_BREAK_PENDING:
    case TSTATE_PAUSED: {
      // break_mins has two meanings: time until the break while running, and time until play goes
      // on in the other two states.
      if (info.state == TSTATE_RUNNING)
        set(0, wxString::Format("[b" + _("Next break: %s") + "]", format_duration(info.break_mins)));
      else
        set(0, wxString::Format(_("Tourney will resume play %s"), format_duration(info.break_mins)));
      set(1, wxString::Format(_("Level %d:"), info.level) + level_items(info, false));
      set(2, "[b" + _("Next level: ") + "]" + level_items(info, true) + ", " + format_duration(info.level_mins));
      // TRANSLATORS: %1$d players still in, of %2$s ("%d entrants"), %3$s
      // where they sit ("on %d tables").
      wxString line = wxString::Format(wxPLURAL("%1$d remaining of %2$s %3$s", "%1$d remaining of %2$s %3$s",
                                                plural_count(info.remaining)),
                                       info.remaining, entrants_text(info.registered), on_tables_text(info.table_count));
      // All chips in play: starting stacks for everyone who registered, then whatever rebuys and
      // add-ons brought. 20 players with 1500 and 3 rebuys of 1500 make 34500, an average of 3450
      // for 10 remaining.
      int64_t chips = int64_t(info.start_chips) * info.registered;
      line += rebuy_addon_text(info, chips);
      // With nobody remaining the average is left out, which also avoids dividing by zero.
      if (info.remaining > 0) line += wxString::Format(_(", avg chips: %s"), number_text(chips / info.remaining));
      set(3, line);
      break;
    }
    case TSTATE_FINISHED: {
      set(0, timed_line(_("Tourney finished at: "), info.finish_time,
                        clamp32(int64_t(server_time) - info.finish_time), true));
      // Only there because rebuy_addon_text needs a sum to add to; no average is shown after the
      // finish.
      int64_t chips = 0;
      set(3, wxString::Format(wxPLURAL("We had %d entrant for this tournament", "We had %d entrants for this tournament",
                                        info.registered),
                               info.registered) + rebuy_addon_text(info, chips));
      break;
    }
    // Cancelled and unknown states use no detail lines at all.
    default: break;
  }
  return out;
}

info_redraw_t plan_info_redraw(const tourney_info_t& info, const tourney_info_t& shown,
                               const info_panel_state_t& panel)
{
  info_redraw_t out;
  // These two lines are made once and not compared with the record; to have them remade, the
  // caller must report have_name as false.
  out.name_and_info = !panel.have_name;
  // The end of the user list's loading counts as a state change because this redraw also sets the
  // main button.
  out.state = !panel.have_state || info.state != shown.state || info.phase != shown.phase ||
              panel.rusers_done != panel.rusers_done_shown;
  // The wording of the time line depends on the state, so it follows every state redraw.
  out.time = out.state || !panel.have_time || info.start_secs != shown.start_secs;

  // Only the used flags are read from this result, so the server time does not matter and 0 will
  // do.
  const detail_lines_t used = detail_lines(info, 0);
  // The old lines belong to another state, so every line the present state uses is remade without
  // comparing values.
  if (out.state) {
    out.detail = used.used;
    return out;
  }
  auto missing = [&panel](int i) { return !panel.have_detail[size_t(i)]; };
  auto& d = out.detail;
  switch (info.state) {
    case TSTATE_ANNOUNCED: d[0] = d[2] = missing(0) || missing(2) || info.reg_secs != shown.reg_secs; break;
    case TSTATE_REGISTERING:
    case TSTATE_SNG_WAITING:
      d[1] = missing(1) || info.start_secs != shown.start_secs;
      d[3] = missing(3) || info.registered != shown.registered;
      break;
    case TSTATE_SEATING:
      d[3] = missing(3) || info.registered != shown.registered || info.table_count != shown.table_count;
      break;
    case TSTATE_RUNNING:
    case TSTATE_BREAK_PENDING:
    case TSTATE_PAUSED:
      d[0] = missing(0) || info.break_mins != shown.break_mins;
      d[1] = missing(1) || info.level != shown.level;
      d[2] = d[1] || missing(2) || info.level_mins != shown.level_mins;
      // The average stack has no test of its own; it is refreshed through the counts it is worked
      // out from.
      d[3] = missing(3) || info.remaining != shown.remaining || info.table_count != shown.table_count ||
             info.rebuys != shown.rebuys || info.addons != shown.addons;
      break;
    case TSTATE_FINISHED: d[0] = d[3] = missing(0) || missing(3) || info.finish_time != shown.finish_time; break;
    default: break;
  }
  return out;
}
