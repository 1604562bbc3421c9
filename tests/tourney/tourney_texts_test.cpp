/*
 * Checks the wording of a tourney's texts and the choice of which lines to redraw, comparing
 * results with exact strings or flags. Most tests fill a tourney_info_t, pass it to a text
 * function and change a few fields between checks, so the assignments in a test build on each
 * other and their order matters. The language is global state that has to be set before a text is
 * made, since the same record gives different words after set_language. Expected clock times
 * depend on the time zone held by the fixture. The redraw test compares a new record with the
 * shown one, together with what the panel already has on it.
 */
#include "tourney/tourney_texts.h"

#include "support/language_fixture.h"
#include "support/scoped_tz.h"

#include <gtest/gtest.h>

namespace {

// The zone object is a member, so it exists before each test body runs and is destroyed after it,
// before the LanguageTest base. The expected clock times are Central European, one hour ahead of
// UTC in winter and two in summer.
class TourneyTexts : public LanguageTest {
protected:
  ScopedTz tz_;
};

// Decodes the literals explicitly as UTF-8. The implicit wxString conversion from char* uses the
// current locale, which could spoil the Romanian, Hungarian or Cyrillic letters.
wxString u8(const char* s) { return wxString::FromUTF8(s); }

TEST_F(TourneyTexts, FormatDuration)
{
  // Units that are zero are left out: 1440 minutes is exactly one day and gives no hours or
  // minutes, and 1500 = 1440 + 60 gives a day and an hour. Zero and negative minutes share the
  // wording for less than a minute.
  struct Case {
    const char* lang;
    int minutes;
    const char* want;
  };
  // The English texts are the catalog keys.
  const Case cases[] = {
      {"en", 0, "within 1 minute"},  {"en", -5, "within 1 minute"}, {"en", 61, "in 1 h 1 m"},
      {"en", 1440, "in 1 d"},        {"en", 1500, "in 1 d 1 h"},    {"en", 59, "in 59 m"},
      {"en", 2 * 1440 + 3 * 60 + 4, "in 2 d 3 h 4 m"},
      // Below a minute: "Tourney will resume play %s", "Next break: %s".
      {"ro", 0, "în mai puțin de 1 minut"}, {"hu", 0, "1 percen belül"},
      {"de", 0, "innerhalb einer Minute"},  {"bg", 0, "след по-малко от минута"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.minutes);
    // Asserted rather than expected: if the language cannot be set, the comparisons below would
    // test the wrong catalog. A failure leaves the whole test, so the remaining cases do not run.
    ASSERT_TRUE(set_language(c.lang));
    // Comparing UTF-8 bytes as std::string avoids any locale conversion of the expected text.
    EXPECT_EQ(format_duration(c.minutes).utf8_string(), c.want);
  }
}

TEST_F(TourneyTexts, FormatTimeRelative)
{
  // 2026-12-13 21:30 CET = 20:30 UTC.
  const int32_t t = 1797193800;
  // The second argument is in seconds: 3900 = 3600 + 5 * 60. The flag chooses between "in" and
  // "ago", not the sign, as both -90 and 90061 below read as past when it is true.
  EXPECT_EQ(format_time_relative(t, 3900, false), "Sun Dec 13 09:30PM 2026 OST (in 1 hour 5 minutes)");
  // The sign is dropped and a started minute counts as a whole one, so 90 seconds become 2
  // minutes.
  EXPECT_EQ(format_time_relative(t, -90, true), "Sun Dec 13 09:30PM 2026 OST (2 minutes ago)");
  // 59 minutes 30 seconds round up to 60 minutes.
  EXPECT_EQ(format_time_relative(t, 3599, false), "Sun Dec 13 09:30PM 2026 OST (in 60 minutes)");
  // Zero has its own wording, because rounding up would leave no unit to print.
  EXPECT_EQ(format_time_relative(t, 0, false), "Sun Dec 13 09:30PM 2026 OST (in < 1 minute)");
  // 90061 = 86400 + 3600 + 60 + 1. Days and hours are split off first and just the rest is rounded
  // up, so the 61 seconds left over become 2 minutes.
  EXPECT_EQ(format_time_relative(t, 90061, true), "Sun Dec 13 09:30PM 2026 OST (1 day 1 hour 2 minutes ago)");
  // The most negative value has no positive counterpart in 32 bits.
  EXPECT_TRUE(format_time_relative(t, INT32_MIN, true).EndsWith("(24855 days 3 hours 15 minutes ago)"));
  // A time the server has not given (0) is no date in 1970: nothing shows.
  EXPECT_EQ(format_time_relative(0, 3900, false), "");

  // Summer time: 2026-07-01 12:00 UTC is 14:00 CEST; the change dates.
  EXPECT_TRUE(format_time_relative(1782907200, 0, true).StartsWith("Wed Jul 01 02:00PM 2026"));
  // The clock change is at 01:00 UTC. One second earlier it is still 01:59 winter time, and the
  // next second reads 03:00, so no 02:xx time exists on that day.
  EXPECT_TRUE(format_time_relative(1774746000 - 1, 0, true).StartsWith("Sun Mar 29 01:59AM 2026"));
  EXPECT_TRUE(format_time_relative(1774746000, 0, true).StartsWith("Sun Mar 29 03:00AM 2026"));
  // In autumn the hour from 02:00 to 03:00 occurs twice. The clock reads 02:59 in summer time and
  // one second later 02:00 in winter time, so the later moment shows the earlier time.
  EXPECT_TRUE(format_time_relative(1792890000 - 1, 0, true).StartsWith("Sun Oct 25 02:59AM 2026"));
  EXPECT_TRUE(format_time_relative(1792890000, 0, true).StartsWith("Sun Oct 25 02:00AM 2026"));
}

// Durations, times from now and since, and counted players as each
// language writes them for 1, 2, 5, 20 and 101 (the catalogs' plural forms:
// Romanian "20 de minute", German "vor 2 Tagen"), with the date's day and
// month names from the catalog.
TEST_F(TourneyTexts, CountsAndDatesInEveryLanguage)
{
  struct Case {
    const char* lang;
    int n;
    const char* duration;      // n minutes from now
    const char* from_now;      // n minutes from now, in words
    const char* days_ago;      // n days ago
    const char* registered;    // n players
  };
  // In Romanian 20 and 41 take "de" while 2, 5 and 101 do not, so 101 checks that the last two
  // digits decide. As a duration 101 minutes splits into 1 hour and 41 minutes, which puts two
  // plural forms into one text.
  const Case cases[] = {
      {"en", 1, "in 1 m", "(in 1 minute)", "(1 day ago)", "1 registered player"},
      {"en", 2, "in 2 m", "(in 2 minutes)", "(2 days ago)", "2 registered players"},
      {"en", 5, "in 5 m", "(in 5 minutes)", "(5 days ago)", "5 registered players"},
      {"en", 20, "in 20 m", "(in 20 minutes)", "(20 days ago)", "20 registered players"},
      {"en", 101, "in 1 h 41 m", "(in 1 hour 41 minutes)", "(101 days ago)", "101 registered players"},
      {"ro", 1, "peste 1 min", "(peste 1 minut)", "(acum 1 zi)", "1 jucător înscris"},
      {"ro", 2, "peste 2 min", "(peste 2 minute)", "(acum 2 zile)", "2 jucători înscriși"},
      {"ro", 5, "peste 5 min", "(peste 5 minute)", "(acum 5 zile)", "5 jucători înscriși"},
      {"ro", 20, "peste 20 min", "(peste 20 de minute)", "(acum 20 de zile)", "20 de jucători înscriși"},
      {"ro", 101, "peste 1 h 41 min", "(peste 1 oră 41 de minute)", "(acum 101 zile)", "101 jucători înscriși"},
      {"hu", 1, "1 p múlva", "(1 perc múlva)", "(1 nap ezelőtt)", "1 regisztrált játékos"},
      {"hu", 2, "2 p múlva", "(2 perc múlva)", "(2 nap ezelőtt)", "2 regisztrált játékos"},
      {"hu", 5, "5 p múlva", "(5 perc múlva)", "(5 nap ezelőtt)", "5 regisztrált játékos"},
      {"hu", 20, "20 p múlva", "(20 perc múlva)", "(20 nap ezelőtt)", "20 regisztrált játékos"},
      {"hu", 101, "1 ó 41 p múlva", "(1 óra 41 perc múlva)", "(101 nap ezelőtt)", "101 regisztrált játékos"},
      {"de", 1, "in 1 Min", "(in 1 Minute)", "(vor 1 Tag)", "1 registrierter Spieler"},
      {"de", 2, "in 2 Min", "(in 2 Minuten)", "(vor 2 Tagen)", "2 registrierte Spieler"},
      {"de", 5, "in 5 Min", "(in 5 Minuten)", "(vor 5 Tagen)", "5 registrierte Spieler"},
      {"de", 20, "in 20 Min", "(in 20 Minuten)", "(vor 20 Tagen)", "20 registrierte Spieler"},
      {"de", 101, "in 1 Std 41 Min", "(in 1 Stunde 41 Minuten)", "(vor 101 Tagen)", "101 registrierte Spieler"},
      {"bg", 1, "след 1 мин", "(след 1 минута)", "(преди 1 ден)", "1 регистриран играч"},
      {"bg", 2, "след 2 мин", "(след 2 минути)", "(преди 2 дни)", "2 регистрирани играчи"},
      {"bg", 5, "след 5 мин", "(след 5 минути)", "(преди 5 дни)", "5 регистрирани играчи"},
      {"bg", 20, "след 20 мин", "(след 20 минути)", "(преди 20 дни)", "20 регистрирани играчи"},
      {"bg", 101, "след 1 ч 41 мин", "(след 1 час 41 минути)", "(преди 101 дни)", "101 регистрирани играчи"},
  };
  // One row for each language, since the date does not depend on the count. Order, punctuation and
  // the 12 or 24 hour clock differ as well as the names.
  const struct {
    const char* lang;
    const char* date;
  } dates[] = {
      {"en", "Sun Dec 13 09:30PM 2026 OST"},
      {"ro", "dum, 13 dec 2026, 21:30 OST"},
      {"hu", "2026. dec. 13. (V) 21:30 OST"},
      {"de", "So., 13. Dez. 2026, 21:30 OST"},
      {"bg", "нд, 13 дек 2026, 21:30 OST"},
  };
  const int32_t t = 1797193800;  // 2026-12-13 21:30 CET, a Sunday
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.n);
    ASSERT_TRUE(set_language(c.lang));
    EXPECT_EQ(format_duration(c.n).utf8_string(), c.duration);
    // Whole minutes, so no rounding takes part and the count in the text is the count of the case.
    const wxString future = format_time_relative(t, c.n * 60, false);
    EXPECT_TRUE(future.EndsWith(wxString::FromUTF8(" ") + u8(c.from_now))) << future;
    // Whole days, so no hours or minutes follow. The largest product, 101 * 86400 = 8726400, fits
    // easily in an int.
    const wxString past = format_time_relative(t, c.n * 86400, true);
    EXPECT_TRUE(past.EndsWith(u8(c.days_ago))) << past;
    for (const auto& d : dates) {
      // One side is made a std::string because == on two char pointers would compare addresses,
      // not text.
      if (std::string(d.lang) == c.lang) {
        // The opening bracket is part of the prefix, so the date must end exactly where the
        // relative time begins.
        EXPECT_TRUE(past.StartsWith(u8(d.date) + " (")) << past;
      }
    }
    // A new record for each case. No player limits are set, so the line holds nothing but the
    // count.
    tourney_info_t info;
    info.state = TSTATE_SNG_WAITING;
    info.registered = c.n;
    EXPECT_EQ(detail_lines(info, 0).text[3].utf8_string(), c.registered);
  }
}

// The common starting record: 40 players left of 100 at 5 tables. It is returned by value, so a
// test can change its copy freely. Several expected strings are worked out from these numbers, so
// a change here has to be carried through to them.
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

// Sentences with two counts, each in its own plural form: the entrants and
// the tables of a tourney being seated, and the players still in, of the
// entrants, on the tables of a running one.
TEST_F(TourneyTexts, TwoCountsInEveryLanguage)
{
  struct Case {
    const char* lang;
    int n;                 // entrants and players still in; the tables are 101, 20, 5, 2, 1 for 1, 2, 5, 20, 101
    const char* seating;
    const char* running;
  };
  // The table counts run opposite to the player counts, so except for 5 the two numbers in a
  // sentence differ. A sentence that took the plural form of one count from the other would show
  // up.
  const Case cases[] = {
      {"en", 1, "We have 1 entrant on 101 tables", "1 remaining of 1 entrant on 101 tables"},
      {"en", 2, "We have 2 entrants on 20 tables", "2 remaining of 2 entrants on 20 tables"},
      {"en", 5, "We have 5 entrants on 5 tables", "5 remaining of 5 entrants on 5 tables"},
      {"en", 20, "We have 20 entrants on 2 tables", "20 remaining of 20 entrants on 2 tables"},
      {"en", 101, "We have 101 entrants on 1 table", "101 remaining of 101 entrants on 1 table"},
      {"ro", 1, "1 participant la 101 mese", "A rămas 1 din 1 participant, la 101 mese"},
      {"ro", 2, "2 participanți la 20 de mese", "Au rămas 2 din 2 participanți, la 20 de mese"},
      {"ro", 5, "5 participanți la 5 mese", "Au rămas 5 din 5 participanți, la 5 mese"},
      {"ro", 20, "20 de participanți la 2 mese", "Au rămas 20 din 20 de participanți, la 2 mese"},
      {"ro", 101, "101 participanți la 1 masă", "Au rămas 101 din 101 participanți, la 1 masă"},
      {"hu", 1, "1 nevező 101 asztalnál", "1 nevező közül 1 maradt, 101 asztalnál"},
      {"hu", 2, "2 nevező 20 asztalnál", "2 nevező közül 2 maradt, 20 asztalnál"},
      {"hu", 5, "5 nevező 5 asztalnál", "5 nevező közül 5 maradt, 5 asztalnál"},
      {"hu", 20, "20 nevező 2 asztalnál", "20 nevező közül 20 maradt, 2 asztalnál"},
      {"hu", 101, "101 nevező 1 asztalnál", "101 nevező közül 101 maradt, 1 asztalnál"},
      {"de", 1, "Wir haben 1 Teilnehmer an 101 Tischen", "1 Teilnehmer, noch 1 im Spiel, an 101 Tischen"},
      {"de", 2, "Wir haben 2 Teilnehmer an 20 Tischen", "2 Teilnehmer, noch 2 im Spiel, an 20 Tischen"},
      {"de", 5, "Wir haben 5 Teilnehmer an 5 Tischen", "5 Teilnehmer, noch 5 im Spiel, an 5 Tischen"},
      {"de", 20, "Wir haben 20 Teilnehmer an 2 Tischen", "20 Teilnehmer, noch 20 im Spiel, an 2 Tischen"},
      {"de", 101, "Wir haben 101 Teilnehmer an 1 Tisch", "101 Teilnehmer, noch 101 im Spiel, an 1 Tisch"},
      {"bg", 1, "Имаме 1 участник на 101 маси", "1 останал от 1 участник на 101 маси"},
      {"bg", 2, "Имаме 2 участници на 20 маси", "2 останали от 2 участници на 20 маси"},
      {"bg", 5, "Имаме 5 участници на 5 маси", "5 останали от 5 участници на 5 маси"},
      {"bg", 20, "Имаме 20 участници на 2 маси", "20 останали от 20 участници на 2 маси"},
      {"bg", 101, "Имаме 101 участници на 1 маса", "101 останали от 101 участници на 1 маса"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.n);
    ASSERT_TRUE(set_language(c.lang));
    tourney_info_t i = running();
    i.registered = c.n;
    i.remaining = c.n;
    i.table_count = c.n == 1 ? 101 : c.n == 2 ? 20 : c.n == 20 ? 2 : c.n == 101 ? 1 : 5;
    // Entrants and players left are equal here, so the average equals the starting chips: n * 100
    // / n = 100.
    i.start_chips = 100;  // an average without a thousands separator
    const wxString run = detail_lines(i, 0).text[3];
    // Cuts at the last comma, not the first, because the Romanian, Hungarian and German sentences
    // contain commas of their own. A comma inside the average would move the cut.
    EXPECT_EQ(run.BeforeLast(',').utf8_string(), c.running);  // then the average chips
    // The same record with another state: the sentence now uses the entrants and the tables and
    // leaves out the players still in.
    i.state = TSTATE_SEATING;
    EXPECT_EQ(detail_lines(i, 0).text[3].utf8_string(), c.seating);
  }
}

TEST_F(TourneyTexts, StateAndTimeLines)
{
  tourney_info_t i;
  // States are given as raw numbers so that 0 and the unknown 42 can be tried too; both give an
  // empty line. The phase changes the text in states 5 and 7, while the break text of state 6
  // appears without it. The space at the end of the rebuy text is part of the comparison.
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
  // Clears the state left behind by the loop, so the checks below start from an empty record.
  i = {};
  EXPECT_EQ(time_line_text(i), "");
  // The used flags tell whether a line is shown at all, separately from its text.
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
  // break_mins is 61, which is written as 1 h 1 m.
  tourney_info_t i = running();
  detail_lines_t d = detail_lines(i, 0);
  EXPECT_EQ(d.text[0], "[bNext break: in 1 h 1 m]");
  // Ante 0 now: no ante item; the next level has Ante 25.
  EXPECT_EQ(d.text[1], "Level 4: Blinds 50/100");
  EXPECT_EQ(d.text[2], "[bNext level: ] Ante 25 Blinds 75/150, in 7 m");
  // Average chips are entrants times starting chips over players left: 100 * 1500 / 40 = 3750.
  EXPECT_EQ(d.text[3], "40 remaining of 100 entrants on 5 tables, avg chips: 3,750");
  EXPECT_FALSE(d.used[4]);

  // Fixed limit stud with rebuys and add-ons, one table, nobody left.
  i.limit = 3;
  // The blinds keep their values from running() but must not appear now, as the line is built from
  // the bets and the bring-in. The next ante of 25 also comes from running().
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
  // With nobody left there is nothing to divide by, so the average is left out and the rebuys
  // follow directly after the tables.
  i.remaining = 0;
  i.rebuy_addon = 0x00010001;
  // One rebuy and two add-ons check the singular of one word and the plural of the other.
  i.rebuys = 1;
  i.addons = 2;
  i.addon_chips = 1000;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[1], "Level 4: Stakes 20/40 Ante 5 Bringin 7");
  EXPECT_EQ(d.text[2], "[bNext level: ]Stakes 30/60 Ante 25 Bringin 10, in 7 m");
  EXPECT_EQ(d.text[3], "0 remaining of 100 entrants on 1 table, 1 rebuy, 2 add-ons");

  // Chips in play past 32 bits: the average is computed in 64.
  i = running();
  // 4 entrants * 2000000000 = 8000000000 chips, and 2 players give 4000000000 each. The total
  // exceeds 32 bits, and the average alone is already above INT32_MAX.
  i.start_chips = 2000000000;
  i.registered = 4;
  i.remaining = 2;
  EXPECT_TRUE(detail_lines(i, 0).text[3].EndsWith("avg chips: 4,000,000,000")) << detail_lines(i, 0).text[3];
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
  // Seats open at 3600 - 1 = 3599 seconds. Here the minutes are rounded down to 59, unlike in
  // format_time_relative, and one second before the start still reads as "at start".
  i.seats_secs = 1;
  d = detail_lines(i, 0);
  // Plain square brackets start markup such as [b, so those meant to be seen carry a backslash.
  EXPECT_EQ(d.text[3], "5 registered players \\[min. 2\\]");
  EXPECT_EQ(d.text[1], "Seats will be available at start (in 59 m)");
  i.max_players = 10;
  // 3600 - 300 = 3300 seconds, which is 55 minutes.
  i.seats_secs = 300;
  d = detail_lines(i, 0);
  EXPECT_EQ(d.text[3], "5 registered players \\[min. 2, max. 10\\]");
  EXPECT_EQ(d.text[1], "Seats will be available 300 seconds before start (in 55 m)");

  // The player limits are still set in the record, but the seating sentence does not show them.
  i.state = TSTATE_SEATING;
  i.table_count = 2;
  EXPECT_EQ(detail_lines(i, 0).text[3], "We have 5 entrants on 2 tables");

  i.state = TSTATE_FINISHED;
  i.finish_time = 1797193800;
  i.rebuy_addon = 1;
  i.rebuys = 3;
  // The second argument is the current time. It lies 7200 seconds after the finish time, which
  // gives 2 hours ago.
  d = detail_lines(i, 1797193800 + 7200);
  EXPECT_EQ(d.text[0], "[bTourney finished at: ]Sun Dec 13 09:30PM 2026 OST (2 hours ago)");
  EXPECT_EQ(d.text[3], "We had 5 entrants for this tournament, 3 rebuys");
}

TEST_F(TourneyTexts, NameAndInfoLines)
{
  tourney_info_t i;
  // Byte 0x80 is the euro sign in the Windows code pages. The space after it also ends the hex
  // escape, which would otherwise swallow the digits. The name's own bold markup is removed and
  // its content kept, since the whole name is set in bold.
  i.name = "Big [b\x80 1000] Sunday";
  i.limit = 1;
  i.game = 1;
  EXPECT_EQ(name_line_text(i), wxString::FromUTF8("[bBig € 1000 Sunday]"));
  // A link inside a name is reduced to its visible name and its href is dropped, while an already
  // escaped bracket stays escaped.
  i.name = "Sat \\] [l|name=x|href=sbcmd:1]";
  // 9 << 10 is 9216; the text and the link show it shifted back down, as 9.
  i.satellite_target = 9 << 10;
  EXPECT_EQ(name_line_text(i), "[bSat \\] x] - satellite to [l|name=#T9|href=trny:9|color=|bold=1]");

  tourney_viewer_t guest;
  // A default viewer gets no MORE INFO link even when an address is given. With no buy-in the
  // tourney is a freeroll.
  EXPECT_EQ(info_line_text(i, 0, guest, "https://h/backend/index.php", 9216), "[bInfo: ]No Limit Hold'Em, Freeroll");
  // Amounts are in hundredths, so 1000 is €10. A negative added amount means a guarantee, and the
  // second argument is taken off it: 50000 - 1000 = 49000, shown as €490.
  i.buyin = 1000;
  i.fee = 100;
  i.added = -50000;
  EXPECT_EQ(info_line_text(i, 1000, guest, "", 9216),
            wxString::FromUTF8("[bInfo: ]No Limit Hold'Em, Buyin [b€10] + [b€1] - [b€490] guaranteed"));
  // The bounty is part of the buy-in and not on top of it: 1000 - 300 leaves €7, followed by the
  // €3 bounty and the €1 fee.
  i.bounty = 300;
  i.added = 500;
  EXPECT_EQ(info_line_text(i, 0, guest, "", 9216),
            wxString::FromUTF8("[bInfo: ]No Limit Hold'Em, Buyin [b€7] + [b€3] + [b€1] - [b€5] added"));
  // The second argument covers the added amount in full, 500 - 500 = 0, so the item disappears
  // instead of showing zero.
  i.added = 500;
  EXPECT_FALSE(info_line_text(i, 500, guest, "", 9216).Contains("added"));

  // The session id is larger than 32 bits can hold, so the link below also checks that it is
  // printed in full.
  tourney_viewer_t player{true, 42, 1234567890123ull};
  wxString line = info_line_text(i, 0, player, "https://h/backend/index.php", 9216);
  // The link carries the full number 9216, not the shifted one used in the satellite text.
  EXPECT_TRUE(line.EndsWith(" - [l|name=MORE INFO|href=https://h/backend/index.php?uid=42&sessid=1234567890123"
                            "&option=trnyinfo&trny=9216|color=#ffffff|bold=1]"))
      << line;
  // The session id never goes to a plain-http address.
  EXPECT_FALSE(info_line_text(i, 0, player, "http://h/backend/index.php", 9216).Contains("sessid"));
}

TEST_F(TourneyTexts, RedrawPlan)
{
  // The plan takes the new record first and the shown one second. Both are the same here, so it is
  // the empty panel state that makes everything due.
  tourney_info_t i = running();
  info_panel_state_t panel;
  // First drawing: everything of the state.
  info_redraw_t r = plan_info_redraw(i, i, panel);
  EXPECT_TRUE(r.name_and_info && r.state && r.time);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, true, true, true, false}));

  // Marks as present what the first plan asked for. From here on a line is due because of a
  // difference, not because it is missing.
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

  // Starts again from the shown record, so the phase change above does not leak into this check.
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
  // Both records are equal, so the redraw comes from rusers_done being set while rusers_done_shown
  // is not.
  r = plan_info_redraw(i, i, panel);
  EXPECT_TRUE(r.state);
  panel.rusers_done_shown = true;

  // State 8: lines 0 and 3 together, only when the finish time changes.
  i.state = TSTATE_FINISHED;
  // Lists exactly the lines a finished tourney uses. Otherwise a missing line would be due for
  // that reason alone.
  panel.have_detail = {true, false, false, true, false};
  // Copied after the state change, so the new state does not count as a difference and the finish
  // time can be tested by itself.
  tourney_info_t shown = i;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{}));
  i.finish_time = 5;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, false, false, true, false}));

  // State 1: the seats line goes with the registration line.
  i.state = TSTATE_ANNOUNCED;
  // Copied again before reg_secs changes, which leaves that field as the sole difference between
  // the two records.
  shown = i;
  panel.have_detail = {true, false, true, false, false};
  i.reg_secs = 99;
  r = plan_info_redraw(i, shown, panel);
  EXPECT_EQ(r.detail, (std::array<bool, 5>{true, false, true, false, false}));
}

TEST_F(TourneyTexts, TranslatedInEveryLanguage)
{
  tourney_info_t i = running();
  // English is left out because its texts are the catalog keys: a text without a translation would
  // come back in English and fail the checks below.
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    EXPECT_NE(state_line_text(i), "Tourney running");
    detail_lines_t d = detail_lines(i, 0);
    EXPECT_FALSE(d.text[3].StartsWith("40 remaining of")) << d.text[3];
    // The numbers are looked for anywhere in the text, as some languages put the entrants before
    // the players still in.
    EXPECT_TRUE(d.text[3].Contains("40")) << d.text[3];
    EXPECT_TRUE(d.text[3].Contains("100")) << d.text[3];
  }
}

// The level line and its items are whole texts of the catalog, so each
// language writes them in its own order and words; the kind of game keeps
// the room's own names in every language.
TEST_F(TourneyTexts, LevelInTheLanguagesOwnWordsGameAsItStands)
{
  tourney_info_t i = running();
  tourney_viewer_t guest;
  ASSERT_TRUE(set_language("hu"));
  EXPECT_EQ(detail_lines(i, 0).text[1], wxString::FromUTF8("4. szint: Vakok 50/100"));
  ASSERT_TRUE(set_language("bg"));
  EXPECT_EQ(detail_lines(i, 0).text[1], wxString::FromUTF8("Ниво 4: Блайндове 50/100"));
  EXPECT_TRUE(info_line_text(i, 0, guest, "", 9216).StartsWith(wxString::FromUTF8("[bИнфо: ]No Limit Hold'Em, ")))
      << info_line_text(i, 0, guest, "", 9216);
  // Limit 3 with game 5 is written as Limit Stud H/L. The level number 4 still comes from
  // running(), so the German line mixes it with the new bets.
  i.limit = 3;
  i.game = 5;
  i.level_flags = 1;
  i.ante = 5;
  i.small_bet = 20;
  i.big_bet = 40;
  i.bring_in = 7;
  ASSERT_TRUE(set_language("de"));
  EXPECT_EQ(detail_lines(i, 0).text[1], wxString::FromUTF8("Level 4: Einsätze 20/40 Ante 5 Bring-in 7"));
  EXPECT_TRUE(info_line_text(i, 0, guest, "", 9216).StartsWith("[bInfo: ]Limit Stud H/L, "));
}

}  // namespace
