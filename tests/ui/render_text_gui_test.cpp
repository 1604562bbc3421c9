// Text rendered into sprites with real fonts: geometry from margins, lines
// and limits; alignment found from the ink in the mask; outline, links,
// unsmoothed text; hostile sizes. No absolute text widths are assumed.
#include "scene/fonts.h"
#include "scene/scene_bitmap.h"
#include "ui/digit_text.h"
#include "ui/render_text.h"
#include "ui/text_fit.h"

#include "skin_fixture.h"
#include "support/gui_app.h"
#include "support/screenshot.h"

#include <wx/dcmemory.h>

#include <set>

namespace {

// A plain-text style with margins in pixels.
text_style_t plain(int hm = 3, int vm = 2)
{
  text_style_t s;
  s.only_text = true;
  s.spacing_in_pixels = true;
  s.hspace = hm;
  s.vspace = vm;
  s.col = wxColour(250, 10, 10);
  s.scale = false;
  return s;
}

struct rendered_t {
  int w = 0, h = 0;
  wxImage image, mask;
  CSceneBitmap* sprite = nullptr;
};

class RenderText : public SkinTest {
protected:
  void SetUp() override { load(MORVASK_SKIN_DIR); }
  void TearDown() override
  {
    for (CSceneBitmap* s : sprites) s->release();
    SkinTest::TearDown();
  }
  rendered_t render(const wxString& text, text_style_t style, bool small = false)
  {
    CSceneBitmap* s = new CSceneBitmap(nullptr);
    sprites.push_back(s);
    render_text(s, small, text, style);
    return {s->width(), s->height(), s->image().image(), s->mask().image(), s};
  }
  std::vector<CSceneBitmap*> sprites;
};

// Opaque means dark in the mask (black opaque, white transparent).
bool ink(const wxImage& mask, int x, int y) { return mask.GetRed(x, y) < 128; }

// Leftmost and rightmost ink columns within rows [y0, y1); (-1, -1) when none.
std::pair<int, int> ink_columns(const wxImage& mask, int y0, int y1)
{
  int lo = -1, hi = -1;
  for (int y = std::max(0, y0); y < std::min(y1, mask.GetHeight()); ++y)
    for (int x = 0; x < mask.GetWidth(); ++x)
      if (ink(mask, x, y)) {
        if (lo < 0 || x < lo) lo = x;
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

int ink_count(const wxImage& mask)
{
  int n = 0;
  for (int y = 0; y < mask.GetHeight(); ++y)
    for (int x = 0; x < mask.GetWidth(); ++x) n += ink(mask, x, y);
  return n;
}

TEST_F(RenderText, GeometryFromMarginsLinesAndMinimumWidth)
{
  text_style_t s = plain(3, 2);
  s.minw = 40;
  const rendered_t empty = render("", s);
  EXPECT_EQ(empty.w, 40 + 6);
  EXPECT_EQ(empty.h, 4);
  EXPECT_EQ(empty.sprite->layer(), 5);
  EXPECT_FALSE(empty.sprite->is_visible());
  EXPECT_EQ(ink_count(empty.mask), 0);

  const rendered_t one = render("Ag", plain(3, 2));
  const int line_h = one.h - 4;
  ASSERT_GT(line_h, 5);
  const rendered_t three = render("Ag\nAg\nAg", plain(3, 2));
  EXPECT_EQ(three.h, 3 * line_h + 4);
  EXPECT_EQ(three.w, one.w);
  text_style_t spaced = plain(3, 2);
  spaced.line_spacing = 5;
  EXPECT_EQ(render("Ag\nAg\nAg", spaced).h, 3 * line_h + 10 + 4);

  // "\r\n" ends a line like "\n"; a trailing "\n" adds no line.
  const rendered_t crlf = render("Ag\r\nAg\r\nAg", plain(3, 2));
  EXPECT_EQ(crlf.h, three.h);
  EXPECT_EQ(crlf.w, three.w);
  EXPECT_EQ(render("Ag\n", plain(3, 2)).h, one.h);
  // A blank line between two others keeps a line's height.
  EXPECT_EQ(render("Ag\n\nAg", plain(3, 2)).h, three.h);

  // Margins in space sizes are measured in the style's own font.
  text_style_t spaces = plain(2, 1);
  spaces.spacing_in_pixels = false;
  const rendered_t sp = render("Ag", spaces);
  EXPECT_GT(sp.w, one.w - 6 + 4);
  EXPECT_GT(sp.h, one.h - 4 + 2 * 5);
}

TEST_F(RenderText, WrapOrEllipsisAtTheWidthLimit)
{
  const wxString text = "one two three four five six seven eight nine ten eleven twelve";
  text_style_t s = plain(3, 2);
  const int line_h = render("one", s).h - 4;
  s.maxw = 120;
  const rendered_t wrapped = render(text, s);
  EXPECT_LE(wrapped.w, 120 + 6);
  EXPECT_GE(wrapped.h, 3 * line_h + 4);
  EXPECT_EQ((wrapped.h - 4) % line_h, 0);

  s.use_ellipses = true;
  const rendered_t cut = render(text, s);
  EXPECT_EQ(cut.h, line_h + 4);
  EXPECT_LE(cut.w, 120 + 6);
  // The cut line ends in "...": three separate ink blobs at its right end.
  const auto [lo, hi] = ink_columns(cut.mask, 0, cut.h);
  EXPECT_GT(hi, lo);
}

// A label wider than the tab stop its value was written for pushes the value
// to the next stop, out of line with the rows below: the cut observer hears
// of it, for the line that sets the stops and for the lines that inherit
// them. Labels short of their stop are not reported.
TEST_F(RenderText, TextPastItsTabStopIsReported)
{
  std::vector<text_cut_t> cuts;
  set_text_cut_observer([&](const text_cut_t& c) { cuts.push_back(c); });
  render("[tl300][bName:]\tvalue\n[bBalance:]\t10", plain());
  EXPECT_TRUE(cuts.empty());
  render("[tl40][bA label far too wide:]\tvalue", plain());
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_STREQ(cuts[0].where, "past its tab stop");
  EXPECT_EQ(cuts[0].available, 40);
  EXPECT_GT(cuts[0].needed, 40);
  const wxString inherited = "[tl120][bName:]\tvalue\n[bA label far, far too wide for the stop above:]\tvalue";
  render(inherited, plain());
  set_text_cut_observer({});
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[1].text, inherited);
  EXPECT_EQ(cuts[1].available, 120);
}

TEST_F(RenderText, AlignmentPrefixesHoldForTheFollowingLines)
{
  text_style_t s = plain(4, 0);
  s.minw = 400;
  s.line_spacing = 0;
  const rendered_t r = render("/center/ab\ncd\n/right/ef\ngh\n/left/ij\n/center/x/right/", s);
  const int line_h = r.h / 6;
  ASSERT_EQ(r.h, 6 * line_h);
  auto band = [&](int i) { return ink_columns(r.mask, i * line_h, (i + 1) * line_h); };
  for (int i : {0, 1}) {  // centred: ink around the middle
    const auto [lo, hi] = band(i);
    EXPECT_NEAR((lo + hi) / 2, r.w / 2, 6) << "line " << i;
  }
  for (int i : {2, 3}) {  // right-aligned: ink ends at the right margin
    const auto [lo, hi] = band(i);
    EXPECT_GT(lo, r.w / 2) << "line " << i;
    EXPECT_NEAR(hi, r.w - 4, 3) << "line " << i;
  }
  EXPECT_NEAR(band(4).first, 4, 2);  // left
  // A prefix not at the start of a line is text: the centred line is wider
  // than "x" alone.
  const auto [lo, hi] = band(5);
  EXPECT_GT(hi - lo, 30);
  EXPECT_NEAR((lo + hi) / 2, r.w / 2, 6);
}

TEST_F(RenderText, PlainTextTakesItsColourFromTheImageAndItsShapeFromTheMask)
{
  text_style_t s = plain(3, 2);
  const rendered_t r = render("Hello [c#00FF00green]", s);
  int red = 0, green = 0;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x)
      if (ink(r.mask, x, y)) {
        const unsigned char R = r.image.GetRed(x, y), G = r.image.GetGreen(x, y);
        red += R == 250 && G == 10;
        green += R == 0 && G == 255;
      }
  EXPECT_GT(red, 10);
  EXPECT_GT(green, 10);
  // Margins carry no ink.
  EXPECT_EQ(ink_columns(r.mask, 0, 2).first, -1);
  EXPECT_GE(ink_columns(r.mask, 0, r.h).first, 3);
}

TEST_F(RenderText, OutlinedTextHasARingOfThePenColour)
{
  text_style_t s = plain(4, 4);
  s.outlined = true;
  s.pen_col = wxColour(0, 0, 200);
  const rendered_t outlined = render("Wx", s);
  s.outlined = false;
  const rendered_t bare = render("Wx", s);
  ASSERT_EQ(outlined.w, bare.w);
  ASSERT_EQ(outlined.h, bare.h);
  EXPECT_GT(ink_count(outlined.mask), ink_count(bare.mask) * 3 / 2);
  // Every bare glyph pixel is covered by the widened mask, and the ring
  // shows the pen colour.
  int ring = 0;
  for (int y = 0; y < bare.h; ++y)
    for (int x = 0; x < bare.w; ++x) {
      if (ink(bare.mask, x, y)) {
        EXPECT_TRUE(ink(outlined.mask, x, y)) << x << "," << y;
      }
      if (ink(outlined.mask, x, y) && !ink(bare.mask, x, y) && outlined.image.GetBlue(x, y) == 200 &&
          outlined.image.GetRed(x, y) == 0)
        ++ring;
    }
  EXPECT_GT(ring, 20);
}

TEST_F(RenderText, LinksBecomeHotRegions)
{
  const rendered_t r = render("See [l|name=hand 12|href=hand:12] or [bthis]", plain(3, 2));
  // Find the link by probing the sprite.
  const hot_region_t* found = nullptr;
  for (int x = 0; x < r.w && !found; ++x) found = r.sprite->hot_region_at(wxPoint(x, r.h / 2));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->target, "hand:12");
  EXPECT_EQ(found->tooltip, "hand 12");
  EXPECT_EQ(found->delay, 1000);
  EXPECT_EQ(found->id, -1);
  EXPECT_GT(found->x, 10);
  EXPECT_EQ(found->y, 2);
  EXPECT_GT(found->w, 20);
  // The bold run and the plain text give none: only one region spans x.
  std::set<int> starts;
  for (int x = 0; x < r.w; ++x)
    if (const hot_region_t* h = r.sprite->hot_region_at(wxPoint(x, r.h / 2))) starts.insert(h->x);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_EQ(r.sprite->hot_region_at(wxPoint(found->x + found->w + 4, r.h / 2)), nullptr);
}

TEST_F(RenderText, UnsmoothedTextGivesATwoLevelMask)
{
  text_style_t s = plain(2, 2);
  s.height = 15;
  auto levels = [](const wxImage& m) {
    std::set<int> v;
    for (int y = 0; y < m.GetHeight(); ++y)
      for (int x = 0; x < m.GetWidth(); ++x) {
        v.insert(m.GetRed(x, y));
        EXPECT_EQ(m.GetRed(x, y), m.GetGreen(x, y));  // grey
        EXPECT_EQ(m.GetRed(x, y), m.GetBlue(x, y));
      }
    return v;
  };
  const auto smooth = levels(render("Smooth Qg @%", s).mask);
  EXPECT_GT(smooth.size(), 2u);
  s.aliased = false;
  const auto hard = levels(render("Smooth Qg @%", s).mask);
  EXPECT_EQ(hard, (std::set<int>{0, 255}));
}

TEST_F(RenderText, BannerModeStretchesTheBannerAroundTheText)
{
  text_style_t s("valuestr");
  s.scale = false;
  const wxRect in = draw_banner_background(nullptr, false, 10, 10, s.id);
  const rendered_t r = render("Banner text", s);
  text_style_t p = plain(s.hspace, s.vspace);
  p.height = s.height;
  p.weight = s.weight;
  const rendered_t bare = render("Banner text", p);
  EXPECT_EQ(r.w, bare.w + in.x + in.width);
  EXPECT_EQ(r.h, bare.h + in.y + in.height);
  // Opaque in the middle (banner), transparent at the rounded corner.
  EXPECT_TRUE(ink(r.mask, r.w / 2, r.h / 2));
  EXPECT_FALSE(ink(r.mask, 0, 0));
  // A missing banner picture does not stop the text.
  ini_cache_clear();
  skin_done();
  const rendered_t none = render("Banner text", s);
  EXPECT_EQ(none.w, r.w);
}

TEST_F(RenderText, EmptyAndHugeTextsAreBounded)
{
  // No margins and no text: the smallest sprite, transparent.
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  sprites.push_back(s);
  render_plain_text(s, "", *wxBLACK, "Arial", 13, wxFONTWEIGHT_NORMAL, false);
  EXPECT_EQ(s->width(), 1);
  EXPECT_EQ(s->height(), 1);
  EXPECT_EQ(ink_count(s->mask().image()), 0);

  const rendered_t wide = render(wxString('W', 100000), plain(3, 2));
  EXPECT_LE(wide.w, max_text_sprite_side);
  wxString many;
  for (int i = 0; i < 5000; ++i) many += "line\n";
  const rendered_t tall = render(many, plain(3, 2));
  EXPECT_LE(tall.h, max_text_sprite_side);
  text_style_t narrow = plain(3, 2);
  narrow.maxw = 1;  // not even the first word fits: the line cannot be cut and stays whole
  const rendered_t thin = render("a b c d e f", narrow);
  EXPECT_EQ(thin.h, render("a", plain(3, 2)).h);

  initialize_text(s, "", *wxRED, "Arial", 13, wxFONTWEIGHT_NORMAL, false);
  EXPECT_EQ(s->width(), 2);
  EXPECT_GE(s->height(), 1);
  EXPECT_EQ(s->layer(), 1);
  const wxRect box(0, 0, 0, 0);
  initialize_text(s, "text", *wxRED, "Arial", 13, wxFONTWEIGHT_NORMAL, false, &box);
  EXPECT_EQ(s->width(), 1);
}

TEST_F(RenderText, InitializeTextCentresAndCutsInItsRectangle)
{
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  sprites.push_back(s);
  const wxRect box(0, 0, 60, 20);
  initialize_text(s, "A rather long caption that cannot fit", *wxRED, "Arial", 13, wxFONTWEIGHT_NORMAL, false, &box);
  ASSERT_EQ(s->width(), 60);
  ASSERT_EQ(s->height(), 20);
  const auto [lo, hi] = ink_columns(s->mask().image(), 0, 20);
  EXPECT_GE(lo, 0);
  EXPECT_LT(hi, 60);
  EXPECT_EQ(rgb(s->image().image(), 30, 10), "255,0,0");
}

TEST_F(RenderText, EllipsisAndOutlineOnADeviceContext)
{
  wxBitmap bmp(200, 30, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(get_font(13, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
  dc.SetTextForeground(*wxBLACK);
  const int dots = dc.GetTextExtent("...").x;
  // Narrower than "...": nothing drawn.
  draw_text_ellipsis(dc, "Hello world", wxRect(0, 0, dots, 30), 0);
  // A cut text stays inside its rectangle.
  draw_text_ellipsis(dc, "Hello world, a long text", wxRect(100, 0, 60, 30), DTE_VCENTRE);
  draw_outlined_text(dc, 20, 5, "O", *wxRED, *wxBLUE);
  EXPECT_EQ(dc.GetTextForeground(), *wxRED);
  dc.SelectObject(wxNullBitmap);
  const wxImage img = bmp.ConvertToImage();
  int left = 0, right_out = 0, red = 0, blue = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool dark = img.GetRed(x, y) < 128 && img.GetBlue(x, y) < 128;
      if (x < dots) left += dark;
      if (x >= 160) right_out += dark;
      red += img.GetRed(x, y) > 200 && img.GetGreen(x, y) < 60 && img.GetBlue(x, y) < 60;
      blue += img.GetBlue(x, y) > 200 && img.GetRed(x, y) < 60;
    }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right_out, 0);
  EXPECT_GT(red, 3);
  EXPECT_GT(blue, 10);
}

// A text that counts (the jackpot's time left, the lobby's clock), drawn
// through the cache of digit pictures, is pixel for pixel the text drawn
// whole, second after second, with the skin's styles and the real fonts:
// every digit in every place, the widest ones, hours, and the clock.
TEST_F(RenderText, CountingTextsAreTheTextsDrawnWhole)
{
  std::vector<wxString> times;
  for (int m : {60, 59, 44, 10, 9, 1, 0})
    for (int sec = 59; sec >= 0; --sec) times.push_back(wxString::Format("%02d:%02d", m, sec));
  for (int t : {3600, 3599 + 3600, 10 * 3600 + 8 * 60 + 8, 4 * 3600 + 44 * 60 + 44})
    times.push_back(wxString::Format("%d:%02d:%02d", t / 3600, t / 60 % 60, t % 60));
  struct case_t {
    const char* style;
    wxString format;
  };
  const case_t cases[] = {{"hhj", "/center/Time left:\n[b%s]"}, {"ost", "%s"}, {"hhjname", "/center/Player:\n[b%s]"}};
  wxImage strip(2 * 90, int(7 * 40), true);
  int shown = 0;
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.style);
    CDigitTextCache cache;
    int composed = 0;
    for (const wxString& t : times) {
      const wxString text = wxString::Format(c.format, t);
      const rendered_t whole = render(text, text_style_t(c.style));
      CSceneBitmap* counted = new CSceneBitmap(nullptr);
      sprites.push_back(counted);
      render_counting_text(cache, counted, text, text_style_t(c.style));
      composed += cache.last() == CDigitTextCache::last_t::composed;
      ASSERT_EQ(counted->width(), whole.w) << text;
      ASSERT_EQ(counted->height(), whole.h) << text;
      ASSERT_EQ(compare_screens(counted->image().image(), whole.image, "counting_text_image"), 0) << text;
      ASSERT_EQ(compare_screens(counted->mask().image(), whole.mask, "counting_text_mask"), 0) << text;
      EXPECT_EQ(counted->layer(), whole.sprite->layer());
      // A few of them side by side (composed, drawn), for the eye.
      if (c.style == wxString("hhj") && (t == "59:59" || t == "44:44" || t == "10:08" || t == "01:11" ||
                                          t == "00:00" || t.length() > 5) && shown < 7) {
        for (int k = 0; k < 2; ++k) {
          const wxImage& img = k == 0 ? counted->image().image() : whole.image;
          const wxImage& msk = k == 0 ? counted->mask().image() : whole.mask;
          for (int y = 0; y < std::min(msk.GetHeight(), 40); ++y)
            for (int x = 0; x < std::min(msk.GetWidth(), 90); ++x) {
              const int a = 255 - msk.GetRed(x, y);  // white is transparent
              strip.SetRGB(k * 90 + x, shown * 40 + y, static_cast<unsigned char>(img.GetRed(x, y) * a / 255),
                           static_cast<unsigned char>(img.GetGreen(x, y) * a / 255),
                           static_cast<unsigned char>((img.GetBlue(x, y) * a + 60 * (255 - a)) / 255));
            }
        }
        ++shown;
      }
    }
    // After the first minute's pictures, the seconds are composed.
    EXPECT_GT(composed, int(times.size()) / 2);
  }
  EXPECT_TRUE(save_image_screenshot(strip, "counting_text_hhj"));
}

}  // namespace
