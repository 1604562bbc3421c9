#include "ui/digit_text.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <set>

namespace {

// A drawing of texts in a made-up font: every character a cell of its own
// width, its ink a pattern of the character; optional kerning of one pair
// (the second character, and all after it, a column to the left), a glyph
// whose ink reaches into the next cell, and a narrow digit (the picture's
// width changes).
struct fake_font {
  bool kern_59 = false;     // "5" then "9": the "9" one column closer
  bool wide_four = false;   // the ink of "4" reaches over the next cell
  bool narrow_one = false;  // "1" is a column narrower than the other digits
  bool links = false;       // texts are refused (they would hold links)
  int drawn = 0;

  int advance(wxUniChar c) const { return narrow_one && c == '1' ? 4 : 5; }
  // The advance of a text, pairs kerned.
  int width(const wxString& text) const
  {
    int w = 0;
    for (size_t i = 0; i < text.length(); ++i) {
      if (kern_59 && i > 0 && text[i] == '9' && text[i - 1] == '5') --w;
      w += advance(text[i]);
    }
    return w;
  }

  bool operator()(const wxString& text, wxImage& image, wxImage& mask)
  {
    ++drawn;
    if (links) return false;
    int w = 2;
    for (size_t i = 0; i < text.length(); ++i) w += advance(text[i]);
    const int h = 7;
    image = wxImage(w, h);
    mask = wxImage(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 200, 150, 50);  // one colour, as a plain text's picture
    mask.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    int x = 1;
    for (size_t i = 0; i < text.length(); ++i) {
      const wxUniChar c = text[i];
      if (kern_59 && i > 0 && c == '9' && text[i - 1] == '5') --x;
      const unsigned v = unsigned(c.GetValue());
      const int reach = wide_four && c == '4' ? advance(c) + 6 : advance(c) - 1;
      for (int dx = 0; dx < reach; ++dx)
        for (int y = 0; y < h; ++y)
          if ((v >> ((dx + y) % 7)) & 1) {
            const int px = x + dx;
            if (px < 0 || px >= w) continue;
            // Ink adds up where glyphs meet, as anti-aliased text does.
            const unsigned char old = mask.GetRed(px, y);
            const unsigned char ink = static_cast<unsigned char>(old > 60 ? old - 60 : 0);
            mask.SetRGB(px, y, ink, ink, ink);
          }
      x += advance(c);
    }
    return true;
  }
};

bool same(const wxImage& a, const wxImage& b)
{
  return a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

// Every text of a countdown over an hour, composed, is the picture drawn.
// With the font's digits set apart (as digits_set_apart finds), each digit
// is a run of its own.
void expect_countdown_matches(fake_font font, int composed_at_least, const char* what)
{
  SCOPED_TRACE(what);
  const bool apart = digits_set_apart([&](const wxString& t) { return font.width(t); });
  CDigitTextCache cache;
  const CDigitTextCache::draw_fn draw = std::ref(font);
  int composed = 0;
  for (int s = 3600; s >= 0; s -= 7) {
    const wxString text = wxString::Format("/center/Time left:\n[b%02d:%02d]", s / 60, s % 60);
    wxImage image, mask, want_image, want_mask;
    ASSERT_TRUE(cache.picture("hhj", text, draw, image, mask, apart));
    if (cache.last() == CDigitTextCache::last_t::composed) ++composed;
    fake_font direct = font;
    ASSERT_TRUE(direct(text, want_image, want_mask));
    ASSERT_TRUE(same(image, want_image) && same(mask, want_mask)) << text;
  }
  EXPECT_GE(composed, composed_at_least);
}

}  // namespace

TEST(DigitText, ShapesAndDifferingColumns)
{
  EXPECT_EQ(digit_shape("Time left: 59:07"), "Time left: 00:00");
  EXPECT_EQ(digit_shape(wxString::FromUTF8("Осталось 1:02")), wxString::FromUTF8("Осталось 0:00"));
  wxImage a(6, 3), b(6, 3), m(6, 3);
  int x0 = -1, x1 = -1;
  ASSERT_TRUE(differing_columns(a, m, b, m, x0, x1));
  EXPECT_EQ(x0, x1) << "equal pictures";
  b.SetRGB(4, 2, 9, 9, 9);
  b.SetRGB(1, 0, 9, 9, 9);
  ASSERT_TRUE(differing_columns(a, m, b, m, x0, x1));
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 5);
  wxImage other_mask(6, 3);
  other_mask.SetRGB(5, 1, 1, 1, 1);
  ASSERT_TRUE(differing_columns(a, m, a, other_mask, x0, x1));
  EXPECT_EQ(x0, 5);
  EXPECT_EQ(x1, 6);
  EXPECT_FALSE(differing_columns(a, m, wxImage(7, 3), wxImage(7, 3), x0, x1)) << "sizes differ";
  wxImage alpha(6, 3);
  alpha.InitAlpha();
  EXPECT_FALSE(differing_columns(a, m, alpha, m, x0, x1));
}

TEST(DigitText, ComposedPicturesAreTheDrawnOnes)
{
  // Digits of one width in cells of their own: after the first minutes every
  // second is composed.
  expect_countdown_matches(fake_font{}, 400, "plain font");
  // Kerning inside a run of digits ("59"): the run is drawn as a whole, so
  // it is composed all the same. A "4" reaching into its neighbour: texts
  // where that meets another change are drawn whole, the others composed.
  fake_font kerning;
  kerning.kern_59 = true;
  expect_countdown_matches(kerning, 400, "kerning");
  fake_font reaching;
  reaching.wide_four = true;
  expect_countdown_matches(reaching, 200, "reaching ink");
  // A digit of another width changes the picture's size: never composed.
  fake_font narrow;
  narrow.narrow_one = true;
  expect_countdown_matches(narrow, 0, "proportional digits");
}

// Digits set apart are drawn one at a time: a countdown's first minute
// takes a drawing per tens and per units digit, not per second; a font
// that kerns a pair of digits keeps its runs whole.
TEST(DigitText, DigitsSetApartAreDrawnOneByOne)
{
  fake_font plain, kerning;
  kerning.kern_59 = true;
  EXPECT_TRUE(digits_set_apart([&](const wxString& t) { return plain.width(t); }));
  EXPECT_FALSE(digits_set_apart([&](const wxString& t) { return kerning.width(t); }));
  fake_font narrow;
  narrow.narrow_one = true;  // proportional, but no pair kerned: its pictures change size and are drawn whole
  EXPECT_TRUE(digits_set_apart([&](const wxString& t) { return narrow.width(t); }));

  CDigitTextCache cache;
  const CDigitTextCache::draw_fn draw = std::ref(plain);
  wxImage image, mask;
  for (int s = 119; s >= 60; --s)
    cache.picture("hhj", wxString::Format("Time left:\n%02d:%02d", s / 60, s % 60), draw, image, mask, true);
  EXPECT_LE(cache.drawings(), 1u + 5 + 9);

  // Ink of a "4" reaching into its neighbour: where the changes of two
  // digits meet, the pair's own picture is drawn once and kept, so a second
  // pass over the same seconds draws no more than runs kept whole do.
  fake_font reaching;
  reaching.wide_four = true;
  ASSERT_TRUE(digits_set_apart([&](const wxString& t) { return reaching.width(t); }));
  size_t second_pass[2] = {0, 0};
  for (const bool apart : {false, true}) {
    CDigitTextCache kept;
    const CDigitTextCache::draw_fn draw_reaching = std::ref(reaching);
    for (int pass = 0; pass < 2; ++pass) {
      const size_t before = kept.drawings();
      for (int s = 299; s >= 0; --s)
        kept.picture("hhj", wxString::Format("Time left:\n%02d:%02d", s / 60, s % 60), draw_reaching, image, mask,
                     apart);
      second_pass[apart] = kept.drawings() - before;
    }
  }
  EXPECT_LE(second_pass[true], second_pass[false]);
}

TEST(DigitText, DrawingsAreFewAndBounded)
{
  fake_font font;
  CDigitTextCache cache;
  const CDigitTextCache::draw_fn draw = std::ref(font);
  wxImage image, mask;
  // A whole hour, second by second: the first text and one drawing for
  // each minute and each second that occurs.
  for (int s = 3599; s >= 0; --s)
    cache.picture("hhj", wxString::Format("%02d:%02d", s / 60, s % 60), draw, image, mask);
  EXPECT_LE(cache.drawings(), 1u + 59 + 59);
  EXPECT_EQ(size_t(font.drawn), cache.drawings());

  // Another key (style, font size) keeps pictures of its own.
  cache.picture("ost", "12:34", draw, image, mask);
  EXPECT_EQ(cache.last(), CDigitTextCache::last_t::drawn);
  // Many shapes: the cache is emptied rather than grown.
  for (int n = 0; n < 40; ++n) cache.picture(wxString::Format("k%d", n), "1", draw, image, mask);
  const size_t before = cache.drawings();
  cache.picture("hhj", "00:01", draw, image, mask);
  EXPECT_EQ(cache.drawings(), before + 1) << "drawn anew after the cache was emptied";

  // Texts the drawing refuses (links) are left to the caller.
  fake_font links;
  links.links = true;
  CDigitTextCache refusing;
  EXPECT_FALSE(refusing.picture("x", "[link 12]", std::ref(links), image, mask));
  EXPECT_EQ(refusing.last(), CDigitTextCache::last_t::refused);
  cache.clear();
  cache.picture("hhj", "00:01", draw, image, mask);
  EXPECT_EQ(cache.last(), CDigitTextCache::last_t::drawn);
}
