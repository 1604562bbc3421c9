#include "markup_fakes.h"
#include "ui/markup_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

std::unique_ptr<sf_item_t> parse(const char* text) { return sf_parse(wxString::FromUTF8(text), fake_image_source()); }

// Tab widths: to the stop, centred or right-aligned on it by
// the next run, 30 px steps beyond the last stop.
TEST(MarkupMeasure, TabStops)
{
  fake_measurer m;
  auto item = parse("[tl200,c50]\t");
  EXPECT_EQ(sf_measure(*item, 0, m, 50), wxSize(150, 1));
  EXPECT_EQ(sf_measure(*item, 0, m, 260), wxSize(30, 1));
  EXPECT_EQ(sf_measure(*item, 0, m, 250), wxSize(30, 1));  // at the last stop: beyond
  // at 210, followed by a 40 px run: the centre stop at 250 centres it
  auto centred = parse("[tl200,c50]\t[w0040x]");
  EXPECT_EQ(sf_measure(*centred, 0, m, 210).x, 250 - 210 - 20);
  auto right = parse("[tr150]\tabc");
  EXPECT_EQ(sf_measure(*right, 0, m, 0).x, 150 - 0 - 21);
  EXPECT_EQ(sf_get_extent(*right, m), wxSize(150, 13));
  // a tab followed by a tab, or last: to the stop
  auto tabs = parse("[tr150,r50]\t\t");
  EXPECT_EQ(sf_measure(*tabs, 0, m, 0).x, 150);
  EXPECT_EQ(sf_measure(*tabs, 1, m, 150).x, 50);
  sf_item_t none;
  EXPECT_EQ(sf_get_tab(none, 7).position, 37);
  EXPECT_EQ(sf_get_tab(none, 7).kind, 'l');
}

// A text pushed past the stop its tab was written for (the n-th tab, the
// n-th stop): a label as wide as its left stop or wider, a label that a
// right-aligned text after its stop would overlap. Tabs beyond the stops
// take the default step and are free.
TEST(MarkupMeasure, TextPushedPastItsTabStop)
{
  fake_measurer m;  // 7 px a character, bold 8
  const struct {
    const char* line;
    bool found;
    int stop, needed;
  } cases[] = {
      {"[tl120][bOffener Bonus:]\tx", false, 0, 0},             // 112 px
      {"[tl120][bAusstehender Bonus:]\tx", true, 120, 153},     // 152 px
      {"[tl120][bPending bonus::]\tx", true, 120, 121},         // 120 px: the stop is passed
      {"[tl100,l50]ab\t[bfar too long a text]\tx", true, 150, 253},  // the second stop
      {"[tr150,l5]\tClient build:\t109", false, 0, 0},          // 91 px right of 150
      {"[tr150,l5]\tClient build number, long:\t109", true, 150, 182},
      {"[tc100]ab\tcdefgh", false, 0, 0},
      {"[tc100]abcdefghijklm\tcdefgh", true, 100, 112},          // 91 + 21 over the centre
      {"[tl50]ab\tcd\tfar beyond the stops\tx", false, 0, 0},
      {"no stops at all\tx", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto item = parse(c.line);
    const sf_tab_overrun_t over = sf_tab_overrun(*item, m);
    EXPECT_EQ(over.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(over.stop, c.stop);
    EXPECT_EQ(over.needed, c.needed);
  }
}

TEST(MarkupMeasure, RunsPicturesAndFixedWidths)
{
  fake_measurer m;
  auto item = parse("ab[bcd][i0300][w0025efg][i0999]");
  EXPECT_EQ(sf_measure(*item, 0, m, 0), wxSize(14, 13));
  EXPECT_EQ(sf_measure(*item, 1, m, 0), wxSize(16, 13));
  EXPECT_EQ(sf_measure(*item, 2, m, 0), wxSize(18, 12));  // 16 px picture + 2
  EXPECT_EQ(sf_measure(*item, 3, m, 0), wxSize(25, 13));
  EXPECT_EQ(item->subitems[3].text_width, 21);
  EXPECT_EQ(sf_measure(*item, 4, m, 0), wxSize(0, 0));    // failed lookup: empty text
  EXPECT_EQ(sf_get_extent(*item, m), wxSize(14 + 16 + 18 + 25, 13));
  item->show_images = false;
  EXPECT_EQ(sf_measure(*item, 2, m, 0), wxSize(0, 0));    // the lock's text is empty
  sf_item_t empty;
  EXPECT_EQ(sf_get_extent(empty, m), wxSize(0, 0));
}

TEST(MarkupDraw, PositionsColoursAndPictures)
{
  fake_measurer c;
  auto item = parse("ab[c#FF0000cd][i0300][l|name=go|href=x|underlined=1]");
  sf_draw(*item, wxPoint(10, 20), c, *wxWHITE, false, -1);
  ASSERT_EQ(c.drawn.size(), 4u);
  EXPECT_EQ(c.drawn[0].what, "ab");
  EXPECT_EQ(c.drawn[0].x, 10);
  EXPECT_EQ(c.drawn[0].colour, *wxWHITE);
  EXPECT_EQ(c.drawn[1].x, 24);
  EXPECT_EQ(c.drawn[1].colour, *wxRED);
  EXPECT_EQ(c.drawn[2].what, "img 16x12");
  EXPECT_EQ(c.drawn[2].x, 39);  // one pixel right of the run's start
  EXPECT_EQ(c.drawn[3].x, 56);
  EXPECT_TRUE(c.drawn[3].underlined);

  c.drawn.clear();
  sf_draw(*item, wxPoint(0, 0), c, *wxBLUE, true, 40);
  EXPECT_EQ(c.drawn[1].colour, *wxBLUE);  // forced
  EXPECT_EQ(c.drawn[0].y, 20 - 6);        // 13 px text centred in 40
  EXPECT_EQ(c.drawn[2].y, 20 - 6);        // 12 px picture

  c.drawn.clear();
  item->show_images = false;
  sf_draw(*item, wxPoint(0, 0), c, *wxBLUE, false, -1);
  EXPECT_EQ(c.drawn.size(), 3u);  // the lock's empty text draws nothing
}

struct layout_case {
  const char* line;
  int width;
  int mode;
  const char* kept;  // the item after the cut
  const char* rest;  // "null" when nothing is returned
};

// 7 px a character: 'one two ' is 56 px.
TEST(MarkupLayout, Table)
{
  const layout_case cases[] = {
      {"one two three", 200, 0, ":one two three", "null"},
      {"one two three", 60, 0, ":one two ", ":three"},
      {"one two three", 60, 1, ":one two ", ":three"},
      {"abcdefgh", 40, 0, ":abcdefgh", "null"},
      {"abcdefgh", 40, 1, ":abcde", ":fgh"},
      {"abcdefgh", 40, 2, ":ab...", ":cdefgh"},
      {"abcdefgh", 20, 2, ":abcdefgh", "null"},  // "..." alone is 21 px
      {"abcdefgh", 21, 2, ":...", ":abcdefgh"},
      {"one [btwothree]", 60, 0, ":one ", ": | b:twothree"},    // back to an earlier run's blank
      {"one [btwo]x[bthree]", 60, 0, ":one ", ": | b:two | :x | b:three"},
      {"ab[i0300]cd", 20, 1, ":a", ":b | i300: | :cd"},     // the picture cannot shrink
      {"[w0050abc]defg", 60, 1, "w50:abc | :d", ":efg"},
      {"[w0050abc]defg", 30, 1, "w50:abc | :defg", "null"},  // the fixed run is passed over
      {"abc", 0, 0, ":abc", "null"},
      {"abc", 0, 1, ":abc", "null"},
      {"abc", -5, 2, ":abc", "null"},
      {"abc", 3, 1, ":abc", "null"},  // not even one character fits: left whole
      {"", 0, 1, "", "null"},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.width) + " mode " + std::to_string(c.mode));
    fake_measurer m;
    auto item = parse(c.line);
    item->span = 3;
    auto rest = sf_layout(*item, c.width, m, c.mode);
    std::string kept = describe(*item);
    EXPECT_EQ(kept.substr(kept.find("; ") + 2 * (kept.find("; ") != std::string::npos)), c.kept);
    if (std::string(c.rest) == "null") {
      EXPECT_EQ(rest, nullptr);
    } else {
      ASSERT_NE(rest, nullptr);
      EXPECT_EQ(rest->span, 3);
      std::string r = describe(*rest);
      EXPECT_EQ(r.substr(r.find("; ") + 2), c.rest);
    }
  }
}

// Wrapping the rest again and again ends, and no text is lost.
TEST(MarkupLayout, RepeatedWrapKeepsEveryCharacter)
{
  fake_measurer m;
  for (int mode : {0, 1}) {
    for (int width : {0, 5, 7, 20, 50, 1000}) {
      auto item = parse("The [bquick] brown [c#FF0000fox] jumps\tover a verylongwordwithoutblanks dog");
      const wxString all = sf_to_text(*item);
      wxString joined;
      int lines = 0;
      std::unique_ptr<sf_item_t> line = std::move(item);
      while (line && lines < 1000) {
        auto rest = sf_layout(*line, width, m, mode);
        joined += sf_to_text(*line);
        line = std::move(rest);
        ++lines;
      }
      EXPECT_LT(lines, 1000) << "mode " << mode << " width " << width;
      EXPECT_EQ(joined, all);
    }
  }
}

// The x of an earlier run is taken back by its width measured where the
// later run started: a tab measured there is a default 30 px step.
TEST(MarkupLayout, MovingBackOverATabUsesTheWidthAtTheCurrentX)
{
  fake_measurer m;
  auto item = parse("[tl100]ab c\tdefghijklmnop");
  // 'ab c' 28, tab to 100 (72), text 91: does not fit 150
  auto rest = sf_layout(*item, 150, m, 0);
  ASSERT_NE(rest, nullptr);
  // the tab is passed over (it cannot shrink); the cut goes to 'ab '
  EXPECT_EQ(describe(*item), "tabs=l100; :ab ");
  EXPECT_EQ(describe(*rest), "tabs=l100; :c | T | :defghijklmnop");
}

// A hostile line of a million characters wraps in bounded time: the cut
// falls within the first sf_max_layout_chars characters.
TEST(MarkupLayout, LongLineIsBounded)
{
  fake_measurer m;
  sf_item_t item;
  item.subitems.push_back({});
  item.subitems[0].str = wxString('x', 1000000);
  auto rest = sf_layout(item, 300, m, 1);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(item.subitems[0].str.length(), 42u);
  EXPECT_LT(m.measurements, 200);
  auto ell = sf_layout(*rest, 1 << 30, m, 2);  // fits: nothing to do
  EXPECT_EQ(ell, nullptr);
}

TEST(MarkupSelect, FitWidth)
{
  fake_measurer m;
  auto item = parse("ab[bcd]\tef");
  int from = 0, to = -1;
  EXPECT_EQ(sf_fit_width(*item, m, from, to), "abcdef");
  from = 500, to = -1;
  EXPECT_EQ(sf_fit_width(*item, m, from, to), "");
  EXPECT_EQ(from, 500);
  from = 8, to = 20;  // from inside 'b' (rounds to its end), to inside bold 'c'
  EXPECT_EQ(sf_fit_width(*item, m, from, to), "c");
  EXPECT_EQ(from, 14);
  EXPECT_EQ(to, 22);
  from = 3, to = 14;  // from inside 'a': rounds to its end
  EXPECT_EQ(sf_fit_width(*item, m, from, to), "b");
  EXPECT_EQ(from, 7);
  // a selection ending inside a picture takes the whole picture
  auto pic = parse("ab[i0148As]cd");
  from = 0, to = 16;
  EXPECT_EQ(sf_fit_width(*pic, m, from, to), "abAs");
  EXPECT_EQ(to, 26);
}

TEST(MarkupImages, InsertImages)
{
  wxArrayString codes, texts;
  codes.Add(":)");
  texts.Add(":)");
  auto item = parse("hi :) you :)");
  sf_insert_images(*item, codes, texts, 200, fake_image_source());
  EXPECT_EQ(describe(*item), ":hi  | i200::) | : you  | i200::)");
  EXPECT_EQ(item->subitems[1].bitmap.GetWidth(), 20);

  // earlier codes win where two overlap; links stay links; tabs are skipped
  wxArrayString c2, t2;
  c2.Add("As*c_");
  t2.Add("As");
  c2.Add("As");
  t2.Add("As");
  auto link = parse("[l|name=As*c_ and As|href=hand:1]\tAs");
  sf_insert_images(*link, c2, t2, 100, fake_image_source());
  EXPECT_EQ(describe(*link), "l{hand:1}i100:As | l{hand:1}: and  | l{hand:1}i101:As | T | i101:As");

  // a number with no picture still becomes a picture run (2 x 0 px)
  wxArrayString c3, t3;
  c3.Add("zz");
  t3.Add("zz");
  c3.Add("");  // an empty code is ignored
  t3.Add("");
  auto missing = parse("zz");
  sf_insert_images(*missing, c3, t3, 900, fake_image_source());
  EXPECT_EQ(describe(*missing), "i900:zz");
  fake_measurer m;
  EXPECT_EQ(sf_measure(*missing, 0, m, 0), wxSize(2, 0));

  wxArrayString none;
  auto same = parse("hi :)");
  sf_insert_images(*same, none, none, 200, fake_image_source());
  EXPECT_EQ(describe(*same), ":hi :)");
}

// The rule of sf_insert_images written out plainly (the first code in list
// order that occurs anywhere, at its first occurrence; the text before it
// searched again), to compare the fast version with.
void insert_images_reference(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base)
{
  const size_t count = std::min(codes.size(), texts.size());
  size_t i = 0;
  while (i < item.subitems.size()) {
    sf_style_t& run = item.subitems[i];
    if (run.tab || run.is_img) {
      ++i;
      continue;
    }
    size_t code = count, at = wxString::npos;
    for (size_t k = 0; k < count && code == count; ++k)
      if (!codes[k].empty() && (at = run.str.find(codes[k])) != wxString::npos) code = k;
    if (code == count) {
      ++i;
      continue;
    }
    sf_style_t picture = run;
    picture.str = texts[code];
    picture.is_img = true;
    picture.img_idx = base + int(code);
    const wxString rest = run.str.substr(at + codes[code].length());
    if (!rest.empty()) {
      sf_style_t tail = run;
      tail.str = rest;
      item.subitems.insert(item.subitems.begin() + i + 1, std::move(tail));
    }
    if (at > 0) {
      item.subitems[i].str.Truncate(at);
      item.subitems.insert(item.subitems.begin() + i + 1, std::move(picture));
    } else {
      item.subitems[i] = std::move(picture);
      ++i;
    }
  }
}

// Overlapping codes, codes inside codes, links and tabs: the result is the
// plain rule's.
TEST(MarkupImages, RandomLinesFollowTheRule)
{
  std::mt19937 rng(31);
  const wxString alphabet = ":)(;D* xAs_c";
  const char* code_pool[] = {":)", ")", ":", ";)", ":):", "As*c_", "As", "s*", "x", "))", ":D"};
  for (int round = 0; round < 3000; ++round) {
    wxArrayString codes;
    for (int n = 1 + rng() % 4; n > 0; --n) codes.Add(code_pool[rng() % (sizeof code_pool / sizeof *code_pool)]);
    wxString text;
    for (int n = rng() % 30; n > 0; --n) {
      const unsigned pick = rng() % 20;
      text += pick == 0 ? wxString("\t") : pick == 1 ? wxString("[bA:)s]") : wxString(alphabet[rng() % alphabet.length()]);
    }
    auto fast = sf_parse(text, no_images());
    auto slow = sf_clone(*fast);
    sf_insert_images(*fast, codes, codes, 200, no_images());
    insert_images_reference(*slow, codes, codes, 200);
    ASSERT_EQ(describe(*fast), describe(*slow)) << text.utf8_string();
  }
}

// Cutting each rest again with sf_layout, as the rule says.
std::vector<std::string> wrap_by_layout(const sf_item_t& item, int width, text_measurer& m, int mode)
{
  std::vector<std::string> lines;
  std::unique_ptr<sf_item_t> line = sf_clone(item);
  while (line) {
    auto rest = sf_layout(*line, width, m, mode);
    lines.push_back(describe(*line));
    line = std::move(rest);
  }
  return lines;
}

std::vector<std::string> wrap_in_one_go(const sf_item_t& item, int width, text_measurer& m, int mode)
{
  std::vector<std::string> lines;
  for (const auto& line : sf_wrap_lines(item, width, m, mode)) lines.push_back(describe(*line));
  return lines;
}

// sf_wrap_lines gives the very lines of the sf_layout loop, over random
// lines with long words, tab stops of every kind, pictures and fixed widths.
TEST(MarkupLayout, WrapLinesMatchesRepeatedLayout)
{
  fake_measurer m;
  std::mt19937 rng(5);
  const char* pieces[] = {"word ", "a ", "  ", "verylongwordwithoutanyblanksatall", "[bbold text ]", "\t",
                          "[c#FF0000red words ]", "[i0300]", "[w0040fix]", "x", " "};
  for (int round = 0; round < 500; ++round) {
    wxString text;
    if (rng() % 3 == 0) text += "[tc80,r60,l40]";
    for (int n = rng() % 40; n > 0; --n) text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    if (rng() % 4 == 0) text += wxString('y', 300 + rng() % 900);
    auto item = sf_parse(text, fake_image_source());
    const int mode = int(rng() % 2);  // an ellipsis cut is made once, its rest dropped
    const int width = int(rng() % 400);
    ASSERT_EQ(wrap_in_one_go(*item, width, m, mode), wrap_by_layout(*item, width, m, mode))
        << text.utf8_string() << " @" << width << " mode " << mode;
  }
}

// Text measured to wrap a long line grows linearly with it (cutting each
// rest again would measure it again and again).
class counting_measurer : public text_measurer {
public:
  wxSize text_extent(const wxString& text, bool bold) override
  {
    characters += text.length();
    return wxSize(int(text.length()) * (bold ? 8 : 7), 13);
  }
  size_t characters = 0;
};

TEST(MarkupLayout, WrappingALongLineMeasuresLinearly)
{
  for (size_t n : {20000u, 100000u}) {
    wxString text;
    while (text.length() < n) text += "some words of chat ";
    auto item = sf_parse("[bPlayer:] " + text, no_images());
    counting_measurer m;
    auto lines = sf_wrap_lines(*item, 300, m, sf_wrap_words_chars);
    EXPECT_GT(lines.size(), n / 50);
    EXPECT_LT(m.characters, 100 * n) << n;
    wxString joined;
    for (const auto& line : lines) joined += sf_to_text(*line);
    EXPECT_EQ(joined, sf_to_text(*item));
  }
}

}  // namespace
