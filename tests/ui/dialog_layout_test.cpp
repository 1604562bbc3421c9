/*
 * Checks the readers of dialog layout text with tables of input and expected output; no window is
 * created. The text passes through several stages: an ini section gives a value, a value is a
 * record of `name=value` fields split by ';', and a field is then read as a rectangle, size, label
 * or flag. Each stage is tested on its own, with malformed input expected to give a default, a
 * zero or a clamped number rather than an error. The last test feeds very long and pseudo-random
 * text to the same readers. The tests share no state, so they can run in any order.
 */
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Decodes explicitly as UTF-8: a plain `const char*` conversion would follow the current locale
// and could spoil the accented row.
wxString u8(const char* s) { return wxString::FromUTF8(s); }

TEST(DialogLayout, CtrlFieldTable)
{
  struct {
    const char* record;
    const char* name;
    const char* expected;
  } cases[] = {
      {"rect=20, 40, 200, 24;label=Name:;align=left", "label", "Name:"},
      {"rect=20, 40, 200, 24;label=Name:;align=left", "align", "left"},  // last field, no ';'
      {"rect=20, 40, 200, 24;label=Name:;align=left", "style", "DEF"},
      {"label=a=b;rect=1,2,3,4", "label", "a=b"},
      {"label=a=b;rect=1,2,3,4", "rect", "1,2,3,4"},
      {"label=first;label=second", "label", "first"},
      {" label=x;label =y;label=z", "label", "z"},  // no trimming of names
      {"label= spaced ;x=1", "label", " spaced "},  // nor of values
      {"labels=no;label=yes", "label", "yes"},      // the name ends at '='
      {"label=;x=1", "label", ""},                  // present but empty: not the default
      {"", "label", "DEF"},
      {";;;", "label", "DEF"},
      {"label", "label", "DEF"},
      {"x=1;label=end;", "label", "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " / " + c.name);
    // The default "DEF" differs from every stored value, so an absent field can be told from one
    // that is present but empty.
    EXPECT_EQ(get_ctrl_field(c.record, c.name, "DEF").utf8_string(), c.expected);
  }
}

TEST(DialogLayout, RectanglesAndSizesRepeatAndSaturate)
{
  struct {
    const char* text;
    wxRect expected;
  } rects[] = {
      {"20, 40, 200, 24", wxRect(20, 40, 200, 24)},
      {"5, 6", wxRect(5, 6, 6, 6)},
      {"10, 20", wxRect(10, 20, 20, 20)},
      {"", wxRect(0, 0, 0, 0)},
      {"12px, 7", wxRect(12, 7, 7, 7)},
      {"  +3,\t-4, 5x, y", wxRect(3, -4, 5, 0)},
      {"-20, -30, -1, 50", wxRect(-20, -30, 0, 50)},  // no negative sizes
      {"99999999999999999999999, -99999999999999999999, 100000, 9", wxRect(layout_max, -layout_max, layout_max, 9)},
  };
  // Numbers that are missing at the end repeat the last one read: "5, 6" gives 5, 6, 6, 6. A part
  // that is there but has no digits counts as 0 instead, so the "y" after "5x" gives height 0, not
  // 5.
  for (const auto& c : rects) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_rect(c.text), c.expected);
  }
  EXPECT_EQ(parse_size("300"), wxSize(300, 300));
  EXPECT_EQ(parse_size(""), wxSize(0, 0));
  EXPECT_EQ(parse_size("400, 250"), wxSize(400, 250));
  EXPECT_EQ(parse_size("100000, 100000"), wxSize(layout_max, layout_max));
  EXPECT_EQ(parse_size("-5, 20"), wxSize(0, 20));
}

TEST(DialogLayout, UnescapeTable)
{
  // Backslashes are doubled for C++, so "\\x4z" is the four characters \x4z. The hex form needs
  // two characters after the "x": "\\x4" has one and stays text, while "\\x4z" has two, takes 4 as
  // the value and keeps the "z".
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Line one\\nLine two", "Line one\nLine two"},
      {"C:\\\\dir", "C:\\dir"},
      {"a\\tb", "a\tb"},
      {"\\x41\\x62", "Ab"},
      {"\\x4", "x4"},      // too short: a backslash before "x"
      {"\\x", "x"},
      {"end\\", "end\\"},  // a lone backslash at the very end stays
      {"\\q\\\"", "q\""},  // other characters lose the backslash
      {"\\x4z", "\x04z"},  // a first digit alone gives its value
      {"\\xzz", "xzz"},    // no digit: "x" kept as text
      {"a\\x00b", "ab"},   // no NUL in a label
      {"\\x41\\", "A\\"},
      {"\\\\n", "\\n"},
      {"", ""},
      {"plain ăîș €", "plain ăîș €"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(unescape_text(u8(c.in), codepage_t::cp1250).utf8_string(), c.out);
  }
  // The byte is read in the language's code page.
  EXPECT_EQ(unescape_text("\\x80", codepage_t::cp1250), wxString(wxUniChar(0x20AC)));
  EXPECT_EQ(unescape_text("\\x88", codepage_t::cp1251), wxString(wxUniChar(0x20AC)));
  EXPECT_EQ(unescape_text("\\xC0", codepage_t::cp1251), wxString(wxUniChar(0x0410)));
}

TEST(DialogLayout, LabelsAndFlags)
{
  EXPECT_EQ(layout_label(""), "");
  EXPECT_EQ(layout_label("Two\\nlines"), "Two\nlines");

  // The two flag readers disagree on everything but "1" and "0": an empty value is off for the
  // exact one and on for the other.
  for (const char* v : {"1"}) EXPECT_TRUE(layout_flag_exact(v));
  for (const char* v : {"0", "yes", " 1", "true", ""}) EXPECT_FALSE(layout_flag_exact(v)) << v;
  for (const char* v : {"1", "yes", "", " 0"}) EXPECT_TRUE(layout_flag_not_zero(v)) << v;
  EXPECT_FALSE(layout_flag_not_zero("0"));
}

TEST(DialogLayout, SectionSizeAndTitle)
{
  const char text[] =
      "[dlglogin]\n"
      "dialog_size=320, 200\n"
      "dialog_title=Login\n"
      "edit_1=rect=20, 40, 200, 24;password=1\n"
      "[dlgbig]\n"
      "dialog_size=100000\n"
      "[dlgnotitle]\n"
      "dialog_size=0, 150\n";
  // `sizeof` works because `text` is an array; the 1 taken off is the terminating NUL.
  ini_file_t ini = parse_ini_text(text, sizeof text - 1);

  EXPECT_NE(find_layout_section(ini, "dlglogin"), nullptr);
  EXPECT_EQ(find_layout_section(ini, "DLGLOGIN"), nullptr);  // exact names
  // Only the first '=' splits key from value, so the record keeps its own.
  EXPECT_EQ(get_layout_value(ini, "dlglogin", "edit_1"), "rect=20, 40, 200, 24;password=1");
  EXPECT_EQ(get_layout_value(ini, "dlglogin", "edit_2"), "");
  EXPECT_EQ(get_layout_value(ini, "missing", "edit_1"), "");

  EXPECT_EQ(dialog_size(ini, "dlglogin"), wxSize(320, 200));
  EXPECT_EQ(dialog_size(ini, "dlgbig"), wxSize(layout_max, layout_max));
  EXPECT_EQ(dialog_size(ini, "missing"), wxSize(0, 0));
  EXPECT_EQ(dialog_title(ini, "dlglogin"), "Login");
  EXPECT_EQ(dialog_title(ini, "dlgnotitle"), "");

  const wxSize fallback(200, 100);
  EXPECT_EQ(dialog_client_size(ini, "dlglogin", fallback), wxSize(320, 200));
  // The section holds "0, 150": one zero side discards both, and the height 150 is not kept.
  EXPECT_EQ(dialog_client_size(ini, "dlgnotitle", fallback), fallback);
  EXPECT_EQ(dialog_client_size(ini, "missing", fallback), fallback);
}

// Long and hostile records: every reader stays linear and in bounds.
TEST(DialogLayout, LongAndRandomInput)
{
  // No time is measured here; a reader that went quadratic would show up only as a very slow run.
  std::string record;
  for (int i = 0; i < 200000; ++i) record += "f=1;";
  record += "label=found";
  EXPECT_EQ(get_ctrl_field(wxString::FromUTF8(record), "label", "none"), "found");

  std::string escapes;
  for (int i = 0; i < 200000; ++i) escapes += "\\x41\\n";
  // Each round adds six characters that unescape to two, "A" and a line feed, hence 400000.
  EXPECT_EQ(unescape_text(wxString::FromUTF8(escapes), codepage_t::cp1250).length(), 400000u);

  wxString digits(L'9', 100000);
  EXPECT_EQ(parse_rect(digits), wxRect(layout_max, layout_max, layout_max, layout_max));

  // The fixed seed makes every run use the same strings, so a failure can be repeated.
  std::mt19937 rng(13);
  const char alphabet[] = "\\x0aF9;=,- nt";
  for (int round = 0; round < 2000; ++round) {
    wxString s;
    int n = static_cast<int>(rng() % 24);
    // Leaving out the array's final NUL matters: with none in the input, a NUL in the result could
    // come only from an escape such as \x00.
    for (int i = 0; i < n; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
    wxString u = unescape_text(s, codepage_t::cp1250);
    EXPECT_LE(u.length(), s.length());
    EXPECT_EQ(u.find(wxUniChar(0)), wxString::npos);
    wxRect r = parse_rect(s);
    EXPECT_GE(r.width, 0);
    EXPECT_LE(r.width, layout_max);
    (void)get_ctrl_field(s, "x", "d");
  }
}

}  // namespace
