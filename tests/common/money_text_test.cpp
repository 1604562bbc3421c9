/*
 * Compares the text made from amounts, plain numbers, ordinals and Hungarian endings with the
 * exact strings expected. The language is shared state set through set_text_language, not an
 * argument of the calls, so LanguageScope switches it for one block. Checks made outside such a
 * scope count on English being in force, and a test that left another language behind would upset
 * the ones after it.
 */
#include "common/money_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const wxString euro(euro_sign);

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The destructor sets English, not the language that was in force before, so a scope opened inside
// another would leave English for the rest of the outer block.
struct LanguageScope {
  explicit LanguageScope(const char* code) { set_text_language(code); }
  ~LanguageScope() { set_text_language("en"); }
};

// Cents are written only when they are not zero: 1250 gives 12.50, but 1200 gives 12. INT_MIN is
// among the cases because its magnitude, 2147483648, does not fit an int, so negating the amount
// as an int would overflow.
TEST(MoneyText, FormatsChipsAndCents)
{
  struct Case { money_t amount; bool cents; wxString text; };
  const Case cases[] = {
      {0, true, euro + "0"},
      {7, true, euro + "0.07"},
      {-5, true, "-" + euro + "0.05"},
      {1250, true, euro + "12.50"},
      {1200, true, euro + "12"},
      {100, false, "100"},
      {-100, false, "-100"},
      {INT_MIN, false, "-2147483648"},
      {INT_MIN, true, "-" + euro + "21474836.48"},
      {INT_MAX, true, euro + "21474836.47"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(money_to_text(c.amount, c.cents), c.text);
  }
}

// What the screen shows: grouped digits and the decimal mark of each
// language; the plain forms of files and edit fields stay as they were.
TEST(MoneyText, ShownNumbersFollowTheLanguage)
{
  // The group mark expected in Hungarian and Bulgarian; an ordinary space in its place would
  // compare unequal.
  const wxString nb(wxUniChar(0x00A0));
  struct Case {
    const char* lang;
    wxString million, pot, cents, whole_even, negative;
  };
  const Case cases[] = {
      {"en", "1,000,000", "1,234,567", euro + "1,234.50", euro + "400.00", "-" + euro + "1,000.05"},
      {"de", "1.000.000", "1.234.567", euro + "1.234,50", euro + "400,00", "-" + euro + "1.000,05"},
      {"ro", "1.000.000", "1.234.567", euro + "1.234,50", euro + "400,00", "-" + euro + "1.000,05"},
      {"hu", "1" + nb + "000" + nb + "000", "1" + nb + "234" + nb + "567", euro + "1" + nb + "234,50",
       euro + "400,00", "-" + euro + "1" + nb + "000,05"},
      {"bg", "1" + nb + "000" + nb + "000", "1" + nb + "234" + nb + "567", euro + "1" + nb + "234,50",
       euro + "400,00", "-" + euro + "1" + nb + "000,05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageScope lang(c.lang);
    EXPECT_EQ(number_text(1000000), c.million);
    EXPECT_EQ(money_display_text(1234567, false), c.pot);
    EXPECT_EQ(money_display_text(123450, true), c.cents);
    EXPECT_EQ(money_display_text(40000, true, true), c.whole_even);
    EXPECT_EQ(money_display_text(-100005, true), c.negative);
    // Short numbers are not grouped; whole euros without decimals unless asked.
    EXPECT_EQ(number_text(999), "999");
    EXPECT_EQ(number_text(-1000).Left(2), "-1");
    EXPECT_EQ(money_display_text(40000, true), euro + "400");
    // The second character of the million text is the group mark, so 40000 chips must read
    // "40,000" in English and "40.000" in German. Asking for decimals changes nothing for chips.
    EXPECT_EQ(money_display_text(40000, false, true), "40" + wxString(c.million[1]) + "000");
    // The plain form does not change.
    EXPECT_EQ(money_to_text(123450, true), euro + "1234.50");
  }
  LanguageScope lang("en");
  // LLONG_MIN has no positive counterpart in long long, so a plain negation before writing the
  // digits would overflow.
  EXPECT_EQ(number_text(LLONG_MIN), "-9,223,372,036,854,775,808");
  EXPECT_EQ(money_display_text(INT_MIN, true), "-" + euro + "21,474,836.48");
}

TEST(MoneyText, DecimalsForAWholeListOrNone)
{
  const money_t mixed[] = {40000, 8725, 100};
  const money_t whole[] = {40000, 100, 0};
  EXPECT_TRUE(list_needs_decimals(mixed, 3, true));
  EXPECT_FALSE(list_needs_decimals(whole, 3, true));
  EXPECT_FALSE(list_needs_decimals(mixed, 3, false));  // chips
  EXPECT_FALSE(list_needs_decimals(nullptr, 0, true));
  const money_t negative[] = {-5};
  // In C++ -5 % 100 is -5, so a test for a remainder above zero would miss these cents.
  EXPECT_TRUE(list_needs_decimals(negative, 1, true));
  // The 50 needs decimals, so the whole euro beside it is written 1.00 too; 1000 and 100 are both
  // whole and stay short.
  EXPECT_EQ(even_amounts({50, 100}, true, "/"), euro + "0.50/" + euro + "1.00");
  EXPECT_EQ(even_amounts({1000, 100}, true, "+"), euro + "10+" + euro + "1");
  EXPECT_EQ(even_amounts({1000, 2000}, false, "/"), "1,000/2,000");
}

TEST(MoneyText, TrimsOneEnd)
{
  wxString s = " \t a b \t ";
  trim_blanks(s, false);
  EXPECT_EQ(s, "a b \t ");
  trim_blanks(s, true);
  EXPECT_EQ(s, "a b");
  wxString blank = " \t ";
  trim_blanks(blank, true);
  EXPECT_EQ(blank, "");
}

TEST(MoneyText, OrdinalsFollowTheLanguage)
{
  // The last digit picks the ending, except that numbers ending in 11, 12 or 13 take "th": 101
  // gives 101st, but 111 gives 111th.
  const std::pair<int, const char*> english[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"}, {12, "12th"},
      {13, "13th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}, {0, "0th"},
  };
  for (auto [n, text] : english) EXPECT_EQ(ordinal_text(n), text) << n;
  LanguageScope de("de");
  EXPECT_EQ(ordinal_text(3), "3.");
  EXPECT_EQ(ordinal_text(11), "11.");
}

TEST(MoneyText, HungarianSuffixesOnlyInHungarian)
{
  EXPECT_EQ(hu_number_suffix(1, false, false), "");
  EXPECT_EQ(hu_from_suffix(0), "");
  EXPECT_EQ(hu_to_suffix(), "");

  LanguageScope hu("hu");
  struct Case { int n; bool cents; bool front; };
  // With cents, 1500 stands for 15 and takes the same -re, and 300 stands for 3 and takes -ra. The
  // sign does not count: -1 goes with 1, and -16 with 16.
  const Case cases[] = {
      {1, false, true},        {3, false, false},    {10, false, true},   {20, false, false},
      {40, false, true},       {100, false, false},  {1000, false, true}, {2000, false, true},
      {1000000, false, false}, {0, false, false},    {15, false, true},   {16, false, false},
      {1500, true, true},      {1250, true, true},   {300, true, false},  {-1, false, true},
      {-16, false, false},     {INT_MIN, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(hu_number_suffix(c.n, c.cents, false), c.front ? "-re" : "-ra");
    EXPECT_EQ(hu_number_suffix(c.n, c.cents, true), c.front ? U("-r\xC5\x91l") : U("-r\xC3\xB3l"));
  }
  // Rank names take their endings without a hyphen; a final a/e grows long.
  const wxString tol = U("t\xC5\x91l"), tal = U("t\xC3\xB3l");
  const wxString expected[13] = {tol, tal, tol, tol, tal, tol, tal, tol, tol, tal, tal, tal, tal};
  for (int rank = 0; rank < 13; ++rank) EXPECT_EQ(hu_from_suffix(rank), expected[rank]) << rank;
  EXPECT_EQ(hu_to_suffix(), "ig");
  EXPECT_EQ(hu_attach(U("\xC3\x96t\xC3\xB6s"), tol), U("\xC3\x96t\xC3\xB6st\xC5\x91l"));  // Ötöstől
  EXPECT_EQ(hu_attach(U("D\xC3\xA1ma"), "ig"), U("D\xC3\xA1m\xC3\xA1ig"));                 // Dámáig
  EXPECT_EQ(hu_attach(U("Kettes"), tol), U("Kettest\xC5\x91l"));
  EXPECT_EQ(hu_attach("Bubi", ""), "Bubi");
}

}  // namespace
