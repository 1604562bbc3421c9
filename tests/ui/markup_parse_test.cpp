/*
 * Checks the mark-up parser and its escaping counterpart. Table tests parse a line and compare
 * describe's compact text of the result, so one string covers the header, styles and runs.
 * Escaping tests build templates around hostile or random text and look for the template's own
 * runs to come back unchanged, with known text such as "tail" showing that the tag closed where it
 * should. The random generators have fixed seeds, so a failing round can be repeated.
 */
#include "markup_fakes.h"
#include "ui/markup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

// The parsed item is a temporary that lives until describe has returned its own string, so nothing
// dangles.
std::string parsed(const char* utf8, const sf_image_source& images = fake_image_source())
{
  return describe(*sf_parse(wxString::FromUTF8(utf8), images));
}

struct parse_case {
  const char* input;
  const char* expected;
};

// Expected values use describe's notation: "x0" is a run with picture number 0 that is not a
// picture. Tags do not nest, so in "[bone [c#FF0000two]]" the first "]" ends the bold run and the
// second is plain text. A width may be followed by a style letter: "[w0100bName]" is bold and 100
// wide. Tab positions are clamped, 99999999999 to 32767 and -5 to 0, and a span of 00 leaves the
// span at 1.
TEST(MarkupParse, EdgeCases)
{
  const parse_case cases[] = {
      {"", ""},
      {"plain", ":plain"},
      {"a\tb", ":a | T | :b"},
      {"[bx\ty]", "b:x\ty"},
      {"\\[x\\]", ":[x]"},
      {"a]b", ":a]b"},
      {"x[", ":x | :["},
      {"[", ":["},
      {"[c#FF8000hot]", "c#FF8000:hot"},
      {"[d#00FF00go]", "bc#00FF00:go"},
      {"[wide]", "x0:de"},
      {"[w20 07]", "w20: 07"},
      {"[w0100bName]", "bw100:Name"},
      {"Starting in [w0025 5] minutes", ":Starting in  | w25: 5 | : minutes"},
      {"[l|name=Cashier|href=sbcmd:2]", "l{sbcmd:2}:Cashier"},
      {"[l|href=x]", "l{x}:..."},
      {"[l|name=a\\|b|href=x]", "l{x}:a|b"},
      {"[l|xname=a|href=x]", "l{x}:..."},
      {"[l|name=n]", "l{empty}:n"},
      {"[l|name=n|href=t|color=#102030|bold=1|underlined=1]", "bc#102030l{t}u:n"},
      {"[l|name=n|href=t|bold=yes]", "l{t}:n"},
      {"[l|name=n|href=a\\|b]", "l{a|b}:n"},
      {"[tl200,c50]", "tabs=l200,c50; "},
      {"[tr150,l5]x", "tabs=r150,l5; :x"},
      {"[tl200", "tabs=l20; "},
      {"[tx,,l7]", "tabs=l7; "},
      {"[tl99999999999,r-5]", "tabs=l32767,r0; "},
      {"[s08Real money tables:]", "span=8; :Real money tables:"},
      {"[s08", "span=8; "},
      {"[s00x]", ":x"},
      {"[title] x", ": x"},
      {"[summary]", ":mary"},
      {"[i0300]Table 1", "i300: | :Table 1"},
      {"[i0148As]", "i148:As"},
      {"[i0999zz]", "x0:zz"},
      {"[zoo]", ":zoo"},
      {"[bone [c#FF0000two]]", "b:one [c#FF0000two | :]"},
      {"[c#A0]x", "c#0000A0:"},
      {"[b\\[x\\]]", "b:[x]"},
      {"[b\\x]", "b:\\x"},
      {"a\\\\[b", ":a\\[b"},
      {"[bx", "b:x"},
      {"[w12", "w12:"},
      {"[l|name=a", "l{empty}:a"},
      {"[l|name=x\\]tail]", "l{empty}:x]tail"},
  };
  for (const parse_case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parsed(c.input), c.expected);
  }
}

// When the lookup fails, the run stays in place but its number falls back from 300 to 0 and is_img
// stays false, so the text after it keeps its own run.
TEST(MarkupParse, LockPictureMissingLeavesTextRun)
{
  EXPECT_EQ(parsed("[i0300]Table 1", no_images()), "x0: | :Table 1");
  auto item = sf_parse("[i0300]", fake_image_source());
  ASSERT_EQ(item->subitems.size(), 1u);
  EXPECT_TRUE(item->subitems[0].is_img);
  EXPECT_EQ(item->subitems[0].bitmap.GetWidth(), 16);
}

// A colour needs the leading "#" and takes at most six hex digits, stopping at the first other
// character. Short values fill from the right, so "#F" is 0x00000F, and "#1234567" loses its
// seventh digit. Without a usable digit the result is black.
TEST(MarkupParse, Colours)
{
  const struct {
    const char* text;
    unsigned rgb;
  } cases[] = {{"#FF8000", 0xFF8000}, {"#ff8000xyz", 0xFF8000}, {"#F", 0x00000F}, {"#1234567", 0x123456},
               {"FF8000", 0}, {"#", 0}, {"#g1", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    wxColour col = sf_parse_colour(c.text);
    // Packs the three channels into one number, red highest, to compare with the table.
    EXPECT_EQ((unsigned(col.Red()) << 16) | (unsigned(col.Green()) << 8) | col.Blue(), c.rgb);
  }
}

// An attribute is found by an unescaped bar followed by its exact name, so "xname" does not match
// "name". The output is left alone on failure, and an empty value still counts as found. A value
// ends at the next bar: "name=b|c=d" gives "b".
TEST(MarkupParse, Attributes)
{
  wxString v = "untouched";
  EXPECT_FALSE(sf_get_attr("[l|xname=a", "name", v));
  EXPECT_EQ(v, "untouched");
  EXPECT_FALSE(sf_get_attr("[l\\|name=a", "name", v));  // the bar is escaped
  EXPECT_TRUE(sf_get_attr("[l|xname=a|name=b|c=d", "name", v));
  EXPECT_EQ(v, "b");
  EXPECT_TRUE(sf_get_attr("[l|name=", "name", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(sf_get_attr("[l|Name=x", "name", v));  // case-sensitive
}

// A tab becomes a run of its own, and no empty text run is put between two tabs or at the ends.
// Empty text adds no run at all.
TEST(MarkupParse, AddTextCutsAtTabs)
{
  sf_item_t item;
  sf_add_text(item, "");
  EXPECT_TRUE(item.subitems.empty());
  sf_add_text(item, "\ta\t\tb\t");
  EXPECT_EQ(describe(item), "T | :a | T | T | :b | T");
}

// Untrusted text put through escape_markup into any template comes back as
// itself: no tag, header, link attribute or picture can be planted.
TEST(MarkupParse, EscapedTextReadsBackAsItself)
{
  const char* hostile[] = {"[c#FF0000red]", "]", "[", "\\", "a\\", "\\[", "[tl200]x", "[s08x]", "[i0300]",
                           "[l|name=x|href=evil]", "x|href=evil", "\\|", "end\\", "[w9999", "a]b[c"};
  for (const char* h : hostile) {
    const wxString s = wxString::FromUTF8(h);
    SCOPED_TRACE(h);
    // plain text, at the start of a line and between tags
    auto plain = sf_parse(escape_markup(s) + "[bafter]", fake_image_source());
    // back() below needs at least one run.
    ASSERT_GE(plain->subitems.size(), 1u);
    // Tab stops or a span here would mean that text at the start of the line had been read as a
    // header.
    EXPECT_TRUE(plain->tabs.empty());
    EXPECT_EQ(plain->span, 1);
    // If a trailing backslash in the text escaped the bracket of "[bafter]", the last run would
    // not be exactly "after".
    EXPECT_EQ(plain->subitems.back().str, "after");
    wxString text = sf_to_text(*plain);
    // Escaping may add zero-width spaces to break up mark-up, so they are removed before
    // comparing.
    text.Replace(wxString(wxUniChar(0x200B)), "");
    EXPECT_EQ(text, s + "after");
    // inside a bold tag
    auto bold = sf_parse("[b" + escape_markup(s) + "]tail", fake_image_source());
    // More runs would mean the text closed the tag early; fewer, that it swallowed the closing
    // bracket.
    ASSERT_EQ(bold->subitems.size(), 2u);
    wxString inner = bold->subitems[0].str;
    inner.Replace(wxString(wxUniChar(0x200B)), "");
    EXPECT_EQ(inner, s);
    EXPECT_EQ(bold->subitems[1].str, "tail");
    // as a link's name and target
    auto link = sf_parse("[l|name=" + escape_markup(s, markup_context::link_name) + "|href=trny:" +
                         escape_markup(s, markup_context::link_href) + "]tail", fake_image_source());
    ASSERT_EQ(link->subitems.size(), 2u) << describe(*link);
    EXPECT_TRUE(link->subitems[0].target.StartsWith("trny:"));
    EXPECT_FALSE(link->subitems[0].target.Contains("evil") && !s.Contains("evil"));
    EXPECT_EQ(link->subitems[1].str, "tail");
  }
}

// Every context escape_markup promises, over random strings of the
// characters that matter to the parser: the template's runs come back as
// they were written, with the untrusted text as their text (zero-width
// spaces aside) and nothing planted.
TEST(MarkupParse, EscapedTextIsSafeInEveryContext)
{
  std::mt19937 rng(11);
  // Mostly brackets, separators, tag letters and digits, so that short strings often look like
  // mark-up; the accented letter covers text outside ASCII.
  const wxString alphabet = wxString::FromUTF8("[]\\|=#bcdilwts0123 \u00e9x");
  const wxString zwsp(wxUniChar(0x200B));
  // Takes its argument by value, so the parsed run itself is not changed.
  auto clean = [&](wxString t) {
    t.Replace(zwsp, "");
    return t;
  };
  for (int round = 0; round < 3000; ++round) {
    wxString s;
    // Up to nine characters, and sometimes none, so empty text is tried in the templates too.
    for (int n = rng() % 10; n > 0; --n) s += alphabet[rng() % alphabet.length()];
    const std::string trace = s.utf8_string();
    const wxString text = escape_markup(s);
    struct tagged {
      wxString before, after;
      bool bold, coloured;
    };
    const tagged tags[] = {{"[b", "]", true, false},
                           {"[c#FF0000", "]", false, true},
                           {"[d#00FF00", "]", true, true}};
    for (const tagged& t : tags) {
      // The "head" run keeps the tag away from the start of the line and puts the text under test
      // at index 1.
      auto item = sf_parse("[bhead]" + t.before + text + t.after + "tail", fake_image_source());
      // Three runs are expected even when the text is empty: an empty tag still yields a run.
      ASSERT_EQ(item->subitems.size(), 3u) << trace << " " << describe(*item);
      EXPECT_EQ(clean(item->subitems[1].str), s) << trace;
      EXPECT_EQ(item->subitems[1].bold, t.bold) << trace;
      EXPECT_EQ(item->subitems[1].has_color, t.coloured) << trace;
      EXPECT_FALSE(item->subitems[1].is_link() || item->subitems[1].is_img) << trace;
      EXPECT_EQ(item->subitems[2].str, "tail") << trace;
    }
    // plain, at the start of a line and before a tag
    auto plain = sf_parse(text + "[bafter]", fake_image_source());
    ASSERT_GE(plain->subitems.size(), 1u) << trace;
    EXPECT_TRUE(plain->tabs.empty() && plain->span == 1) << trace;
    EXPECT_EQ(plain->subitems.back().str, "after") << trace;
    // Leaves out the last run, which is the template's own bold "after". Writing i + 1 < size()
    // avoids the unsigned wrap that size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < plain->subitems.size(); ++i)
      EXPECT_FALSE(plain->subitems[i].bold || plain->subitems[i].has_color || plain->subitems[i].is_img) << trace;
    EXPECT_EQ(clean(sf_to_text(*plain)), s + "after") << trace;
    // a fixed-width plain run
    auto fixed = sf_parse("[w0025" + escape_markup(s, markup_context::fixed_width) + "]tail", fake_image_source());
    // After the four width digits a letter such as b would be taken as a style, as in
    // "[w0100bName]", which is why this place has its own escape context. The checks below make
    // sure the width stays 25 and no style or picture appears.
    ASSERT_EQ(fixed->subitems.size(), 2u) << trace << " " << describe(*fixed);
    const sf_style_t& f = fixed->subitems[0];
    EXPECT_EQ(f.width, 25) << trace;
    EXPECT_FALSE(f.bold || f.has_color || f.is_link() || f.is_img || f.img_idx != -1) << trace;
    EXPECT_EQ(clean(f.str), s) << trace;
    EXPECT_EQ(fixed->subitems[1].str, "tail") << trace;
    // a link's name and target
    auto link = sf_parse("[l|name=" + escape_markup(s, markup_context::link_name) + "|href=trny:" +
                             escape_markup(s, markup_context::link_href) + "|color=#0000FF|bold=1]tail",
                         fake_image_source());
    ASSERT_EQ(link->subitems.size(), 2u) << trace << " " << describe(*link);
    wxString shown = s, target = s;
    // Inside a link a "]" does not come back as itself: the name shows the full-width bracket and
    // the target holds %5D, with a backslash there as %5C. For the text a]b the name reads back
    // with U+FF3D in the middle and the target is trny:a%5Db. Neither target replacement produces
    // a character the other one looks for, so their order does not matter.
    shown.Replace("]", wxString(wxUniChar(0xFF3D)));
    target.Replace("\\", "%5C");
    target.Replace("]", "%5D");
    EXPECT_EQ(clean(link->subitems[0].str), shown) << trace;
    EXPECT_EQ(link->subitems[0].target, "trny:" + target) << trace;
    // Bold and colour stand after href in the template, so reading them back shows that the target
    // ended at its own bar.
    EXPECT_TRUE(link->subitems[0].bold) << trace;
    EXPECT_EQ(link->subitems[0].color, wxColour(0, 0, 255)) << trace;
    EXPECT_EQ(link->subitems[1].str, "tail") << trace;
  }
}

// Covers plain text and link names with strings of up to eleven characters, here with nothing
// after the escaped text to separate it from the end of the line.
TEST(MarkupParse, RandomEscapedTextRoundTrips)
{
  std::mt19937 rng(7);
  const wxString alphabet = wxString::FromUTF8("ab []\\|#tsilwcd0123é€");
  for (int i = 0; i < 2000; ++i) {
    wxString s;
    int len = rng() % 12;
    for (int k = 0; k < len; ++k) s += alphabet[rng() % alphabet.length()];
    wxString text = sf_to_text(*sf_parse(escape_markup(s), fake_image_source()));
    text.Replace(wxString(wxUniChar(0x200B)), "");
    ASSERT_EQ(text, s) << s.utf8_string();
    // as a link's name: itself, but "]" shown as the full-width bracket
    auto link = sf_parse("[l|name=" + escape_markup(s, markup_context::link_name) + "|href=" +
                         escape_markup(s, markup_context::link_href) + "|bold=1]", fake_image_source());
    ASSERT_EQ(link->subitems.size(), 1u) << s.utf8_string();
    wxString name = link->subitems[0].str, shown = s;
    name.Replace(wxString(wxUniChar(0x200B)), "");
    shown.Replace("]", wxString(wxUniChar(0xFF3D)));
    // A name that is present but empty stays empty; the "..." seen in EdgeCases stands in when the
    // attribute is absent.
    ASSERT_EQ(name, s.empty() ? wxString() : shown) << s.utf8_string();
    ASSERT_TRUE(link->subitems[0].bold) << s.utf8_string();
  }
}

// Random mark-up soup: no crash, no read past the end (the sanitizers
// watch), plain text never longer than the input plus picture codes and
// link names, and linear time on a long line.
TEST(MarkupParse, FuzzNeverFails)
{
  std::mt19937 rng(12345);
  const char* pieces[] = {"[",  "]",   "\\",  "[t", "[s",  "[w",  "[c#", "[d#", "[b", "[l|", "[i",  "|",
                          "=",  "name", "href", ",",  "\t", "0",   "9",   "12",  "F",  "x",   " ",  "é"};
  for (int i = 0; i < 20000; ++i) {
    wxString s;
    int n = rng() % 16;
    for (int k = 0; k < n; ++k) s += wxString::FromUTF8(pieces[rng() % (sizeof pieces / sizeof *pieces)]);
    auto item = sf_parse(s, fake_image_source());
    // Links and pictures may show more text than their mark-up holds, as "[l|href=x]" shows "...",
    // so the length of their text is added to the limit.
    size_t extra = 0;
    for (const sf_style_t& r : item->subitems)
      if (r.is_link() || r.is_img) extra += r.str.length();
    ASSERT_LE(sf_to_text(*item).length(), s.length() + extra) << s.utf8_string();
    // These bounds must hold for any input, since tab widths and the span are read from the line
    // itself.
    for (const sf_tab_t& t : item->tabs) ASSERT_TRUE(t.width >= 0 && t.width <= sf_max_tab_width);
    ASSERT_GE(item->span, 1);
  }
  // A long hostile line: one pass, not one pass per tag.
  wxString big;
  // One repeat gives four runs: bold "x", the escaped "[", the link and "y". That makes 80000 runs
  // for 20000 repeats.
  for (int i = 0; i < 20000; ++i) big += "[bx]\\[[l|name=a|href=b]y";
  auto started = std::chrono::steady_clock::now();
  auto item = sf_parse(big, fake_image_source());
  EXPECT_EQ(item->subitems.size(), 20000u * 4);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// Changing the clone must leave the source alone. align is checked separately because describe
// does not print it.
TEST(MarkupParse, CloneAndAppendAreDeep)
{
  auto a = sf_parse("[tl50][bx]y", fake_image_source());
  a->span = 3;
  a->align = 2;
  auto b = sf_clone(*a);
  b->subitems[0].str = "changed";
  EXPECT_EQ(describe(*a), "span=3; tabs=l50; b:x | :y");
  EXPECT_EQ(b->align, 2);
  sf_item_t c;
  c.span = 5;
  sf_append(c, *a);
  // Appending an item to itself must double its tabs and runs, although the list being read is
  // also the one that grows. The span stays 5, so sf_append does not take over the span of the
  // item it adds.
  sf_append(c, c);
  EXPECT_EQ(describe(c), "span=5; tabs=l50,l50; b:x | :y | b:x | :y");
}

}  // namespace
