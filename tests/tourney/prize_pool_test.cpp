/*
 * Tests the path from a tourney's settings to the prize panel a player reads. compute_prize_pool
 * turns a tourney, a list of payout rules and the total of the special prizes into a prize_pool_t,
 * and prize_panel_text lays that out as marked-up lines for a given number of rows. Shares go in
 * as parts of 10000 and come back in the same field as amounts. The panel call takes the scroll
 * position by reference and corrects it, so consecutive calls in a test share it. Texts follow the
 * current language, so set_language has to come before the call that builds them.
 */
#include "tourney/prize_pool.h"

#include "support/language_fixture.h"

#include <gtest/gtest.h>

namespace {

using PrizePool = LanguageTest;

// Fills in just three fields; the rest keep the defaults of tourney_info_t, so a test that needs a
// guarantee, a bounty or a satellite target sets it afterwards. The state matters to the panel: a
// cancelled tourney gives an empty one.
tourney_info_t money_tourney(money_t buyin, int32_t registered)
{
  tourney_info_t info;
  info.buyin = buyin;
  info.registered = registered;
  info.state = TSTATE_REGISTERING;
  return info;
}

// A rule reads: share, first place, last place, fewest entrants, most entrants. The share is in
// parts of 10000, so 5000 is half the pool and these three add up to all of it. They hold for 2 to
// 9 entrants.
const std::vector<payout_rule_t> three_places = {{5000, 1, 1, 2, 9}, {3000, 2, 2, 2, 9}, {2000, 3, 3, 2, 9}};

// In p.payouts the share field holds the amount for one place, no longer the fraction, so the
// result compares directly with expected payments in rule order.
std::vector<int32_t> amounts(const prize_pool_t& p)
{
  std::vector<int32_t> out;
  for (const payout_rule_t& r : p.payouts) out.push_back(r.share);
  return out;
}

TEST_F(PrizePool, PoolTable)
{
  struct Case {
    const char* what;
    tourney_info_t info;
    int64_t special;
    int64_t pool;
  };
  // Takes the tourney by value, so the change lands in a copy and base stays the same for the next
  // case.
  auto with = [](tourney_info_t i, auto change) {
    change(i);
    return i;
  };
  // The sign of added picks its meaning. Negative is a guarantee: -50000 lifts 20 x 1000 = 20000
  // to 50000 but leaves 60 x 1000 = 60000 alone. Positive goes on top: 20000 + 700 = 20700.
  const tourney_info_t base = money_tourney(1000, 20);
  // A bounty comes off each buy-in, (1000 - 250) x 20 = 15000, and a rebuy or add-on counts as one
  // more buy-in, (20 + 3 + 2) x 1000 = 25000. A sit'n'go uses sng_size in place of the registered
  // count. Points paid in do not count towards money prizes, which leaves the guarantee of 5000.
  // The last case shows that the pool is not held at zero.
  const Case cases[] = {
      {"buy-ins", base, 0, 20000},
      {"guarantee above the buy-ins", with(base, [](auto& i) { i.added = -50000; }), 0, 50000},
      {"buy-ins above the guarantee", with(base, [](auto& i) { i.added = -50000; i.registered = 60; }), 0, 60000},
      {"added money", with(base, [](auto& i) { i.added = 700; }), 0, 20700},
      {"bounty is not in the pool", with(base, [](auto& i) { i.bounty = 250; }), 0, 15000},
      {"rebuys and add-ons", with(base, [](auto& i) { i.rebuys = 3; i.addons = 2; }), 0, 25000},
      {"sit'n'go counts sng_size", with(base, [](auto& i) { i.kind = kSitAndGoKind; i.sng_size = 6; }), 0, 6000},
      {"points buy-in, money prizes: only the guarantee",
       with(base, [](auto& i) { i.flags = TFLAG_BUYIN_POINTS; i.added = -5000; }), 0, 5000},
      {"points buy-in and points prizes",
       with(base, [](auto& i) { i.flags = TFLAG_BUYIN_POINTS | TFLAG_PRIZES_POINTS; }), 0, 20000},
      {"special prizes off the pool", base, 1500, 18500},
      {"special prizes above the pool", base, 30000, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prize_pool_t p = compute_prize_pool(c.info, {}, c.special);
    // Both fields agree as long as the pool fits in 32 bits; the saturation test below shows where
    // they part.
    EXPECT_EQ(p.exact_pool, c.pool);
    EXPECT_EQ(p.prize_pool, c.pool);
    // Without rules nothing is paid out, however large the pool is.
    EXPECT_TRUE(p.payouts.empty());
    EXPECT_EQ(p.places_paid, 0);
  }
}

TEST_F(PrizePool, PayoutsAndRemainder)
{
  // The pool is 2000 x 5 = 10000, so each amount equals its share and no remainder is left.
  prize_pool_t p = compute_prize_pool(money_tourney(2000, 5), three_places, 0);
  EXPECT_EQ(amounts(p), (std::vector<int32_t>{5000, 3000, 2000}));
  EXPECT_EQ(p.places_paid, 3);

  // 9999: 4999, 2999, 1999 and the remainder 2 to the single first place.
  tourney_info_t odd = money_tourney(1, 9999);
  std::vector<payout_rule_t> wide = three_places;
  // three_places ends at 9 entrants and this tourney has 9999, so without the wider range no rule
  // would match.
  for (payout_rule_t& r : wide) r.max_entrants = 100000;
  p = compute_prize_pool(odd, wide, 0);
  EXPECT_EQ(amounts(p), (std::vector<int32_t>{5001, 2999, 1999}));

  // A first rule over three places keeps its truncated share: the places
  // shown never add up to more than the pool (33 x 3 = 99 of 100).
  p = compute_prize_pool(money_tourney(20, 5), {{3334, 1, 3, 1, 10}}, 0);
  EXPECT_EQ(amounts(p), (std::vector<int32_t>{33}));
  // One rule gives one payout row, but all three places it spans are counted.
  EXPECT_EQ(p.places_paid, 3);

  // Only the rules whose entrant range holds N apply.
  std::vector<payout_rule_t> ranges = {{10000, 1, 1, 2, 5}, {6000, 1, 1, 6, 20}, {4000, 2, 2, 6, 20}};
  // The pool is 100 x 10 = 1000. Ten entrants fall into the range 6 to 20, so those two rules pay
  // 600 and 400, and the rule for 2 to 5 entrants does not pay first place a second time.
  p = compute_prize_pool(money_tourney(100, 10), ranges, 0);
  EXPECT_EQ(amounts(p), (std::vector<int32_t>{600, 400}));
  EXPECT_EQ(p.payouts[0].first_place, 1);
  EXPECT_EQ(p.places_paid, 2);
  // Thirty entrants lie beyond each range, so a pool of 3000 still yields no payouts.
  p = compute_prize_pool(money_tourney(100, 30), ranges, 0);
  EXPECT_TRUE(p.payouts.empty());
  EXPECT_EQ(p.places_paid, 0);
}

TEST_F(PrizePool, LargeProductsSaturateWithoutOverflow)
{
  // 2 000 000 x 2000 entrants = 4e9: past 32 bits.
  tourney_info_t big = money_tourney(2000000, 2000);
  prize_pool_t p = compute_prize_pool(big, {{10000, 1, 1, 1, 5000}}, 0);
  EXPECT_EQ(p.exact_pool, 4000000000LL);
  // exact_pool keeps the 64-bit value, while prize_pool and the amounts stop at 2147483647 instead
  // of wrapping to a wrong or negative number.
  EXPECT_EQ(p.prize_pool, INT32_MAX);
  EXPECT_EQ(amounts(p), (std::vector<int32_t>{INT32_MAX}));

  // Buy-in less bounty is now 2^32 - 1 and the entries are 3 x (2^31 - 1). The product, about
  // 2.8e19, is past INT64_MAX (about 9.2e18), so a plain 64-bit multiplication would overflow too,
  // which is undefined for signed integers.
  big.buyin = INT32_MAX;
  big.bounty = INT32_MIN;
  big.rebuys = INT32_MAX;
  big.addons = INT32_MAX;
  big.registered = INT32_MAX;
  // The rule runs from place INT32_MIN to INT32_MAX, so its number of places does not fit in 32
  // bits either. The negative special total is subtracted and pushes the pool further up.
  p = compute_prize_pool(big, {{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}}, INT64_MIN / 4);
  EXPECT_EQ(p.prize_pool, INT32_MAX);
  // With the extremes swapped, buy-in less bounty is negative and the pool has to stop at the
  // lower limit.
  big.buyin = INT32_MIN;
  big.bounty = INT32_MAX;
  p = compute_prize_pool(big, {}, INT64_MAX / 4);
  EXPECT_EQ(p.prize_pool, INT32_MIN);
}

TEST_F(PrizePool, AmountTexts)
{
  tourney_info_t info;
  // The last argument asks for the unit. With it, 12345 is read as cents; without it, the bare
  // number is written with a thousands separator.
  EXPECT_EQ(format_amount(info, 12345, true), wxString::FromUTF8("€123.45"));
  EXPECT_EQ(format_amount(info, 12345, false), "12,345");
  info.flags = TFLAG_PRIZES_POINTS;
  EXPECT_EQ(format_amount(info, 1, true), "1 MP");
  EXPECT_EQ(format_amount(info, 2, true), "2 MPs");
  // format_amount goes by TFLAG_PRIZES_POINTS and format_buyin_amount by TFLAG_BUYIN_POINTS, so
  // with one flag set the other function still writes euros.
  EXPECT_EQ(format_buyin_amount(info, 2, true), wxString::FromUTF8("€0.02"));
  info.flags = TFLAG_BUYIN_POINTS;
  EXPECT_EQ(format_buyin_amount(info, 300, true), "300 MPs");
  // Whole euros drop the decimals: 300 is €3, while 2 is €0.02.
  EXPECT_EQ(format_amount(info, 300, true), wxString::FromUTF8("€3"));

  EXPECT_EQ(escape_link_field("a|b||c"), "a\\|b\\|\\|c");
  // The number shown is the id without its low 10 bits: 5120 >> 10 = 5.
  EXPECT_EQ(tourney_link(5120, "#36eaff"), "[l|name=#T5|href=trny:5|color=#36eaff|bold=1]");
  // The bar separates the fields of a link and the bracket closes it, so neither may appear raw in
  // a value. The bar gets a backslash; the bracket becomes a full-width one in the name and %5D in
  // the address.
  EXPECT_EQ(link_code("x|y]", "http://h/?a=1|2]", "", "1"), wxString::FromUTF8("[l|name=x\\|y］|href=http://h/?a=1\\|2%5D|color=|bold=1]"));

  // The scheme is matched without regard to case. A trny target needs at least one digit and
  // nothing but digits after the colon.
  EXPECT_TRUE(link_target_allowed("https://example.org/x"));
  EXPECT_TRUE(link_target_allowed("HTTP://example.org"));
  EXPECT_TRUE(link_target_allowed("trny:42"));
  EXPECT_FALSE(link_target_allowed("trny:"));
  EXPECT_FALSE(link_target_allowed("trny:4x"));
  EXPECT_FALSE(link_target_allowed("file:///etc/passwd"));
  EXPECT_FALSE(link_target_allowed("sbcmd:1"));
  EXPECT_FALSE(link_target_allowed("javascript:alert(1)"));
}

// One entry costs target_buyin + target_fee = 2200. The pool divided by that gives the number of
// entries, and what is left goes to the next place. Here 4400 / 2200 = 2 with nothing left, so no
// place line follows.
TEST_F(PrizePool, SatellitePanel)
{
  tourney_info_t info = money_tourney(1100, 4);  // pool 4400
  info.satellite_target = 7 << 10;
  info.target_buyin = 2000;
  info.target_fee = 200;
  prize_pool_t p = compute_prize_pool(info, {}, 0);
  int first = 0;
  prize_panel_t panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_FALSE(panel.centred);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€44]\n[b2] entries to "
                                           "[l|name=#T7|href=trny:7|color=#36eaff|bold=1]"));

  info.registered = 5;  // 5500 = 2 entries + 1100
  p = compute_prize_pool(info, {}, 0);
  panel = prize_panel_text(info, p, {}, 6, first);
  // Two entries take the first two places, so the remaining 1100 is shown for the 3rd.
  EXPECT_TRUE(panel.text.EndsWith(wxString::FromUTF8("\n[b3rd] place: [b€11]"))) << panel.text;

  info.registered = 1;  // less than one entry: the place line only
  p = compute_prize_pool(info, {}, 0);
  panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€11]\n[b1st] place: [b€11]"));

  // A target without a price: the total alone, no division.
  info.target_buyin = 0;
  info.target_fee = 0;
  panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€11]"));
  // A price below zero is treated like a price of zero.
  info.target_fee = -5;
  panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€11]"));
}

TEST_F(PrizePool, PayoutPanelAndScrolling)
{
  tourney_info_t info = money_tourney(100, 100);  // pool 10000
  std::vector<payout_rule_t> rules;
  for (int place = 1; place <= 10; ++place) rules.push_back({1000, place, place, 1, 1000});
  prize_pool_t p = compute_prize_pool(info, rules, 0);
  int first = 0;
  // The 6 rows include the two header lines, which leaves four payouts, starting at index first.
  prize_panel_t panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€100]\n[b10] places paid\n"
                                           "  [b1st] : [b€10]\n  [b2nd] : [b€10]\n  [b3rd] : [b€10]\n"
                                           "  [b4th] : [b€10]\n"));
  // Down stops at 6 (payouts 7 to 10), up at 0.
  for (int i = 0; i < 20; ++i) {
    // The position is moved blindly and the panel call writes the corrected value back. The last
    // start is 10 - 4 = 6. Without the write-back first would run on to 20, and scrolling up would
    // seem stuck until it got back to 6.
    ++first;
    prize_panel_text(info, p, {}, 6, first);
  }
  EXPECT_EQ(first, 6);
  panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_TRUE(panel.text.EndsWith(wxString::FromUTF8("  [b7th] : [b€10]\n  [b8th] : [b€10]\n  [b9th] : [b€10]\n"
                                                     "  [b10th] : [b€10]\n")));
  for (int i = 0; i < 20; ++i) {
    --first;
    prize_panel_text(info, p, {}, 6, first);
  }
  EXPECT_EQ(first, 0);

  // No rows configured in the skin: headers only, no negative counts.
  panel = prize_panel_text(info, p, {}, 0, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€100]\n[b10] places paid\n"));
  EXPECT_EQ(first, 0);

  // A range row, and special prizes beside single places.
  std::vector<special_prize_t> prizes = {{0, 1, "Trophy"}};
  // The share holds per place: places 2 and 3 get 2500 each and are shown in one row with the
  // amount for one.
  p = compute_prize_pool(info, {{5000, 1, 1, 1, 1000}, {2500, 2, 3, 1, 1000}}, 0);
  panel = prize_panel_text(info, p, prizes, 6, first);
  EXPECT_EQ(panel.text, wxString::FromUTF8("Total prize pool: [b€100]\n[b3] places paid\n"
                                           "  [b1st] : Trophy + [b€50]\n  [b2nd] - [b3rd] : [b€25]\n"));
}

TEST_F(PrizePool, SpecialPrizeLayoutAndCentredMessages)
{
  tourney_info_t info = money_tourney(0, 10);  // freeroll
  int first = 0;
  // With no buy-in the pool is 0. A rule matching the 10 entrants is what separates the freeroll
  // message from the one about missing prize info.
  prize_pool_t p = compute_prize_pool(info, {{10000, 1, 1, 1, 100}}, 0);
  prize_panel_t panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_TRUE(panel.centred);
  EXPECT_EQ(panel.text, "This is a freeroll tourney.");

  p = compute_prize_pool(info, {{10000, 1, 1, 50, 100}}, 0);  // no rule for 10
  panel = prize_panel_text(info, p, {}, 6, first);
  EXPECT_TRUE(panel.centred);
  EXPECT_EQ(panel.text, "No prize info available yet.");

  std::vector<special_prize_t> prizes = {{100, 1, "Seat A"}, {100, 2, "Seat B"}};
  p = compute_prize_pool(info, {}, special_prizes_total(prizes));
  EXPECT_EQ(p.prize_pool, -200);  // the special prizes make it negative
  // The total line is left out for the negative pool, and the special prizes are listed as
  // ordinary, uncentred rows.
  panel = prize_panel_text(info, p, prizes, 6, first);
  EXPECT_FALSE(panel.centred);
  EXPECT_EQ(panel.text, "[b2] special prizes\n  [b1st] : Seat A\n  [b2nd] : Seat B\n");

  // The state wins over the content: the same pool and prizes now give nothing at all.
  info.state = TSTATE_CANCELLED;
  panel = prize_panel_text(info, p, prizes, 6, first);
  EXPECT_TRUE(panel.empty);
  EXPECT_TRUE(panel.text.empty());
}

TEST_F(PrizePool, TextsFollowTheLanguage)
{
  tourney_info_t info = money_tourney(0, 10);
  int first = 0;
  prize_pool_t p = compute_prize_pool(info, {}, 0);
  // A null text asks just that the result differ from the English one, so an entry that comes back
  // in English fails without the translation being repeated here.
  const struct {
    const char* lang;
    const char* text;
  } cases[] = {{"en", "No prize info available yet."}, {"de", nullptr}, {"hu", nullptr}, {"ro", nullptr}, {"bg", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    // ASSERT stops the test here, since the checks below would otherwise run in the wrong
    // language.
    ASSERT_TRUE(set_language(c.lang));
    wxString text = prize_panel_text(info, p, {}, 6, first).text;
    if (c.text)
      EXPECT_EQ(text, c.text);
    else
      EXPECT_NE(text, "No prize info available yet.");  // translated
    tourney_info_t points;
    points.flags = TFLAG_PRIZES_POINTS;
    EXPECT_NE(format_amount(points, 2, true), wxString()) ;
  }
}

// The prize list as each language writes its lines: the place the catalog
// formats and the amount as one catalog text (German "1. Platz: ...", not
// "1. : ..."), the count of places paid in the language's plural forms.
TEST_F(PrizePool, PrizeLinesInEveryLanguage)
{
  tourney_info_t info = money_tourney(100, 200);  // pool 20000
  std::vector<payout_rule_t> rules;
  // English needs each of these: 11 takes "th" although it ends in 1, while 21 and 101 take "st"
  // again.
  for (int place : {1, 2, 3, 11, 21}) rules.push_back({500, place, place, 1, 1000});
  rules.push_back({50, 22, 100, 1, 1000});
  rules.push_back({500, 101, 101, 1, 1000});
  const prize_pool_t p = compute_prize_pool(info, rules, 0);
  ASSERT_EQ(p.payouts.size(), 7u);
  struct Case {
    const char* lang;
    const char* paid;                  // the count line, %s the bold count
    const char* line;                  // a single place: %1$s the bold place, %2$s the bold amount
    const char* range;                 // places 22 to 100
    std::vector<const char*> places;   // 1, 2, 3, 11, 21, 101 as the place stands
  };
  const Case cases[] = {
      {"en", "%s places paid", "  %1$s : %2$s", "  [b22nd] - [b100th] : %s", {"1st", "2nd", "3rd", "11th", "21st", "101st"}},
      {"ro", "%s locuri plătite", "  Locul %1$s: %2$s", "  Locurile [b22]–[b100]: %s", {"1", "2", "3", "11", "21", "101"}},
      {"hu", "%s díjazott hely", "  %1$s hely: %2$s", "  [b22.]–[b100.] hely: %s", {"1.", "2.", "3.", "11.", "21.", "101."}},
      {"de", "%s bezahlte Plätze", "  %1$s Platz: %2$s", "  [b22.]–[b100.] Platz: %s", {"1.", "2.", "3.", "11.", "21.", "101."}},
      {"bg", "%s платени места", "  Място %1$s: %2$s", "  Места [b22]–[b100]: %s", {"1", "2", "3", "11", "21", "101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ASSERT_TRUE(set_language(c.lang));
    int first = 0;
    // Nine rows hold the two header lines and all seven payouts, so nothing is scrolled out of
    // view.
    const wxString text = prize_panel_text(info, p, {}, 9, first).text;
    wxString want = text.BeforeFirst('\n') + "\n";  // the total's own line is tested elsewhere
    // The count is the highest paid place. The rules cover just 5 + 79 + 1 = 85 places, as 4 to 10
    // and 12 to 20 have none.
    want += wxString::Format(wxString::FromUTF8(c.paid), "[b101]") + "\n";
    // Moves on at single places only. The range row takes no entry, so place 101 is places[5].
    size_t place = 0;
    for (const payout_rule_t& r : p.payouts) {
      // The amount is taken from the computed payouts, so this test checks the wording and not the
      // division of the pool.
      const wxString amount = "[b" + format_amount(info, r.share, true) + "]";
      if (r.first_place != r.last_place)
        want += wxString::Format(wxString::FromUTF8(c.range), amount) + "\n";
      else
        want += wxString::Format(wxString::FromUTF8(c.line), "[b" + wxString::FromUTF8(c.places[place++]) + "]", amount) +
                "\n";
    }
    EXPECT_EQ(text.utf8_string(), want.utf8_string());
  }

  // One place paid, one special prize: the singular forms.
  const prize_pool_t one = compute_prize_pool(info, {{10000, 1, 1, 1, 1000}}, 0);
  const std::vector<special_prize_t> trophy = {{0, 1, "Trophy"}};
  // A freeroll without rules has no total line, so its text begins with the count of special
  // prizes. The panel for one does have a total, which is why its second line is cut out below.
  const prize_pool_t freeroll = compute_prize_pool(money_tourney(0, 10), {}, 0);
  const struct {
    const char* lang;
    const char* paid;
    const char* special;
  } singular[] = {{"en", "[b1] place paid\n", "[b1] special prize\n"},
                  {"ro", "[b1] loc plătit\n", "[b1] premiu special\n"},
                  {"hu", "[b1] díjazott hely\n", "[b1] különdíj\n"},
                  {"de", "[b1] bezahlter Platz\n", "[b1] Sonderpreis\n"},
                  {"bg", "[b1] платено място\n", "[b1] специална награда\n"}};
  for (const auto& c : singular) {
    SCOPED_TRACE(c.lang);
    ASSERT_TRUE(set_language(c.lang));
    int first = 0;
    EXPECT_EQ((prize_panel_text(info, one, {}, 9, first).text.AfterFirst('\n').BeforeFirst('\n') + "\n").utf8_string(),
              c.paid);
    EXPECT_TRUE(prize_panel_text(money_tourney(0, 10), freeroll, trophy, 9, first).text.StartsWith(wxString::FromUTF8(c.special)));
  }
}

}  // namespace
