#include "tourney/tourney_texts.h"

#include "support/language_fixture.h"
#include "support/scoped_tz.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class TourneyTexts : public LanguageTest {
protected:
  ScopedTz tz_;
};

wxString u8(const char* s) { return wxString::FromUTF8(s); }

TEST_F(TourneyTexts, FormatDuration)
{
  struct Case {
    const char* lang;
    int minutes;
    const char* want;
  };
  // The catalogs translate "d", "h", "m" and "within 1 minute"; the English
  // texts are the catalog keys.
  const Case cases[] = {
      {"en", 0, "within 1 minute"},  {"en", -5, "within 1 minute"}, {"en", 61, "in 1 h 1 m"},
      {"en", 1440, "in 1 d"},        {"en", 1500, "in 1 d 1 h"},    {"en", 59, "in 59 m"},
      {"en", 2 * 1440 + 3 * 60 + 4, "in 2 d 3 h 4 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    ASSERT_TRUE(set_language(c.lang));
    EXPECT_EQ(format_duration(c.minutes), c.want);
  }
  // Other languages: their prefix, and the Hungarian "múlva" after the text.
  ASSERT_TRUE(set_language("de"));
  EXPECT_TRUE(format_duration(1440).StartsWith("Innerhalb 1 ")) << format_duration(1440);
  ASSERT_TRUE(set_language("bg"));
  EXPECT_TRUE(format_duration(1440).StartsWith(u8("в 1 "))) << format_duration(1440);
  ASSERT_TRUE(set_language("hu"));
  wxString hu = format_duration(90);
  EXPECT_TRUE(hu.StartsWith("1 ")) << hu;
  EXPECT_TRUE(hu.EndsWith(u8(" múlva"))) << hu;
  EXPECT_NE(format_duration(0), "within 1 minute");  // translated
  ASSERT_TRUE(set_language("ro"));
  EXPECT_TRUE(format_duration(61).StartsWith(u8("în 1 ")) || format_duration(61).StartsWith("in 1 "));
}

TEST_F(TourneyTexts, FormatTimeRelative)
{
  // 2026-12-13 21:30 CET = 20:30 UTC.
  const int32_t t = 1797193800;
  EXPECT_EQ(format_time_relative(t, 3900, false), "Sun Dec 13 09:30PM 2026 OST (in 1 hour 5 minutes)");
  EXPECT_EQ(format_time_relative(t, -90, true), "Sun Dec 13 09:30PM 2026 OST (2 minutes ago)");
  // 59 minutes 30 seconds round up to 60 minutes.
  EXPECT_EQ(format_time_relative(t, 3599, false), "Sun Dec 13 09:30PM 2026 OST (in 60 minutes)");
  EXPECT_EQ(format_time_relative(t, 0, false), "Sun Dec 13 09:30PM 2026 OST (in < 1 minute)");
  EXPECT_EQ(format_time_relative(t, 90061, true), "Sun Dec 13 09:30PM 2026 OST (1 day 1 hour 2 minutes ago)");
  // The most negative value has no positive counterpart in 32 bits.
  EXPECT_TRUE(format_time_relative(t, INT32_MIN, true).EndsWith("(24855 days 3 hours 15 minutes ago)"));
  // A time the server has not given (0) is no date in 1970: nothing shows.
  EXPECT_EQ(format_time_relative(0, 3900, false), "");

  // Summer time: 2026-07-01 12:00 UTC is 14:00 CEST; the change dates.
  EXPECT_TRUE(format_time_relative(1782907200, 0, true).StartsWith("Wed Jul 01 02:00PM 2026"));
  EXPECT_TRUE(format_time_relative(1774746000 - 1, 0, true).StartsWith("Sun Mar 29 01:59AM 2026"));
  EXPECT_TRUE(format_time_relative(1774746000, 0, true).StartsWith("Sun Mar 29 03:00AM 2026"));
  EXPECT_TRUE(format_time_relative(1792890000 - 1, 0, true).StartsWith("Sun Oct 25 02:59AM 2026"));
  EXPECT_TRUE(format_time_relative(1792890000, 0, true).StartsWith("Sun Oct 25 02:00AM 2026"));

  struct Case {
    const char* lang;
    int32_t r;
    bool past;
    const char* want;
  };
  const Case cases[] = {
      {"hu", 3900, false, "(1 óra 5 perc múlva)"},   {"hu", 3900, true, "(1 órája 5 perce)"},
      {"hu", 0, true, "(< 1 perce)"},                {"ro", 90000, false, "(în 1 z 1 h)"},
      {"ro", 120, true, "(cu 2 m în urmă)"},          {"de", 172800, true, "(Seit 2 Tagen)"},
      {"de", 3600, false, "(In 1 Stunde)"},           {"bg", 7260, true, "(преди 2 часа 1 минута)"},
      {"bg", 86400, false, "(в 1 ден)"},              {"bg", 0, false, "(в < 1 минута)"},
  };
  // Day and month names in the language: Sunday, December.
  const std::map<std::string, const char*> dates = {{"hu", "Vas Dec 13 09:30PM 2026 OST ("},
                                                    {"ro", "Dum Dec 13 09:30PM 2026 OST ("},
                                                    {"de", "So Dez 13 09:30PM 2026 OST ("},
                                                    {"bg", "Нд дек 13 09:30PM 2026 OST ("}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ASSERT_TRUE(set_language(c.lang));
    wxString text = format_time_relative(t, c.r, c.past);
    EXPECT_TRUE(text.EndsWith(u8(c.want))) << text;
    EXPECT_TRUE(text.StartsWith(u8(dates.at(c.lang)))) << text;
  }
  // Every day and month of the German catalog: a Thursday in January, a
  // Saturday in May.
  ASSERT_TRUE(set_language("de"));
  EXPECT_TRUE(format_time_relative(604800, 0, true).StartsWith("Do Jan 08 01:00AM 1970"))
      << format_time_relative(604800, 0, true);
  EXPECT_TRUE(format_time_relative(1778932800, 0, true).StartsWith(u8("Sa Mai 16")));
}

tourney_info_t running()
{
  tourney_info_t i;
  i.state = TSTATE_RUNNING;
  i.game = 1;
  i.limit = 1;
  i.level_flags = 3;
  i.level = 4;
  i.sb = 50;
  i.bb = 100;
  i.ante = 0;
  i.next_sb = 75;
  i.next_bb = 150;
  i.next_ante = 25;
  i.level_mins = 7;
  i.break_mins = 61;
  i.registered = 100;
  i.remaining = 40;
  i.table_count = 5;
  i.start_chips = 1500;
  return i;
}

TEST_F(TourneyTexts, StateAndTimeLines)
{
  tourney_info_t i;
  const struct {
    int32_t state, phase;
    const char* want;
  } cases[] = {
      {0, 0, ""}, {1, 0, "Tourney announced"}, {2, 0, "Registering"}, {3, 0, "Registering"}, {4, 0, "Seating"},
      {5, 0, "Tourney running"}, {5, 1, "Tourney running - rebuy time "}, {5, 2, "Tourney running - add-on time"},
      {6, 1, "Break starts when all hands complete"}, {7, 2, "Tourney paused - add-on time"},
      {8, 0, "Tourney finished"}, {9, 0, "Tourney cancelled"}, {42, 0, ""},
  };
  for (const auto& c : cases) {
    i.state = c.state;
    i.phase = c.phase;
    EXPECT_EQ(state_line_text(i), c.want) << c.state;
  }
  i = {};
  EXPECT_EQ(time_line_text(i), "");
  EXPECT_FALSE(detail_lines(i, 0).used[0] || detail_lines(i, 0).used[3]);
  i.state = TSTATE_SNG_WAITING;
  i.sng_size = 9;
  EXPECT_EQ(time_line_text(i), "This sit'n'go tourney starts when 9 players register");
  i.state = TSTATE_CANCELLED;
  EXPECT_EQ(time_line_text(i), "[bTourney cancelled]");
  i.state = TSTATE_REGISTERING;
  EXPECT_EQ(time_line_text(i), "");  // no start time yet: no line, no 1970
  i.start_time = 1797193800;
  EXPECT_TRUE(time_line_text(i).StartsWith("[bTourney starts at: ]"));
}

TEST_F(TourneyTexts, DetailLines)
{
  tourney_info_t i = running();
  detail_lines_t d = detail_lines(i, 0);
  EXPECT_EQ(d.text[0], "[bNext break: in 1 h 1 m]");
  // Ante 0 now: no ante item; the next level has Ante 25.
  EXPECT_EQ(d.text[1], "Level 4: Blinds 50/100");
  EXPECT_EQ(d.text[2], "[bNext level: ] Ante 25 Blinds 75/150, in 7 m");
  EXPECT_EQ(d.text[3], "40 remaining of 100 entrants on 5 tables, avg chips: 3750");
  EXPECT_FALSE(d.used[4]);

  // Fixed limit stud with rebuys and add-ons, one table, nobody left.
  i.limit = 3;
  i.game = 4;
  i.level_flags = 1;
  i.ante = 5;
  i.small_bet = 20;
  i.big_bet = 40;
  i.bring_in = 7;
  i.next_small_bet = 30;
  i.next_big_bet = 60;
  i.next_bring_in = 10;
  i.table_count = 1;
  i.remaining = 0;
  i.rebuy_addon = 0x00010001;
  i.rebuys = 1;
  i.addons = 2;
  i.addon_chips = 1000;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[1], "Level 4: Stakes 20/40 Ante 5 Bringin 7");
  EXPECT_EQ(d.text[2], "[bNext level: ]Stakes 30/60 Ante 25 Bringin 10, in 7 m");
  EXPECT_EQ(d.text[3], "0 remaining of 100 entrants on 1 table, 1 rebuy, 2 add-ons");

  // Chips in play past 32 bits: the average is computed in 64.
  i = running();
  i.start_chips = 2000000000;
  i.registered = 4;
  i.remaining = 2;
  EXPECT_TRUE(detail_lines(i, 0).text[3].EndsWith("avg chips: 2147483647")) << detail_lines(i, 0).text[3];
  i.remaining = -3;  // no average for a nonsense count
  EXPECT_FALSE(detail_lines(i, 0).text[3].Contains("avg"));

  i = {};
  i.state = TSTATE_REGISTERING;
  i.registered = 1;
  i.min_players = 2;
  i.start_secs = 3600;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[3], "1 registered player");
  EXPECT_EQ(d.text[1], "Seats will be available at start (in 1 h)");
  i.registered = 5;
  i.seats_secs = 1;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[3], "5 registered players \\[min. 2\\]");
  EXPECT_EQ(d.text[1], "Seats will be available at start (in 59 m)");
  i.max_players = 10;
  i.seats_secs = 300;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[3], "5 registered players \\[min. 2, max. 10\\]");
  EXPECT_EQ(d.text[1], "Seats will be available 300 seconds before start (in 55 m)");

  i.state = TSTATE_SEATING;
  i.table_count = 2;
  EXPECT_EQ(detail_lines(i, 0).text[3], "We have 5 entrants on 2 tables");

  i.state = TSTATE_FINISHED;
  i.finish_time = 1797193800;
  i.rebuy_addon = 1;
  i.rebuys = 3;
  d = detail_lines(i, 1797193800 + 7200);
  EXPECT_EQ(d.text[0], "[bTourney finished at: ]Sun Dec 13 09:30PM 2026 OST (2 hours ago)");
  EXPECT_EQ(d.text[3], "We had 5 entrants for this tournament, 3 rebuys");
}

TEST_F(TourneyTexts, NameAndInfoLines)
{
  tourney_info_t i;
  i.name = "Big [b\x80 1000] Sunday";
  i.limit = 1;
  i.game = 1;
  EXPECT_EQ(name_line_text(i), wxString::FromUTF8("[bBig € 1000 Sunday]"));
  i.name = "Sat \\] [l|name=x|href=sbcmd:1]";
  i.satellite_target = 9 << 10;
  EXPECT_EQ(name_line_text(i), "[bSat \\] x] - satellite to [l|name=#T9|href=trny:9|color=|bold=1]");

  tourney_viewer_t guest;
  EXPECT_EQ(info_line_text(i, 0, guest, "https://h/backend/index.php", 9216), "[bInfo: ]No Limit Hold'Em, Freeroll");
  i.buyin = 1000;
  i.fee = 100;
  i.added = -50000;
  EXPECT_EQ(info_line_text(i, 1000, guest, "", 9216),
            wxString::FromUTF8("[bInfo: ]No Limit Hold'Em, Buyin [b€10] + [b€1] - [b€490] guaranteed"));
  i.bounty = 300;
  i.added = 500;
  EXPECT_EQ(info_line_text(i, 0, guest, "", 9216),
            wxString::FromUTF8("[bInfo: ]No Limit Hold'Em, Buyin [b€7] + [b€3] + [b€1] - [b€5] added"));
  i.added = 500;
  EXPECT_FALSE(info_line_text(i, 500, guest, "", 9216).Contains("added"));

  tourney_viewer_t player{true, 42, 1234567890123ull};
  wxString line = info_line_text(i, 0, player, "https://h/backend/index.php", 9216);
  EXPECT_TRUE(line.EndsWith(" - [l|name=MORE INFO|href=https://h/backend/index.php?uid=42&sessid=1234567890123"
                            "&option=trnyinfo&trny=9216|color=#ffffff|bold=1]"))
      << line;
  // The session id never goes to a plain-http address.
  EXPECT_FALSE(info_line_text(i, 0, player, "http://h/backend/index.php", 9216).Contains("sessid"));
}

TEST_F(TourneyTexts, RedrawPlan)
{
  tourney_info_t i = running();
  info_panel_state_t panel;
  // First drawing: everything of the state.
  info_redraw_t r = plan_info_redraw(i, i, panel);
  EXPECT_TRUE(r.name_and_info && r.state && r.time);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, true, true, true, false}));

  panel.have_name = panel.have_state = panel.have_time = true;
  panel.have_detail = {true, true, true, true, false};
  r = plan_info_redraw(i, i, panel);  // the same record again: nothing
  EXPECT_FALSE(r.name_and_info || r.state || r.time);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{}));

  tourney_info_t next = i;
  next.phase = 1;  // 1118 in state 5: the state line and the whole second group
  r = plan_info_redraw(next, i, panel);
  EXPECT_TRUE(r.state && r.time);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, true, true, true, false}));

  next = i;
  next.level_mins = 3;  // only the next-level line
  r = plan_info_redraw(next, i, panel);
  EXPECT_FALSE(r.state || r.time);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{false, false, true, false, false}));
  next.level = 5;  // the level line brings the next-level line along
  r = plan_info_redraw(next, i, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{false, true, true, false, false}));

  // The user list becoming complete redraws the state line (and sets the button).
  panel.rusers_done = true;
  r = plan_info_redraw(i, i, panel);
  EXPECT_TRUE(r.state);
  panel.rusers_done_shown = true;

  // State 8: lines 0 and 3 together, only when the finish time changes.
  i.state = TSTATE_FINISHED;
  panel.have_detail = {true, false, false, true, false};
  tourney_info_t shown = i;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{}));
  i.finish_time = 5;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, false, false, true, false}));

  // State 1: the seats line goes with the registration line.
  i.state = TSTATE_ANNOUNCED;
  shown = i;
  panel.have_detail = {true, false, true, false, false};
  i.reg_secs = 99;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, false, true, false, false}));
}

TEST_F(TourneyTexts, TranslatedInEveryLanguage)
{
  tourney_info_t i = running();
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    EXPECT_NE(state_line_text(i), "Tourney running");
    detail_lines_t d = detail_lines(i, 0);
    EXPECT_FALSE(d.text[3].StartsWith("40 remaining of")) << d.text[3];
    EXPECT_TRUE(d.text[3].Contains("40")) << d.text[3];
    EXPECT_TRUE(d.text[3].Contains("100")) << d.text[3];
  }
}

}  // namespace
