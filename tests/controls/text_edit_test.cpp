// The text control's editing model and the text fields' character rules,
// without a window: keys, selection, paste, scrolling and hit testing with a
// fixed-width measure, and the rule table of every kind of field.
#include "controls/spin_ctrl.h"
#include "controls/text_edit.h"
#include "controls/text_validator.h"

#include "common/codepage.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Every character is 7 px wide; counts the measurements.
class FixedMeasure : public text_width_measure {
public:
  // Seven pixels per character puts boundary n at x = 7n, so the expected hit tests and scroll
  // positions below can be worked out by hand: x 24 lies between boundary 3 (21) and boundary 4
  // (28).
  int text_width(const wxString& text) override
  {
    ++calls;
    return 7 * int(text.length());
  }
  // Runs on over all editors that share this measure, so a test that wants the cost of a few calls
  // has to zero it first.
  long calls = 0;
};

// Builds a typed character. Only ch is filled in and key keeps its default, which is what lets
// U+013A arrive as a letter although the same number is also the code of the Left key.
edit_key_t ch(int c, bool ctrl = false, bool alt = false)
{
  edit_key_t k;
  k.ch = c;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

// Builds a key press that carries no character. The code may also be a control code, which is how
// Ctrl+A (1), Ctrl+C (3) and Ctrl+V (22) are passed in below.
edit_key_t key(int code, bool shift = false, bool ctrl = false)
{
  edit_key_t k;
  k.key = code;
  k.shift = shift;
  k.ctrl = ctrl;
  return k;
}

const edit_key_t kLeft = key(EDIT_KEY_LEFT), kShiftLeft = key(EDIT_KEY_LEFT, true);
const edit_key_t kShiftRight = key(EDIT_KEY_RIGHT, true), kShiftHome = key(EDIT_KEY_HOME, true);
const edit_key_t kBack = key(EDIT_KEY_BACK), kDelete = key(EDIT_KEY_DELETE), kEnd = key(EDIT_KEY_END);

// The wire code page is shared by the whole program and decides which characters are accepted. It
// is set before each test and put back afterwards, so a test that switches to 1251 cannot change
// the results of the next one.
class Edit : public ::testing::Test {
protected:
  void SetUp() override { set_wire_codepage(codepage_t::cp1250); }
  void TearDown() override { set_wire_codepage(codepage_t::cp1250); }
  // The editor is returned by value but goes on measuring through the fixture's object, so it must
  // not outlive the test. At the default 200 pixels the short texts used here fit without
  // scrolling.
  TextEdit make(const wxString& text, int width = 200, bool password = false)
  {
    TextEdit e;
    e.set_measure(&measure);
    e.set_width(width);
    e.set_password(password);
    e.set_value(text);
    return e;
  }
  FixedMeasure measure;
};

wxString sel(const TextEdit& e) { return e.selected_text(); }

TEST_F(Edit, KeyTable)
{
  struct row_t {
    const char* name;
    wxString text;
    int caret;  // -1: enter by focus (whole text selected)
    std::vector<edit_key_t> keys;
    wxString value;
    int caret_after;
    wxString selected;
    // The result of the last key only; what earlier keys of the row returned is not compared.
    edit_result last;
  } rows[] = {
      {"focus on an empty text selects nothing", "", -1, {}, "", 0, "", edit_result::handled},
      {"typing replaces a focus selection", "abc", -1, {ch('x')}, "x", 1, "", edit_result::changed},
      {"shift left three times", "hello", 5, {kShiftLeft, kShiftLeft, kShiftLeft}, "hello", 2, "llo",
       edit_result::handled},
      {"then shift right", "hello", 5, {kShiftLeft, kShiftLeft, kShiftLeft, kShiftRight}, "hello", 3, "lo",
       edit_result::handled},
      {"shift home from select-all clears", "hello", -1, {kShiftHome}, "hello", 0, "", edit_result::handled},
      {"left clears a selection and moves", "hello", -1, {kLeft}, "hello", 4, "", edit_result::handled},
      {"backspace at the start changes nothing", "abc", 0, {kBack}, "abc", 0, "", edit_result::handled},
      {"backspace removes before the caret", "abc", 2, {kBack}, "ac", 1, "", edit_result::changed},
      {"backspace deletes a selection", "abc", -1, {kBack}, "", 0, "", edit_result::changed},
      {"delete at the end still counts", "abc", 3, {kDelete}, "abc", 3, "", edit_result::changed},
      {"delete removes at the caret", "abc", 1, {kDelete}, "ac", 1, "", edit_result::changed},
      {"end moves to the end", "abc", 0, {kEnd}, "abc", 3, "", edit_result::handled},
      // Characters: Latin-2, the euro sign, a code that is also a key code
      // (U+013A, "left" as a key), AltGr (Ctrl and Alt together).
      {"latin-2 letter", "ab", 1, {ch(0x0151)}, wxString::FromUTF8("a\xC5\x91" "b"), 2, "", edit_result::changed},
      {"euro sign", "5", 1, {ch(0x20AC)}, wxString::FromUTF8("5\xE2\x82\xAC"), 2, "", edit_result::changed},
      {"U+013A is a character, not Left", "a", 1, {ch(0x013A)}, wxString::FromUTF8("a\xC4\xBA"), 2, "",
       edit_result::changed},
      {"AltGr character", "", 0, {ch('@', true, true)}, "@", 1, "", edit_result::changed},
      {"Cyrillic is refused in 1250", "a", 1, {ch(0x0436)}, "a", 1, "", edit_result::refused},
      {"C1 control refused", "a", 1, {ch(0x85)}, "a", 1, "", edit_result::refused},
      {"Ctrl+letter is a shortcut", "a", 1, {ch('b', true)}, "a", 1, "", edit_result::pass_on},
      {"Ctrl+A selects the whole text", "abc", 1, {ch('a', true)}, "abc", 3, "abc", edit_result::handled},
      {"Ctrl+A as its control code", "abc", 0, {key(1, false, true)}, "abc", 3, "abc", edit_result::handled},
      {"Ctrl+A on an empty text", "", 0, {key(1, false, true)}, "", 0, "", edit_result::handled},
      {"typing replaces what Ctrl+A selected", "abc", 1, {key(1, false, true), ch('x')}, "x", 1, "",
       edit_result::changed},
      {"Ctrl+C with a selection", "abc", -1, {key(3, false, true)}, "abc", 3, "abc", edit_result::copy},
      {"Ctrl+C without one", "abc", 1, {key(3, false, true)}, "abc", 1, "", edit_result::handled},
      {"Ctrl+V", "abc", 1, {key(22, false, true)}, "abc", 1, "", edit_result::paste},
      {"Ctrl+X is passed on", "abc", -1, {key(24, false, true)}, "abc", 3, "abc", edit_result::pass_on},
      {"Tab is passed on", "abc", 1, {key(9)}, "abc", 1, "", edit_result::pass_on},
      {"Enter is passed on", "abc", 1, {key(13)}, "abc", 1, "", edit_result::pass_on},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.name);
    TextEdit e = make(r.text);
    // focus_in selects the whole text and leaves the caret at its end, which is why Left after it
    // goes from 5 to 4 in "hello". An equal start and end passed to set_selection place the caret
    // with nothing selected.
    if (r.caret < 0)
      e.focus_in();
    else
      e.set_selection(r.caret, r.caret);
    // The starting value is what a row without keys is compared with, such as the one that only
    // focuses an empty text.
    edit_result last = edit_result::handled;
    for (const edit_key_t& k : r.keys) last = e.key(k);
    EXPECT_EQ(e.value(), r.value);
    EXPECT_EQ(e.caret(), r.caret_after);
    EXPECT_EQ(sel(e), r.selected);
    EXPECT_EQ(last, r.last);
  }
}

TEST_F(Edit, CyrillicIsTakenWhenTheServerSpeaks1251)
{
  // Set before the first key, since the page in force decides what is accepted. The euro sign
  // exists in both pages, the Cyrillic letter only in 1251 and U+0151 only in 1250.
  set_wire_codepage(codepage_t::cp1251);
  TextEdit e = make("");
  EXPECT_EQ(e.key(ch(0x0436)), edit_result::changed);
  EXPECT_EQ(e.key(ch(0x20AC)), edit_result::changed);
  EXPECT_EQ(e.key(ch(0x0151)), edit_result::refused);  // not in 1251
  EXPECT_EQ(e.value(), wxString::FromUTF8("\xD0\xB6\xE2\x82\xAC"));
}

TEST_F(Edit, PasswordMasksEveryCharacter)
{
  TextEdit e = make("", 200, true);
  e.key(ch('a'));
  e.key(ch(0x20AC));
  e.key(ch('b'));
  // One asterisk per character, not per byte: the euro sign takes three bytes in UTF-8 but adds a
  // single mark.
  EXPECT_EQ(e.shown(), "***");
  // The literal is split before b because b is a hexadecimal digit and would otherwise be read as
  // part of the escape \xAC.
  EXPECT_EQ(e.value(), wxString::FromUTF8("a\xE2\x82\xAC" "b"));
  e.set_selection(0, 2);
  EXPECT_EQ(e.selected_text(), "**");  // a copy takes what is shown
  // The selection 0 to 2 covers the "a" and the euro sign, so the key removes those two from the
  // real text and not just from the mask. The caret is then at 0, and the paste below lands before
  // the "b".
  EXPECT_EQ(e.key(kBack), edit_result::changed);
  EXPECT_EQ(e.value(), "b");
  EXPECT_EQ(e.shown(), "*");
  EXPECT_TRUE(e.paste("xy"));
  EXPECT_EQ(e.value(), "xyb");
  EXPECT_EQ(e.shown(), "***");
  e.set_value("secret");
  EXPECT_EQ(e.shown(), "******");
}

TEST_F(Edit, PasteInsertsAtTheCaretAndEndsAtTheEnd)
{
  TextEdit e = make("abcd");
  e.set_selection(1, 1);
  EXPECT_TRUE(e.paste("12"));
  EXPECT_EQ(e.value(), "a12bcd");
  // The caret goes to the end of the whole text (6), not to the end of the inserted part (3).
  EXPECT_EQ(e.caret(), 6);
  // over a selection
  e.set_selection(1, 3);
  // The selection 1 to 3 holds the "12" pasted before; it is replaced, and nothing stays selected.
  // The empty paste that follows therefore has nothing to remove either.
  EXPECT_TRUE(e.paste("Z"));
  EXPECT_EQ(e.value(), "aZbcd");
  // nothing to insert and nothing selected: no change
  EXPECT_FALSE(e.paste(""));
}

TEST_F(Edit, ReadOnlyPassesEveryKeyOn)
{
  TextEdit e = make("abc");
  e.set_read_only(true);
  e.focus_in();
  EXPECT_EQ(sel(e), "abc");  // entered by keyboard: shown selected
  // Caret keys are passed on as well, so the selection made by the focus stays, and Ctrl+V yields
  // pass_on where an editable text would answer paste.
  for (const edit_key_t& k : {ch('x'), kBack, kDelete, kLeft, kEnd, key(22, false, true)})
    EXPECT_EQ(e.key(k), edit_result::pass_on);
  EXPECT_FALSE(e.paste("zz"));
  EXPECT_EQ(e.value(), "abc");
}

TEST_F(Edit, ScrollsInStepsOfFourAndBackWithHome)
{
  // 50 px: the text up to the caret must stay under 44 px, six characters.
  TextEdit e = make("abcdefghijklmnopqrst", 50);
  e.key(kEnd);
  EXPECT_EQ(e.caret(), 20);
  // From 0 the start moves 4, 8, 12, 16. At 12 the eight characters before the caret still take 56
  // pixels; at 16 the remaining four take 28, which is under 44.
  EXPECT_EQ(e.first_visible(), 16);
  EXPECT_EQ(e.visible_count(), 4);
  e.key(key(EDIT_KEY_HOME));
  EXPECT_EQ(e.first_visible(), 0);
  EXPECT_EQ(e.visible_count(), 6);
  // typing at the end scrolls as the text grows
  TextEdit t = make("", 50);
  std::vector<int> firsts;
  for (int i = 0; i < 12; ++i) {
    t.key(ch('a' + i));
    firsts.push_back(t.first_visible());
  }
  // The seventh character brings the text to 49 pixels and moves the start to 4. From there six
  // characters fit again, up to a caret at 10, and the eleventh moves it to 8.
  EXPECT_EQ(firsts, (std::vector<int>{0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 8, 8}));
  // walking left past the first visible character scrolls back by four
  for (int i = 0; i < 5; ++i) t.key(kLeft);
  // Five steps left from 12 give 7, which is before the first visible character at 8, so the start
  // goes back to 4.
  EXPECT_EQ(t.caret(), 7);
  EXPECT_EQ(t.first_visible(), 4);
}

TEST_F(Edit, NarrowControlsAndLongTextsEndTheirScrolling)
{
  // Too narrow for one character: every step still ends.
  for (int width : {0, 5, 8}) {
    SCOPED_TRACE(width);
    TextEdit e = make("abcdefghij", width);
    e.key(kEnd);
    // Steps of four would go from 8 to 12, past the text; the start is held at its length, 10,
    // which leaves no character to show.
    EXPECT_EQ(e.first_visible(), 10);
    EXPECT_EQ(e.visible_count(), 0);
    e.key(kLeft);
    // The caret is now at 9, so a start left at 10 would hide it to the left of the view.
    EXPECT_LE(e.first_visible(), e.caret());
    e.key(ch('x'));
    EXPECT_EQ(e.value().length(), 11u);
  }
  // A long text costs a logarithmic number of measurements per step.
  TextEdit big = make(wxString('w', 200000), 300);
  // The narrow editors above used the same measure, and their calls must not count. The limit of
  // 200 covers the End key, the visible count and both hit tests together; going through 200000
  // characters one by one, or even four at a time, would far exceed it.
  measure.calls = 0;
  big.key(kEnd);
  big.visible_count();
  big.hit_test(2000);
  big.hit_test(-2000);
  EXPECT_LT(measure.calls, 200);
  // At 300 pixels the text before the caret must stay under 294, which is 41 characters, so the
  // start cannot lie before 199959.
  EXPECT_GT(big.first_visible(), 199900);
}

TEST_F(Edit, HitTestFindsTheNearestBoundary)
{
  // All rows share this editor, so the scroll position of one row carries over into the next.
  TextEdit e = make("abcdefghij");
  struct row_t {
    int first, x, expected;
  } rows[] = {
      {0, 3, 0},   {0, 6, 0},    {0, 7, 1},     {0, 10, 1},   {0, 66, 9},  {0, 1000, 10},
      {0, 0, -1},  // left of the first character
      {4, 0, 4},   {4, -1, 3},   {4, -25, 0},   {4, -100, -1},
  };
  // The position counts from the start of the text, 7 * first + x, and falls to the boundary at or
  // before it: x 6 gives 0 and x 7 gives 1. With first at 4, x -1 is 27 and gives 3, x -25 is 3
  // and gives 0, and x -100 lies before the text and gives -1. Beyond the end the answer is the
  // length, 10.
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.first << " " << r.x);
    // scroll to r.first: a caret far right in a narrow view, then back
    e.set_width(200);
    e.set_selection(r.first, r.first);
    if (r.first) {
      // At 10 pixels not even one character fits before the caret, so the view has to start at the
      // caret itself. Widening it again does not scroll back.
      e.set_width(10);
      e.ensure_caret_visible();
      e.set_width(200);
    }
    // The expected index depends on the scroll position, so a row whose setup failed ends the test
    // here.
    ASSERT_EQ(e.first_visible(), r.first);
    EXPECT_EQ(e.hit_test(r.x), r.expected);
  }
}

TEST_F(Edit, PressDragAndRelease)
{
  TextEdit e = make("abcdef");
  e.press(10);  // after "a"
  EXPECT_EQ(e.caret(), 1);
  EXPECT_EQ(e.sel_start(), e.sel_end());
  // The press fixed one end of the selection at 1 and the drag moves the caret to 3 (x 21 to 27),
  // which selects "bc".
  e.drag(24);  // after "c"
  e.release();
  EXPECT_EQ(sel(e), "bc");
  EXPECT_EQ(e.caret(), 3);
  // a click without a drag places the caret and leaves no selection
  e.press(31);
  e.release();
  EXPECT_FALSE(e.has_selection());
  EXPECT_EQ(e.caret(), 4);
  // left of the text reads as its start
  e.press(-50);
  // The hit test answers -1 for such a point; the press turns that into caret 0.
  EXPECT_EQ(e.caret(), 0);
  // a focus after a press keeps the caret (no select-all)
  e.focus_in();
  EXPECT_EQ(e.caret(), 0);
}

// --- character rules ----------------------------------------------------------

TEST(TextRules, EveryKindOfField)
{
  // These tests do not use the Edit fixture, so they set the code page themselves.
  set_wire_codepage(codepage_t::cp1250);
  const wchar_t euro = 0x20AC;
  struct row_t {
    const char* name;
    CMyTextValidator v;
    wchar_t c;
    // The length of the text already in the field, before the character is added: a limit of 19
    // allows a key at 18 and refuses it at 19.
    int length;
    bool allowed;
  };
  // Several limits are checked from both sides, such as 15 and 16 for play chips. Of the three
  // flag pairs given to money_validator, only true with true admits the euro sign. A limit of -1
  // means no limit.
  const row_t rows[] = {
      {"name: letter below the limit", player_name_validator(nullptr), 'a', 18, true},
      {"name: full at 19", player_name_validator(nullptr), 'a', 19, false},
      {"name: apostrophe", player_name_validator(nullptr), '\'', 0, false},
      {"name: double quote", player_name_validator(nullptr), '"', 0, false},
      {"name: backslash", player_name_validator(nullptr), '\\', 0, false},
      {"name: percent", player_name_validator(nullptr), '%', 0, false},
      {"name: space", player_name_validator(nullptr), ' ', 0, true},
      {"name: Cyrillic in 1250", player_name_validator(nullptr), 0x0436, 0, false},
      {"password: full at 31", password_validator(nullptr), 'a', 31, false},
      {"password: 30", password_validator(nullptr), 'a', 30, true},
      {"first name: 19", first_name_validator(nullptr), 'a', 19, false},
      {"last name: 24", last_name_validator(nullptr), 'a', 24, false},
      {"last name: 23", last_name_validator(nullptr), 'a', 23, true},
      {"street: 49", street_validator(nullptr), 'a', 49, false},
      {"city: 39", city_validator(nullptr), 'a', 39, false},
      {"zip: 14", zip_validator(nullptr), '1', 14, false},
      {"zip: 13", zip_validator(nullptr), '1', 13, true},
      {"e-mail: space", email_validator(nullptr), ' ', 0, false},
      {"e-mail: percent", email_validator(nullptr), '%', 0, false},
      {"e-mail: at sign", email_validator(nullptr), '@', 98, true},
      {"e-mail: 99", email_validator(nullptr), 'a', 99, false},
      {"free text: percent", free_text_validator(nullptr, 5), '%', 0, true},
      {"free text: quote", free_text_validator(nullptr, 5), '\'', 4, true},
      {"free text: full", free_text_validator(nullptr, 5), 'a', 5, false},
      {"digits: letter", digits_validator(nullptr, 3), 'a', 0, false},
      {"digits: digit", digits_validator(nullptr, 3), '7', 2, true},
      {"digits: full", digits_validator(nullptr, 3), '7', 3, false},
      {"digits without a limit", digits_validator(nullptr, -1), '7', 1000000, true},
      // The marks reach the amount reader, which judges them (chips too).
      {"play chips: point", money_validator(nullptr, false, false), '.', 0, true},
      {"play chips: comma", money_validator(nullptr, false, false), ',', 3, true},
      {"play chips: space", money_validator(nullptr, false, false), ' ', 1, true},
      {"play chips: euro", money_validator(nullptr, false, false), euro, 0, false},
      {"play chips: 16", money_validator(nullptr, false, false), '1', 16, false},
      {"play chips: 15", money_validator(nullptr, false, false), '1', 15, true},
      {"real money with cents: point", money_validator(nullptr, true, true), '.', 0, true},
      {"real money with cents: comma", money_validator(nullptr, true, true), ',', 2, true},
      {"real money with cents: no-break space", money_validator(nullptr, true, true), 0x00A0, 1, true},
      {"real money with cents: euro", money_validator(nullptr, true, true), euro, 6, true},
      {"real money with cents: 14", money_validator(nullptr, true, true), '1', 14, false},
      {"real money with cents: letter", money_validator(nullptr, true, true), 'e', 0, false},
      {"real money with cents: minus", money_validator(nullptr, true, true), '-', 0, false},
      {"real money without cents: euro", money_validator(nullptr, true, false), euro, 0, false},
      {"alnum: hyphen", alnum_validator(nullptr), '-', 0, false},
      {"alnum: letter", alnum_validator(nullptr), 'Q', 0, true},
      {"alnum: digit", alnum_validator(nullptr), '0', 29, true},
      {"alnum: accented letter", alnum_validator(nullptr), 0x00E9, 0, false},
      {"alnum: 30", alnum_validator(nullptr), 'a', 30, false},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.v.rule().key_allowed(wxUniChar(wxUint32(r.c)), r.length), r.allowed);
  }
}

TEST(TextRules, PasteIsFilteredAndCutToTheRoomLeft)
{
  set_wire_codepage(codepage_t::cp1250);
  const text_rule_t name = player_name_validator(nullptr).rule();
  // 17 characters kept: room for two; quotes, percent and control
  // characters are dropped before counting.
  EXPECT_EQ(name.filter("a'b%\n\tcdef", 17), "ab");
  EXPECT_EQ(name.filter("abc", 19), "");
  // A text already longer than the limit leaves a room of -11, which has to count as none.
  EXPECT_EQ(name.filter("abc", 30), "");
  const text_rule_t digits = digits_validator(nullptr, -1).rule();
  EXPECT_EQ(digits.filter("12ab34\r\n", 0), "1234");
  const text_rule_t money = money_validator(nullptr, true, true).rule();
  // The filter looks at characters, not at the amount: both marks stay although together they may
  // make no valid number. The letters of "EUR" go, and the space before them stays at the end.
  EXPECT_EQ(money.filter(wxString::FromUTF8("1,5.25 \xE2\x82\xAC EUR"), 0), wxString::FromUTF8("1,5.25 \xE2\x82\xAC "));
  const text_rule_t free = free_text_validator(nullptr, 100).rule();
  // Line breaks and tabs are dropped without a space in their place, so the words run together.
  // The Cyrillic letter goes because the code page is 1250.
  EXPECT_EQ(free.filter(wxString::FromUTF8("line one\r\nline\ttwo \xD0\xB6"), 0), "line onelinetwo ");
}

TEST(TextRules, CharListHasOneEntryPerCharacter)
{
  const wxArrayString list = string_to_char_list(wxString::FromUTF8("a\xE2\x82\xAC" "b"));
  // The size must be right before the second entry is read.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], wxString(wxUniChar(0x20AC)));
}

}  // namespace

// --- spin control arithmetic --------------------------------------------------

namespace {

TEST(Spin, ParsesLikeStrtolAndClamps)
{
  struct row_t {
    const char* text;
    int value;
  } rows[] = {
      {"", 0},          {"42", 42},         {"  7", 7},       {"+8", 8},          {"-3", -3},
      {"12ab", 12},     {"ab12", 0},        {"-", 0},         {"007", 7},         {"1 2", 1},
      {"2147483647", INT_MAX},              {"2147483648", INT_MAX},              {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},             {"-99999999999999999999", INT_MIN},
  };
  // Reading stops at the first character that does not belong to the number, and a text without
  // leading digits gives 0. Where long has 64 bits strtol alone would return 2147483648 as it is,
  // so the limit to the range of int is a step of its own.
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(spin_parse(r.text), r.value);
  }
}

TEST(Spin, ArrowsStepInsideTheRange)
{
  struct row_t {
    int value, min, max;
    bool up;
    // Whether the arrow does anything. At INT_MAX going up and at INT_MIN going down it must not,
    // and the check has to come before the step, since the addition itself would overflow.
    bool acts;
    // The stepped value brought into the range: 150 down is 149 and becomes 100, 2 up is 3 and
    // becomes 5. In rows that do not act the 0 is a filler and is not compared.
    int next;
  } rows[] = {
      {5, 0, 100, true, true, 6},      {5, 0, 100, false, true, 4},
      {100, 0, 100, true, false, 0},   {0, 0, 100, false, false, 0},
      {150, 0, 100, true, false, 0},   {150, 0, 100, false, true, 100},  // typed beyond: down shows the maximum
      {2, 5, 10, true, true, 5},       {2, 5, 10, false, false, 0},      // typed below: up shows the minimum
      {INT_MAX, 0, INT_MAX, true, false, 0}, {INT_MIN, INT_MIN, 0, false, false, 0},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.value << " in " << r.min << ".." << r.max << (r.up ? " up" : " down"));
    int next = 0;
    EXPECT_EQ(spin_step(r.value, r.min, r.max, r.up, next), r.acts);
    if (r.acts) {
      EXPECT_EQ(next, r.next);
    }
  }
}

}  // namespace
