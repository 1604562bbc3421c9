#include "common/typed_amount.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct LanguageScope {
  explicit LanguageScope(const char* code) { set_text_language(code); }
  ~LanguageScope() { set_text_language("en"); }
};

const wxString nb(wxUniChar(0x00A0));
const wxString euro(euro_sign);

// What comes of a typed text: a value, a refusal naming the form expected
// (F), a refusal that says chips are whole (W), or one that says the amount
// is too large and names the largest (L).
constexpr long long F = -1, W = -2, L = -3;

// The groups of languages that write numbers alike.
enum { EN, DE_RO, HU_BG };

struct amount_case_t {
  const char* typed;
  bool cents;
  long long result[3];  // en; de and ro; hu and bg
};

// Every typed text the walkthrough met, as a player of each language may
// type it, into an amount of money and into a number of chips.
const amount_case_t kCases[] = {
    {"10,50", true, {F, 1050, 1050}},
    {"10.50", true, {1050, 1050, 1050}},
    {"1.234,50", true, {F, 123450, F}},
    {"1,234.50", true, {123450, F, F}},
    {"1 234,50", true, {F, F, 123450}},
    {"450.00", true, {45000, 45000, 45000}},
    {"450,00", true, {F, 45000, 45000}},
    {"410,50", true, {F, 41050, 41050}},
    {"10,5", true, {F, 1050, 1050}},
    {"10,505", true, {1050500, F, F}},  // English groups: ten thousand and more
    {",50", true, {F, 50, 50}},
    {"1.2.3", true, {F, F, F}},
    {"\u20AC10", true, {1000, 1000, 1000}},
    {"", true, {0, 0, 0}},
    {"10,50", false, {F, W, W}},
    {"10.50", false, {W, W, W}},
    {"1.234,50", false, {F, W, F}},
    {"1,234.50", false, {W, F, F}},
    {"1 234,50", false, {F, F, W}},
    {"450.00", false, {450, 450, 450}},
    {"450,00", false, {F, 450, 450}},
    {"410,50", false, {F, W, W}},
    {"10,5", false, {F, W, W}},
    {"10,505", false, {10505, F, F}},
    {",50", false, {F, W, W}},
    {"1.2.3", false, {F, F, F}},
    {"\u20AC10", false, {F, F, F}},
    {"", false, {0, 0, 0}},
    // Beyond the walkthrough's list: groups, blanks, signs and size.
    {"1,500", false, {1500, F, F}},
    {"1.500", false, {F, 1500, F}},
    {"1 500", false, {F, F, 1500}},
    {"1\u00A0500", false, {F, F, 1500}},  // the no-break space the screen writes
    {"1,50,000", false, {F, F, F}},
    {"12,3456", false, {F, F, F}},
    {"1.000.000", true, {F, 100000000, F}},
    {" 10,50 \u20AC", true, {F, 1050, 1050}},
    {"\u20AC 1,234", true, {123400, F, F}},
    {"-5", true, {F, F, F}},
    {"+5", false, {F, F, F}},
    {"5e3", false, {F, F, F}},
    {"\u20AC", true, {F, F, F}},
    {",", true, {F, F, F}},
    {"12.", true, {1200, 1200, 1200}},
    {"21474836.47", true, {INT_MAX, INT_MAX, INT_MAX}},
    {"21474836.48", true, {L, L, L}},
    {"2147483647", false, {INT_MAX, INT_MAX, INT_MAX}},
    {"99999999999999999999", false, {L, L, L}},
};

// No grouped number begins with a 0 group: "0,500" is never five hundred.
const amount_case_t kLeadingZeroCases[] = {
    {"0,500", true, {F, F, F}},
    {"0,500", false, {F, F, F}},
    {"0.500", true, {F, F, F}},
    {"0.500", false, {F, F, F}},
    {"0 500", true, {F, F, F}},
    {"0 500", false, {F, F, F}},
    {"0\u00A0500", false, {F, F, F}},
    {"\u20AC0,500", true, {F, F, F}},
    {"00,500", false, {F, F, F}},
    {"0,500,000", false, {F, F, F}},
    {"0.500.000", true, {F, F, F}},
    {"0,500.00", true, {F, F, F}},
    {"0.500,00", true, {F, F, F}},
    {"0,50", true, {F, 50, 50}},
    {"0.50", true, {50, 50, 50}},
    {"0500", false, {500, 500, 500}},  // no group: the 0 only leads
};

// Well-formed but over the largest amount: too large, naming the largest.
const amount_case_t kTooLargeCases[] = {
    {"99999999999", true, {L, L, L}},
    {"99999999999", false, {L, L, L}},
    {"\u20AC 99999999999", true, {L, L, L}},
    {"2147483648", false, {L, L, L}},
    {"2,147,483,648", false, {L, F, F}},
    {"2.147.483.648", false, {F, L, F}},
    {"2 147 483 648", false, {F, F, L}},
    {"21,474,836.48", true, {L, F, F}},
    {"21.474.836,48", true, {F, L, F}},
    {"21 474 836,48", true, {F, F, L}},
    {"99999999999,50", false, {F, L, L}},
    // Its form is judged first.
    {"99999999999.505", true, {F, F, F}},
    {"99999999999,5,0", false, {F, F, F}},
};

template <size_t N>
void check_cases(const amount_case_t (&cases)[N])
{
  const struct {
    const char* code;
    int writing;
  } languages[] = {{"en", EN}, {"de", DE_RO}, {"ro", DE_RO}, {"hu", HU_BG}, {"bg", HU_BG}};
  for (const auto& lang : languages) {
    LanguageScope scope(lang.code);
    for (const amount_case_t& c : cases) {
      SCOPED_TRACE(std::string(lang.code) + " " + (c.cents ? "money" : "chips") + " \"" + c.typed + "\"");
      const typed_amount_t r = read_typed_amount(wxString::FromUTF8(c.typed), c.cents);
      const long long want = c.result[lang.writing];
      if (want >= 0) {
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.value, want);
        EXPECT_TRUE(r.error.empty());
        continue;
      }
      EXPECT_FALSE(r.ok) << r.value;
      ASSERT_FALSE(r.error.empty());
      if (want == W) {
        EXPECT_TRUE(r.error.Contains("whole")) << r.error;
      } else if (want == L) {
        EXPECT_TRUE(r.error.Contains("too large")) << r.error;
        EXPECT_TRUE(r.error.Contains(" " + money_display_text(INT_MAX, c.cents) + ".")) << r.error;
      } else if (c.cents) {
        // The form expected, in the language's writing.
        EXPECT_TRUE(r.error.Contains(lang.writing == EN ? " 10.50" : " 10,50")) << r.error;
      } else {
        EXPECT_TRUE(r.error.Contains(" 450")) << r.error;
      }
    }
  }
}

TEST(Amount, TypedTextsInEveryLanguageAndFieldKind) { check_cases(kCases); }

TEST(Amount, LeadingZeroGroupIsRefusedNotReadAsThousands) { check_cases(kLeadingZeroCases); }

TEST(Amount, TooLargeAmountIsRefusedNamingTheLargest) { check_cases(kTooLargeCases); }

// Chips typed with decimals: the message names the whole number typed.
TEST(Amount, ChipsWithDecimalsAreRefusedWithTheWholeNumber)
{
  LanguageScope scope("hu");
  const typed_amount_t r = read_typed_amount("1 410,50", false);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.Contains("1" + nb + "410")) << r.error;
}

// What the screen and the edit fields show is read back as the same
// amount, in every language.
TEST(Amount, ReadsBackEveryFormTheScreenWrites)
{
  const money_t amounts[] = {0, 5, 50, 99950, 123400, 1234567, 100000000, INT_MAX};
  for (const char* code : {"en", "de", "ro", "hu", "bg"}) {
    LanguageScope scope(code);
    for (money_t a : amounts) {
      SCOPED_TRACE(std::string(code) + " " + std::to_string(a));
      for (bool decimals : {false, true}) {
        const typed_amount_t money = read_typed_amount(money_display_text(a, true, decimals), true);
        EXPECT_TRUE(money.ok) << money_display_text(a, true, decimals) << ": " << money.error;
        EXPECT_EQ(money.value, a);
      }
      const typed_amount_t chips = read_typed_amount(money_display_text(a, false), false);
      EXPECT_TRUE(chips.ok) << money_display_text(a, false) << ": " << chips.error;
      EXPECT_EQ(chips.value, a);
    }
  }
}

}  // namespace
