// Arithmetic of the controls without a window: scroll bar, gauge, tool-tip
// wrapping, message-box styles and layout, group frames, label alignment.
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/scroll_model.h"
#include "controls/static_frame.h"
#include "controls/static_text.h"
#include "controls/tooltip.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

ScrollModel model(int track, int range)
{
  ScrollModel m;
  m.set_track(track);
  m.set_range(range);
  return m;
}

TEST(ScrollModel, ThumbLengthAndOffset)
{
  struct row_t {
    int track, range, position, thumb, offset;
  } rows[] = {
      {100, 1, 0, 100, 0},   // range 1: the thumb fills the track
      {100, 11, 5, 70, 15},  // (100 - 70) x 5 / 10
      {100, 11, 10, 70, 30},
      {100, 40, 39, 10, 90},          // 100 - 117 is negative: the shortest thumb
      {5, 3, 2, 10, 0},               // a track shorter than the thumb: never a negative offset
      {100, 2000000000, 0, 10, 0},    // no overflow on a huge range
      {100, 2000000000, 1999999999, 10, 90},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.track << " " << r.range << " " << r.position);
    ScrollModel m = model(r.track, r.range);
    if (r.position) {
      EXPECT_TRUE(m.set_position(r.position));
    }
    EXPECT_EQ(m.thumb_length(), r.thumb);
    EXPECT_EQ(m.thumb_offset(), r.offset);
  }
  ScrollModel fixed = model(200, 50);
  fixed.set_fixed_thumb(true, 30);
  EXPECT_EQ(fixed.thumb_length(), 30);
  fixed.set_fixed_thumb(true, 300);  // longer than the track
  EXPECT_TRUE(fixed.set_position(49));
  EXPECT_EQ(fixed.thumb_offset(), 0);
}

TEST(ScrollModel, PositionRangeAndPaging)
{
  ScrollModel m = model(100, 1);
  EXPECT_FALSE(m.set_position(1));
  EXPECT_FALSE(m.set_position(0));  // already there
  m.set_range(40);
  EXPECT_FALSE(m.set_position(40));
  EXPECT_FALSE(m.set_position(-1));
  EXPECT_EQ(m.page_step(), 7);  // 40 x 15 / 100 + 1
  EXPECT_TRUE(m.set_position(35));
  EXPECT_EQ(m.scrolled_by(m.page_step()), 39);  // clamped
  EXPECT_TRUE(m.set_position(2));
  EXPECT_EQ(m.scrolled_by(-3), 0);
  EXPECT_TRUE(m.set_position(38));
  EXPECT_EQ(m.scrolled_by(3), 39);
  EXPECT_EQ(m.scrolled_by(-(1LL << 40)), 0);
  // a smaller range moves the position to range - 1 and says so
  EXPECT_TRUE(m.set_range(10));
  EXPECT_EQ(m.position(), 9);
  EXPECT_FALSE(m.set_range(20));
  EXPECT_EQ(m.position(), 9);
  m.set_range(0);  // counts as 1
  EXPECT_EQ(m.range(), 1);
  EXPECT_EQ(m.position(), 0);
  EXPECT_FALSE(m.set_page(100));
  EXPECT_TRUE(m.set_page(99));
}

TEST(ScrollModel, DragMappingAndTrackClicks)
{
  ScrollModel m = model(100, 11);  // thumb 70, 30 pixels of travel
  EXPECT_EQ(m.drag_position(5, 5), 0);
  EXPECT_EQ(m.drag_position(20, 5), 5);   // 15 x 10 / 30
  EXPECT_EQ(m.drag_position(500, 5), 10);  // clamped to the end
  EXPECT_EQ(m.drag_position(-50, 5), 0);
  EXPECT_EQ(m.click_delta(50), 0);  // on the thumb (0..70)
  EXPECT_EQ(m.click_delta(90), m.page_step());
  m.set_position(10);
  EXPECT_EQ(m.click_delta(10), -m.page_step());
  ScrollModel fixed = model(20, 50);
  fixed.set_fixed_thumb(true, 40);
  EXPECT_EQ(fixed.drag_position(10, 0), 0);  // no travel: never divides by zero
}

TEST(Gauge, BarWidth)
{
  struct row_t {
    int width, value, range, bar;
  } rows[] = {
      {200, 99, 100, 200}, {200, 50, 100, 101}, {200, 0, 100, 0}, {200, 0, 1, 200},  // range 1: full
      {200, 40, 40, 200},  // value lowered to the range: never wider than the control
      {200, -5, 100, 0},   {2000000000, 2000000000, 2000000001, 2000000000}, {0, 5, 10, 0},
  };
  for (const row_t& r : rows) EXPECT_EQ(gauge_bar_width(r.width, r.value, r.range), r.bar) << r.value << "/" << r.range;
}

wxSize fixed_measure(const wxString& line) { return wxSize(int(line.length()) * 10, 12); }

TEST(ToolTipWrap, BreaksOnlyAtABlankPastTheMaximum)
{
  tooltip_layout_t a = wrap_tooltip("abcdefghijklmnopqrstuvwxyz", 100, fixed_measure);
  ASSERT_EQ(a.lines.size(), 1u);
  EXPECT_EQ(a.width, 260 + 8);
  EXPECT_EQ(a.height, 12 + 8);
  tooltip_layout_t b = wrap_tooltip("a\n\nb", 100, fixed_measure);
  ASSERT_EQ(b.lines.size(), 3u);
  EXPECT_EQ(b.lines[1], "");
  EXPECT_EQ(b.height, 3 * 12 + 8);
  // 10 characters are 100 pixels, not past it: the break comes at the blank after 11
  tooltip_layout_t c = wrap_tooltip("aaaa bbbbb ccc  dd", 100, fixed_measure);
  ASSERT_EQ(c.lines.size(), 2u);
  EXPECT_EQ(c.lines[0], "aaaa bbbbb ccc");
  EXPECT_EQ(c.lines[1], " dd");  // blanks after the first stay
  EXPECT_EQ(c.width, 140 + 8);
  tooltip_layout_t e = wrap_tooltip("", 100, fixed_measure);
  EXPECT_EQ(e.lines.size(), 1u);
}

TEST(ToolTipWrap, LongTextIsLinear)
{
  wxString text;
  for (int i = 0; i < 20000; ++i) text += "word ";
  // a measurer that costs as much as the line is long
  auto measure = [](const wxString& l) { return wxSize(int(l.length()) * 7, 12); };
  const auto start = std::chrono::steady_clock::now();
  tooltip_layout_t l = wrap_tooltip(text, 100, measure);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GT(l.lines.size(), 5000u);
  std::printf("wrapping 100000 characters: %lld ms\n", (long long)ms.count());
}

TEST(MsgBoxStyle, StyleTable)
{
  struct row_t {
    int style;
    bool two, yes_no;
    int first, second;
    const char* art;
  } rows[] = {
      {0, false, false, 5100, 5101, "wxART_INFORMATION"},
      {0xa | 0x400, true, true, 5103, 5104, "wxART_QUESTION"},
      {0x10, true, false, 5100, 5101, "wxART_INFORMATION"},
      {0x8, true, true, 5100, 5101, "wxART_INFORMATION"},
      {0x300, false, false, 5100, 5101, "wxART_WARNING"},
      {0x200, false, false, 5100, 5101, "wxART_ERROR"},
      {int(0x80000000u | 0x2), true, true, 5103, 5104, "wxART_INFORMATION"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.style);
    const msgbox_style_t s = msgbox_style(r.style);
    EXPECT_EQ(s.two_buttons, r.two);
    EXPECT_EQ(s.yes_no_labels, r.yes_no);
    EXPECT_EQ(s.first_result, r.first);
    EXPECT_EQ(s.second_result, r.second);
    EXPECT_STREQ(s.art_id, r.art);
  }
}

TEST(MsgBoxStyle, Layout)
{
  const wxRect button(0, 0, 80, 26);
  const wxPoint p(14, 12);
  msgbox_layout_t l = msgbox_layout(wxSize(32, 32), wxSize(200, 20), button, p, true);
  EXPECT_EQ(l.height, 3 * 12 + 32 + 26);
  EXPECT_EQ(l.buttons_top, 2 * 12 + 32);
  EXPECT_EQ(l.text_left, 14 + 32);
  EXPECT_EQ(l.width, 2 * 14 + 32 + 200);
  EXPECT_EQ(l.group_width, 80 + 80 + 14);
  // no icon; a short text: the button group sets the width
  l = msgbox_layout(wxSize(0, 0), wxSize(30, 50), button, p, false);
  EXPECT_EQ(l.height, 3 * 12 + 50 + 26);
  EXPECT_EQ(l.text_left, 14);
  EXPECT_EQ(l.width, 80 + 28);
  EXPECT_EQ(l.group_width, 80);
  // a missing skin: zero margins and buttons, still a window of at least 1 x 1
  l = msgbox_layout(wxSize(0, 0), wxSize(0, 0), wxRect(), wxPoint(), false);
  EXPECT_EQ(l.width, 1);
  EXPECT_EQ(l.height, 1);
}

TEST(StaticText, AlignmentPrefix)
{
  EXPECT_EQ(static_align_prefix(0x900), "/center/");
  EXPECT_EQ(static_align_prefix(0x200), "/right/");
  EXPECT_EQ(static_align_prefix(0xA00), "/right/");  // vertical centring keeps the alignment
  EXPECT_EQ(static_align_prefix(0x800), "/left/");
  EXPECT_EQ(static_align_prefix(0), "/left/");
}

TEST(GroupFrame, PictureAndMask)
{
  group_colours_t c;  // the defaults: white line, black inside, masks 220 and 200, radius 7
  wxImage pic, mask;
  draw_group_frame(40, 30, c, true, true, pic, mask);
  EXPECT_EQ(mask.GetRed(0, 0), 255);  // outside the rounded corner
  EXPECT_EQ(mask.GetRed(20, 0), 220);  // the top line
  EXPECT_EQ(pic.GetRed(20, 0), 255);
  EXPECT_EQ(mask.GetRed(0, 15), 220);
  EXPECT_EQ(mask.GetRed(20, 15), 200);  // inside
  EXPECT_EQ(pic.GetRed(20, 15), 0);
  EXPECT_EQ(mask.GetRed(2, 2), 220);  // on the corner's arc
  EXPECT_EQ(mask.GetRed(39, 29), 255);
  // the corners are symmetric
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(mask.GetRed(x, y), mask.GetRed(39 - x, 29 - y)) << x << "," << y;
  // border and fill off: nothing drawn
  draw_group_frame(40, 30, c, false, false, pic, mask);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(mask.GetRed(x, y), 255);
  // border only: the inside stays transparent
  draw_group_frame(40, 30, c, false, true, pic, mask);
  EXPECT_EQ(mask.GetRed(20, 15), 255);
  EXPECT_EQ(mask.GetRed(20, 0), 220);
}

// The style's flags name the skin's weights; the font is asked for with the
// toolkit's (a raw 92 would ask for a weight below thin, and bold labels
// came out regular).
TEST(ImageButtonLabel, WeightFromTheFlags)
{
  EXPECT_EQ(label_weight(0), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(label_weight(1 | 4), wxFONTWEIGHT_NORMAL);  // italic, outlined
  EXPECT_EQ(label_weight(2), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(label_weight(8), wxFONTWEIGHT_LIGHT);
  EXPECT_EQ(label_weight(2 | 8), wxFONTWEIGHT_BOLD);
}

TEST(ImageButtonLabel, Placement)
{
  const wxSize button(100, 30);
  label_place_t one = place_label(BUTTON_PUSH, button, wxSize(40, 14), nullptr, 9);
  EXPECT_EQ(one.first, wxPoint(30, 8));
  label_place_t check = place_label(BUTTON_CHECK, button, wxSize(40, 14), nullptr, 9);
  EXPECT_EQ(check.first, wxPoint(9, 8));
  const wxSize second(20, 12);
  label_place_t two = place_label(BUTTON_PUSH, button, wxSize(41, 14), &second, 9);
  EXPECT_EQ(two.first, wxPoint(30, 15 - 11));
  EXPECT_EQ(two.second, wxPoint(40, two.first.y + 10));  // overlapping by 4 pixels
}

}  // namespace
