// The real text measurer and canvas: fonts measure, wrapping with real text
// widths keeps every line inside its width, and drawing puts pixels where
// the runs are.
#include "ui/markup_layout.h"
#include "ui/wx_text_canvas.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <chrono>

namespace {

// The bitmap starts out white, so a blank pixel has full green and never counts as red in the
// drawing test. The destructor takes the bitmap out of the DC before either of them is destroyed.
struct canvas_fixture {
  canvas_fixture() : bitmap(400, 60, 24)
  {
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  ~canvas_fixture() { dc.SelectObject(wxNullBitmap); }
  wxBitmap bitmap;
  wxMemoryDC dc;
  wxFont normal{wxFontInfo(-1).Family(wxFONTFAMILY_SWISS).FaceName("Liberation Sans")};
  wxFont bold{normal.Bold()};
};

TEST(WxTextCanvas, MeasuresWithTheFonts)
{
  canvas_fixture f;
  // The bold font was derived from normal when the fixture was built, so a later size change must
  // be made on each.
  f.normal.SetPixelSize(wxSize(0, 13));
  f.bold.SetPixelSize(wxSize(0, 13));
  wx_text_canvas c(f.dc, f.normal, f.bold);
  EXPECT_EQ(c.text_extent("", false), wxSize(0, 0));
  wxSize a = c.text_extent("abc", false), b = c.text_extent("abc", true);
  EXPECT_GT(a.x, 0);
  EXPECT_GT(a.y, 0);
  EXPECT_GE(b.x, a.x);
  EXPECT_GT(c.text_extent("abcabc", false).x, a.x);
}

TEST(WxTextCanvas, WrapsAChatLineInsideTheWidth)
{
  canvas_fixture f;
  wx_text_canvas c(f.dc, f.normal, f.bold);
  wxString text;
  for (int i = 0; i < 50; ++i) text += wxString::Format("word%d ", i);
  // These 200 letters hold no blank to break at, so they can fit 300 pixels only by being cut
  // between characters.
  text += wxString('x', 200);
  auto line = sf_parse("[bPlayer:] " + text);
  // Taken before the loop, because sf_layout shortens the line it is given and returns what did
  // not fit.
  const wxString all = sf_to_text(*line);
  wxString joined;
  int lines = 0;
  auto started = std::chrono::steady_clock::now();
  // The bound ends the test if a layout makes no progress and keeps returning a rest.
  while (line && lines < 500) {
    auto rest = sf_layout(*line, 300, c, sf_wrap_words_chars);
    EXPECT_LE(sf_get_extent(*line, c).x, 300);
    joined += sf_to_text(*line);
    line = std::move(rest);
    ++lines;
  }
  std::printf("wrapped into %d lines in %lld ms\n", lines,
              (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
  EXPECT_EQ(joined, all);
  EXPECT_GT(lines, 3);
}

TEST(WxTextCanvas, DrawsRunsAndPictures)
{
  canvas_fixture f;
  {
    wx_text_canvas c(f.dc, f.normal, f.bold);
    sf_item_t item;
    sf_style_t text;
    text.str = "MMMM";
    text.has_color = true;
    text.color = *wxRED;
    item.subitems.push_back(text);
    sf_style_t pic;
    pic.is_img = true;
    pic.bitmap = wxImage(10, 10);
    pic.bitmap.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 255);
    item.subitems.push_back(pic);
    sf_draw(item, wxPoint(5, 5), c, *wxBLACK, false, -1);
    const int text_w = c.text_extent("MMMM", false).x;
    // The bitmap must leave the DC before its pixels are read.
    f.dc.SelectObject(wxNullBitmap);
    wxImage out = f.bitmap.ConvertToImage();
    int reds = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < text_w + 5; ++x)
        if (out.GetRed(x, y) > 150 && out.GetGreen(x, y) < 100) ++reds;
    EXPECT_GT(reds, 10);
    // the picture one pixel right of its run's start
    EXPECT_EQ(out.GetBlue(5 + text_w + 1 + 4, 5 + 4), 255);
    // The sampled pixel lies four in from the picture's left and top edges, well inside its 10 by
    // 10.
    EXPECT_EQ(out.GetRed(5 + text_w + 1 + 4, 5 + 4), 0);
  }
}

}  // namespace
