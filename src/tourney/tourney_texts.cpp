#include "tourney/tourney_texts.h"

#include "app/language.h"
#include "tourney/prize_pool.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <ctime>

namespace {

int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

wxString bold(const wxString& text) { return "[b" + escape_markup(text) + "]"; }

// Day and month names of the start times, from the catalog: the C library's
// names would be English whatever the player's language.
const char* const kWeekdays[7] = {
    wxTRANSLATE_IN_CONTEXT("weekday", "Sun"), wxTRANSLATE_IN_CONTEXT("weekday", "Mon"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Tue"), wxTRANSLATE_IN_CONTEXT("weekday", "Wed"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Thu"), wxTRANSLATE_IN_CONTEXT("weekday", "Fri"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Sat")};
const char* const kMonths[12] = {
    wxTRANSLATE_IN_CONTEXT("month", "Jan"), wxTRANSLATE_IN_CONTEXT("month", "Feb"),
    wxTRANSLATE_IN_CONTEXT("month", "Mar"), wxTRANSLATE_IN_CONTEXT("month", "Apr"),
    wxTRANSLATE_IN_CONTEXT("month", "May"), wxTRANSLATE_IN_CONTEXT("month", "Jun"),
    wxTRANSLATE_IN_CONTEXT("month", "Jul"), wxTRANSLATE_IN_CONTEXT("month", "Aug"),
    wxTRANSLATE_IN_CONTEXT("month", "Sep"), wxTRANSLATE_IN_CONTEXT("month", "Oct"),
    wxTRANSLATE_IN_CONTEXT("month", "Nov"), wxTRANSLATE_IN_CONTEXT("month", "Dec")};

// Fixed words of the relative time, per language (not catalog entries: the
// Hungarian ones depend on the direction, the others on the number).
struct time_words_t {
  const char* day[2];
  const char* hour[2];
  const char* minute[2];
  const char* under_a_minute;
  const char* past_before;
  const char* past_after;
  const char* future_before;
  const char* future_after;
};

const time_words_t& time_words(const wxString& lang, bool past)
{
  static const time_words_t hu_past = {{" napja", " napja"}, {" órája", " órája"}, {" perce", " perce"},
                                       "< 1 perce", "", "", "", ""};
  static const time_words_t hu_future = {{" nap", " nap"}, {" óra", " óra"}, {" perc", " perc"},
                                         "< 1 perc", "", "", "", " múlva"};
  static const time_words_t ro = {{" z", " z"}, {" h", " h"}, {" m", " m"}, "< 1 minut",
                                  "cu ", " în urmă", "în ", ""};
  static const time_words_t de = {{" Tag", " Tagen"}, {" Stunde", " Stunden"}, {" Minute", " Minuten"},
                                  "< 1 Minute", "Seit ", "", "In ", ""};
  static const time_words_t bg = {{" ден", " дена"}, {" час", " часа"}, {" минута", " минути"},
                                  "< 1 минута", "преди ", "", "в ", ""};
  static const time_words_t en = {{" day", " days"}, {" hour", " hours"}, {" minute", " minutes"},
                                  "< 1 minute", "", " ago", "in ", ""};
  if (lang == "hu") return past ? hu_past : hu_future;
  if (lang == "ro") return ro;
  if (lang == "de") return de;
  if (lang == "bg") return bg;
  return en;
}

wxString u8(const char* s) { return wxString::FromUTF8(s); }

// The level items: " Stakes 10/20", " Ante 5", " Blinds 5/10", " Bringin 2".
wxString level_items(const tourney_info_t& info, bool next)
{
  wxString out;
  if (info.limit == 3) {
    out += next ? wxString() : wxString(" ");
    out += _("Stakes") + " " +
           wxString::Format("%d/%d", next ? info.next_small_bet : info.small_bet, next ? info.next_big_bet : info.big_bet);
  }
  int32_t ante = next ? info.next_ante : info.ante;
  if ((info.level_flags & 1) && ante != 0) out += " " + _("Ante") + " " + wxString::Format("%d", ante);
  if (info.level_flags & 2)
    out += " " + _("Blinds") + " " + wxString::Format("%d/%d", next ? info.next_sb : info.sb, next ? info.next_bb : info.bb);
  if (info.game == 4 || info.game == 5)
    out += " " + _("Bringin") + " " + wxString::Format("%d", next ? info.next_bring_in : info.bring_in);
  return out;
}

wxString seats_text(const tourney_info_t& info)
{
  int w = clamp32((int64_t(info.start_secs) - info.seats_secs) / 60);
  if (info.seats_secs > 1)
    return wxString::Format(_("Seats will be available %1$d seconds before start (%2$s)"), info.seats_secs,
                            format_duration(w));
  return wxString::Format(_("Seats will be available at start (%1$s)"), format_duration(w));
}

wxString registered_text(const tourney_info_t& info, bool bounds)
{
  if (info.registered == 1) return _("1 registered player");
  wxString out = wxString::Format(_("%1$d registered players"), info.registered);
  if (bounds) {
    out += " \\[" + wxString::Format(_("min. %d"), info.min_players);
    if (info.max_players != 0) out += ", " + wxString::Format(_("max. %d"), info.max_players);
    out += "\\]";
  }
  return out;
}

// ", 3 rebuys, 1 add-on" and the chips they bought.
wxString rebuy_addon_text(const tourney_info_t& info, int64_t& chips)
{
  wxString out;
  if (info.rebuy_addon & 0xffff) {
    out += wxString::Format(", %d %s", info.rebuys, info.rebuys == 1 ? _("rebuy") : _("rebuys"));
    chips += int64_t(info.rebuys) * info.rebuy_chips;
  }
  if (info.rebuy_addon >> 16) {
    out += wxString::Format(", %d %s", info.addons, info.addons == 1 ? _("add-on") : _("add-ons"));
    chips += int64_t(info.addons) * info.addon_chips;
  }
  return out;
}

}  // namespace

wxString format_duration(int minutes)
{
  const wxString lang = current_language_code();
  wxString out = lang == "hu" ? wxString() : lang == "de" ? wxString("Innerhalb") : lang == "bg" ? u8("в") : wxString("in");
  int m = minutes;
  bool appended = false;
  int d = m / 1440;
  if (d != 0) {
    out += wxString::Format(" %d %s", d, _("d"));
    m %= 1440;
    appended = true;
  }
  int h = m / 60;
  if (h != 0) {
    out += wxString::Format(" %d %s", h, _("h"));
    m %= 60;
    appended = true;
  }
  if (m > 0) {
    out += wxString::Format(" %d %s", m, _("m"));
    appended = true;
  } else if (!appended) {
    return _("within 1 minute");
  }
  if (lang == "hu") {
    out += u8(" múlva");
    out.Remove(0, 1);
  }
  return out;
}

wxString format_time_relative(int32_t t, int32_t r, bool past)
{
  if (t <= 0) return wxString();  // no time known (never 1970)
  std::tm tm{};
  std::time_t when = t;
  if (!localtime_r(&when, &tm)) tm = std::tm{};
  // "%a %b %d %I:%M%p %Y OST", the names in the player's language.
  char buf[128];
  size_t n = std::strftime(buf, sizeof buf, "%d %I:%M%p %Y OST", &tm);
  const wxString date = wxGetTranslation(kWeekdays[std::clamp(tm.tm_wday, 0, 6)], wxString(), "weekday") + " " +
                        wxGetTranslation(kMonths[std::clamp(tm.tm_mon, 0, 11)], wxString(), "month") + " " +
                        wxString::FromUTF8(buf, n);

  int64_t secs = r < 0 ? -int64_t(r) : int64_t(r);
  int64_t days = secs / 86400, hours = secs % 86400 / 3600, mins = secs % 3600 / 60 + (secs % 60 != 0 ? 1 : 0);
  const time_words_t& w = time_words(current_language_code(), past);
  wxString q;
  auto add = [&q](int64_t v, const char* const words[2]) {
    if (v == 0) return;
    if (!q.empty()) q += " ";
    q += wxString::Format("%" PRId64, v) + u8(words[v == 1 ? 0 : 1]);
  };
  add(days, w.day);
  add(hours, w.hour);
  add(mins, w.minute);
  if (q.empty()) q = u8(w.under_a_minute);
  q = past ? u8(w.past_before) + q + u8(w.past_after) : u8(w.future_before) + q + u8(w.future_after);
  return date + " (" + q + ")";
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
  wxString out = bold(sf_to_text(*item));
  if (info.satellite_target != 0)
    out += wxString::Format(_(" - satellite to %s"), tourney_link(info.satellite_target, wxString()));
  return out;
}

wxString info_line_text(const tourney_info_t& info, int64_t special_total, const tourney_viewer_t& viewer,
                        const wxString& backend_url, uint64_t tourney_id)
{
  wxString out = "[b" + _("Info: ") + "]" + limit_name(info.limit) + " " + game_name(info.game) + ", ";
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
  if (info.added < 0 && -int64_t(info.added) - special_total > 0)
    out += wxString::Format(_(" - %s guaranteed"), bold(money_to_text(clamp32(-int64_t(info.added) - special_total), true)));
  else if (info.added > 0 && int64_t(info.added) - special_total > 0)
    out += wxString::Format(_(" - %s added"), bold(money_to_text(clamp32(int64_t(info.added) - special_total), true)));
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
      return wxString::Format(_("This sit'n'go tourney starts when %d players register"), info.sng_size);
    case TSTATE_RUNNING:
    case TSTATE_BREAK_PENDING:
    case TSTATE_PAUSED:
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
                 ? wxString::Format(_("Seats will be available %1$d seconds before start"), info.seats_secs)
                 : _("Seats will be available at start"));
      set(3, registered_text(info, false));
      break;
    case TSTATE_SEATING:
      set(3, wxString::Format(_("We have %1$d entrants on %2$d tables"), info.registered, info.table_count));
      break;
    case TSTATE_RUNNING:
    case TSTATE_BREAK_PENDING:
    case TSTATE_PAUSED: {
      if (info.state == TSTATE_RUNNING)
        set(0, wxString::Format("[b" + _("Next break: %s") + "]", format_duration(info.break_mins)));
      else
        set(0, wxString::Format(_("Tourney will resume play %s"), format_duration(info.break_mins)));
      set(1, _("Level") + wxString::Format(" %d:", info.level) + level_items(info, false));
      set(2, "[b" + _("Next level: ") + "]" + level_items(info, true) + ", " + format_duration(info.level_mins));
      wxString line = info.table_count == 1
                          ? wxString::Format(_("%2$d remaining of %1$d entrants on 1 table"), info.registered,
                                             info.remaining)
                          : wxString::Format(_("%2$d remaining of %1$d entrants on %3$d tables"), info.registered,
                                             info.remaining, info.table_count);
      int64_t chips = int64_t(info.start_chips) * info.registered;
      line += rebuy_addon_text(info, chips);
      if (info.remaining > 0) line += wxString::Format(_(", avg chips: %s"), money_to_text(clamp32(chips / info.remaining), false));
      set(3, line);
      break;
    }
    case TSTATE_FINISHED: {
      set(0, timed_line(_("Tourney finished at: "), info.finish_time,
                        clamp32(int64_t(server_time) - info.finish_time), true));
      int64_t chips = 0;
      set(3, wxString::Format(_("We had %d entrants for this tournament"), info.registered) + rebuy_addon_text(info, chips));
      break;
    }
    default: break;
  }
  return out;
}

info_redraw_t plan_info_redraw(const tourney_info_t& info, const tourney_info_t& shown,
                               const info_panel_state_t& panel)
{
  info_redraw_t out;
  out.name_and_info = !panel.have_name;
  out.state = !panel.have_state || info.state != shown.state || info.phase != shown.phase ||
              panel.rusers_done != panel.rusers_done_shown;
  out.time = out.state || !panel.have_time || info.start_secs != shown.start_secs;

  const detail_lines_t used = detail_lines(info, 0);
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
      d[3] = missing(3) || info.remaining != shown.remaining || info.table_count != shown.table_count ||
             info.rebuys != shown.rebuys || info.addons != shown.addons;
      break;
    case TSTATE_FINISHED: d[0] = d[3] = missing(0) || missing(3) || info.finish_time != shown.finish_time; break;
    default: break;
  }
  return out;
}
