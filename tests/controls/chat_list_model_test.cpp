// The chat box's lines without a window: storage and totals, wrapping,
// scrolling and following the bottom, the hit test shared with painting,
// the mouse selection and its copied text, pictures, hostile lines.
#include "controls/chat_list_model.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "ui/markup_fakes.h"
#include "ui/markup_layout.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kRowHeight = fake_measurer::height;  // 13
constexpr int kCharWidth = fake_measurer::char_width;  // 7

// A box whose text is `chars` characters wide and `rows` rows high.
struct Chat {
  fake_measurer m;
  ChatListModel model{m};
  explicit Chat(int chars = 40, int rows = 10)
  {
    chat_inline_t codes;
    codes.smileys.Add(":)");
    codes.smileys.Add(":(");
    codes.card_codes.Add("As*c_");
    codes.card_texts.Add("As");
    codes.images = fake_image_source();
    model.set_inline(codes);
    model.set_view_size(chars * kCharWidth + 2 * ChatListModel::kTextInset, rows * kRowHeight);
  }
  // The whole plain text of a line, its pieces joined.
  std::string text(int line) const
  {
    wxString out;
    for (const listbox_line_t& p : model.line(line).pieces) out += sf_to_text(*p.item);
    return out.utf8_string();
  }
  std::string first_text() const { return sf_to_text(*model.piece(model.first_displayed()).item).utf8_string(); }
  // A point of row `row` on screen (text origin), `chars` characters in.
  static wxPoint at(int chars, int row) { return wxPoint(chars * kCharWidth, row * kRowHeight + 2); }
};

TEST(ChatLines, LongLineWrapsIntoRowsAndTheTotalsCountRows)
{
  Chat c(10, 5);
  c.model.append_line("short");
  const std::string long_line = "alpha beta gamma delta epsilon zeta eta theta";
  c.model.append_line(long_line);
  const chat_line_t& l = c.model.line(1);
  ASSERT_GT(l.rows(), 3);
  for (const listbox_line_t& p : l.pieces) {
    EXPECT_LE(p.width, c.model.wrap_width());
    EXPECT_EQ(p.height, kRowHeight);
  }
  EXPECT_EQ(c.text(1), long_line);  // nothing lost or doubled at the cuts
  EXPECT_EQ(c.model.total_rows(), 1 + l.rows());
  EXPECT_EQ(c.model.total_height(), kRowHeight * (1 + l.rows()));
  EXPECT_EQ(c.model.scroll_range(), c.model.total_rows() - 5 + 1);  // rows, not lines
  // a narrower box re-wraps into more rows; a wider one into fewer
  const int rows = c.model.total_rows();
  c.model.set_view_size(6 * kCharWidth + 6, 5 * kRowHeight);
  EXPECT_GT(c.model.total_rows(), rows);
  c.model.set_view_size(200 * kCharWidth, 5 * kRowHeight);
  EXPECT_EQ(c.model.total_rows(), 2);
  EXPECT_EQ(c.model.total_height(), 2 * kRowHeight);
}

TEST(ChatLines, InsertDeleteClearRenumberAndTheHistoryBound)
{
  Chat c;
  for (int i = 0; i < 101; ++i) {
    EXPECT_EQ(c.model.append_line(wxString::Format("line %d", i)), i);
    EXPECT_TRUE(c.model.set_line_tag(i, i));
    EXPECT_TRUE(c.model.set_line_data(i, 1000000000000LL + i));
  }
  EXPECT_TRUE(c.model.delete_line(0));
  ASSERT_EQ(c.model.count(), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(c.model.get_line_tag(i), i + 1);
    EXPECT_EQ(c.model.get_line_data(i), 1000000000000LL + i + 1);
  }
  EXPECT_EQ(c.model.total_rows(), 100);
  EXPECT_EQ(c.model.total_height(), 100 * kRowHeight);
  // outside the lines: false or 0, nothing changes
  for (int bad : {-1, 100, 1 << 30}) {
    EXPECT_FALSE(c.model.delete_line(bad));
    EXPECT_FALSE(c.model.set_line_tag(bad, 5));
    EXPECT_FALSE(c.model.set_line_data(bad, 5));
    EXPECT_EQ(c.model.get_line_tag(bad), 0);
    EXPECT_EQ(c.model.get_line_data(bad), 0);
  }
  EXPECT_EQ(c.model.count(), 100);
  // insertion clamps its index; new lines start with tag and data 0
  EXPECT_EQ(c.model.insert_line("first", -7), 0);
  EXPECT_EQ(c.model.insert_line("last", 5000), 101);
  EXPECT_EQ(c.text(0), "first");
  EXPECT_EQ(c.text(101), "last");
  EXPECT_EQ(c.model.get_line_tag(0), 0);
  EXPECT_EQ(c.model.get_line_tag(1), 1);
  c.model.clear();
  EXPECT_EQ(c.model.count(), 0);
  EXPECT_EQ(c.model.total_rows(), 0);
  EXPECT_EQ(c.model.total_height(), 0);
  EXPECT_EQ(c.model.first_row(), 0);
  EXPECT_FALSE(c.model.first_displayed().valid());

  // the history bound drops the oldest lines, never the one just inserted
  c.model.set_max_lines(5);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.model.append_line(wxString::Format("%d", i)), std::min(i, 4));
  ASSERT_EQ(c.model.count(), 5);
  EXPECT_EQ(c.text(0), "3");
  EXPECT_EQ(c.model.insert_line("top", 0), 0);
  EXPECT_EQ(c.text(0), "top");
  EXPECT_EQ(c.text(1), "4");
  EXPECT_EQ(c.model.total_rows(), 5);
  c.model.set_max_lines(2);  // a lower bound applies at once
  EXPECT_EQ(c.model.count(), 2);
  EXPECT_EQ(c.text(0), "6");
}

TEST(ChatLines, ScrollRangeScrollToAndTheFirstRow)
{
  Chat c(40, 10);
  EXPECT_EQ(c.model.visible_rows(), 10);  // no rows yet
  for (int i = 0; i < 30; ++i) c.model.append_line(wxString::Format("row %d", i));
  EXPECT_EQ(c.model.visible_rows(), 10);
  EXPECT_EQ(c.model.scroll_range(), 21);
  EXPECT_FALSE(c.model.scroll_to(21));
  EXPECT_FALSE(c.model.scroll_to(-1));
  EXPECT_TRUE(c.model.scroll_to(20));  // the bottom: rows 20 to 29
  EXPECT_EQ(c.first_text(), "row 20");
  EXPECT_EQ(c.model.hit_test(Chat::at(1, 9)), (piece_ref{29, 0}));
  EXPECT_FALSE(c.model.hit_test(Chat::at(1, 10)).valid());  // below the box
  EXPECT_FALSE(c.model.hit_test(wxPoint(c.model.view_size().x, 2)).valid());
  EXPECT_TRUE(c.model.is_at_bottom(20));
  EXPECT_FALSE(c.model.is_at_bottom(19));

  // everything fits again after deletions: the view goes back to the top
  for (int i = 0; i < 25; ++i) c.model.delete_line(0);
  EXPECT_TRUE(c.model.all_fit());
  EXPECT_EQ(c.model.first_row(), 0);
  EXPECT_EQ(c.model.scroll_range(), 1);
  EXPECT_TRUE(c.model.scroll_to(0));
  EXPECT_FALSE(c.model.scroll_to(1));
  EXPECT_TRUE(c.model.is_at_bottom(0));

  // a box lower than one row still shows one (no division by zero anywhere)
  Chat tiny(40, 0);
  tiny.model.append_line("a");
  tiny.model.append_line("");
  EXPECT_EQ(tiny.model.visible_rows(), 1);
  EXPECT_EQ(tiny.model.line(1).pieces[0].height, kRowHeight);  // an empty line is a row
}

// The first displayed piece is found from whichever end is nearer; every
// first row of lines of one to four rows gives the piece a walk from the
// top gives, also while a full box drops its oldest lines.
TEST(ChatLines, FirstDisplayedRowFromEitherEnd)
{
  Chat c(10, 4);
  c.model.set_max_lines(40);
  for (int i = 0; i < 60; ++i) c.model.append_line(wxString(char('a' + i % 26), 1 + (i * 7) % 35));
  ASSERT_EQ(c.model.count(), 40);
  for (int row = 0; row + c.model.visible_rows() <= c.model.total_rows(); ++row) {
    ASSERT_TRUE(c.model.scroll_to(row));
    int line = 0, before = 0;
    while (before + c.model.line(line).rows() <= row) before += c.model.line(line++).rows();
    ASSERT_EQ(c.model.first_displayed(), (piece_ref{line, row - before})) << "row " << row;
  }
}

TEST(ChatLines, FollowsTheBottomOnlyWhileAtTheBottom)
{
  Chat c(40, 10);
  c.model.set_max_lines(100);
  // the table's way: ask, append, follow when it was at the bottom
  auto add = [&](int i) {
    const bool bottom = c.model.is_at_bottom(c.model.first_row());
    c.model.append_line(wxString::Format("msg %d", i));
    if (bottom) c.model.scroll_to(c.model.scroll_range() - 1);
  };
  for (int i = 0; i < 40; ++i) add(i);
  EXPECT_EQ(c.first_text(), "msg 30");  // the newest line is in view
  ASSERT_TRUE(c.model.scroll_to(12));
  for (int i = 40; i < 45; ++i) add(i);
  EXPECT_EQ(c.first_text(), "msg 12");  // the player's view stays
  // lines going away above the view keep it on the same rows
  for (int i = 45; i < 130; ++i) add(i);
  EXPECT_EQ(c.model.count(), 100);
  EXPECT_EQ(c.first_text(), "msg 30");
  EXPECT_EQ(c.model.first_row(), 0);
  c.model.delete_line(0);  // the first displayed line itself goes
  EXPECT_EQ(c.first_text(), "msg 31");
}

TEST(ChatLines, ClickInTheMiddleOfAWrappedLineHitsTheRowPaintedThere)
{
  Chat c(10, 3);
  c.model.append_line("aaaaaaaa bbbbbbbb cccccccc dddddddd");
  c.model.append_line("next");
  ASSERT_EQ(c.model.line(0).rows(), 4);
  ASSERT_TRUE(c.model.scroll_to(2));
  EXPECT_EQ(c.model.first_displayed(), (piece_ref{0, 2}));
  EXPECT_EQ(c.first_text(), "cccccccc ");
  ASSERT_TRUE(c.model.begin_selection(Chat::at(2, 0)));
  EXPECT_EQ(c.model.drag_to(Chat::at(5, 0)), chat_drag_t::changed);
  EXPECT_EQ(c.model.selected_text(), "ccc");
  const listbox_line_t& p = c.model.piece(piece_ref{0, 2});
  EXPECT_EQ(p.sel_start, 2 * kCharWidth);
  EXPECT_EQ(p.sel_end, 5 * kCharWidth);
  EXPECT_FALSE(c.model.piece(piece_ref{0, 0}).has_selection());
  EXPECT_EQ(c.model.hit_test(Chat::at(0, 2)), (piece_ref{1, 0}));
}

TEST(ChatLines, SelectionAcrossLinesAndAcrossPiecesOfOneLine)
{
  Chat c(20, 10);
  c.model.append_line("hello world");
  c.model.append_line("second line");
  c.model.append_line("aaaaaaaaaa bbbbbbbbbb cccccccccc dd");  // three rows of one line
  ASSERT_EQ(c.model.line(2).rows(), 3);
  // down from the middle of line 0 into line 1, and up the other way
  ASSERT_TRUE(c.model.begin_selection(Chat::at(6, 0)));
  EXPECT_EQ(c.model.drag_to(Chat::at(3, 1)), chat_drag_t::changed);
  EXPECT_EQ(c.model.selected_text(), "world\nsec");
  EXPECT_EQ(c.model.piece(piece_ref{0, 0}).sel_start, 6 * kCharWidth);
  EXPECT_EQ(c.model.piece(piece_ref{1, 0}).sel_end, 3 * kCharWidth);
  EXPECT_FALSE(c.model.end_selection());  // something selected: the highlight stays
  EXPECT_TRUE(c.model.piece(piece_ref{0, 0}).has_selection());
  ASSERT_TRUE(c.model.begin_selection(Chat::at(3, 1)));
  EXPECT_FALSE(c.model.piece(piece_ref{0, 0}).has_selection());  // a new press drops the old highlight
  c.model.drag_to(Chat::at(6, 0));
  EXPECT_EQ(c.model.selected_text(), "world\nsec");
  c.model.end_selection();
  // across all three rows of one line: no separator; a line between is whole
  ASSERT_TRUE(c.model.begin_selection(Chat::at(0, 1)));
  c.model.drag_to(Chat::at(4, 4));
  EXPECT_EQ(c.model.selected_text(), "second line\naaaaaaaaaa bbbbbbbbbb cccc");
  EXPECT_EQ(c.model.piece(piece_ref{2, 2}).sel_end, 4 * kCharWidth);
  EXPECT_TRUE(c.model.piece(piece_ref{2, 0}).whole_selected());
  EXPECT_TRUE(c.model.piece(piece_ref{2, 1}).whole_selected());
  EXPECT_FALSE(c.model.piece(piece_ref{0, 0}).has_selection());
  // dragging back onto the anchor's row narrows to that row
  EXPECT_EQ(c.model.drag_to(Chat::at(3, 1)), chat_drag_t::changed);
  EXPECT_EQ(c.model.selected_text(), "sec");
  EXPECT_FALSE(c.model.piece(piece_ref{2, 0}).has_selection());
  // off the text: scroll requests at the edges, nothing on empty space
  c.model.append_line("x");
  for (int i = 0; i < 10; ++i) c.model.append_line("filler");
  ASSERT_TRUE(c.model.begin_selection(Chat::at(1, 0)));
  EXPECT_EQ(c.model.drag_to(wxPoint(5, c.model.view_size().y)), chat_drag_t::scroll_down);
  ASSERT_TRUE(c.model.scroll_to(3));
  EXPECT_EQ(c.model.drag_to(wxPoint(5, -1)), chat_drag_t::scroll_up);
  EXPECT_EQ(c.model.drag_to(wxPoint(c.model.view_size().x + 5, 20)), chat_drag_t::none);
  c.model.end_selection();
  EXPECT_EQ(c.model.drag_to(Chat::at(2, 2)), chat_drag_t::none);  // no drag runs
}

TEST(ChatLines, AClickLeavesNoHighlightAndLosingTheFocusDropsTheSelection)
{
  Chat c;
  c.model.append_line("one two three");
  ASSERT_TRUE(c.model.begin_selection(Chat::at(4, 0)));
  EXPECT_TRUE(c.model.dragging());
  EXPECT_TRUE(c.model.end_selection());
  EXPECT_FALSE(c.model.dragging());
  EXPECT_FALSE(c.model.piece(piece_ref{0, 0}).has_selection());
  EXPECT_EQ(c.model.selected_text(), "");
  // Nothing highlighted any more: a line that comes (it ends any drag)
  // asks for no repaint.
  EXPECT_FALSE(c.model.end_selection());
  ASSERT_TRUE(c.model.begin_selection(Chat::at(4, 0)));
  c.model.drag_to(Chat::at(7, 0));
  c.model.end_selection();
  EXPECT_EQ(c.model.selected_text(), "two");
  EXPECT_TRUE(c.model.drop_selection());
  EXPECT_EQ(c.model.selected_text(), "");
  EXPECT_FALSE(c.model.piece(piece_ref{0, 0}).has_selection());
  EXPECT_FALSE(c.model.drop_selection());
  // a press beside the text starts nothing
  EXPECT_FALSE(c.model.begin_selection(Chat::at(1, 5)));
  // a line arriving mid-drag ends the drag
  ASSERT_TRUE(c.model.begin_selection(Chat::at(1, 0)));
  c.model.append_line("more");
  EXPECT_FALSE(c.model.dragging());
}

TEST(ChatLines, SmileysCardsAndShowingPicturesAsText)
{
  Chat c(40, 10);
  c.model.append_line("hi :) As*c_");
  const sf_item_t& item = *c.model.line(0).pieces[0].item;
  ASSERT_EQ(item.subitems.size(), 3u);  // cards stay text while the option is off
  EXPECT_EQ(describe(item), ":hi  | i200::) | : As*c_");
  const int with_picture = c.model.line(0).pieces[0].width;
  EXPECT_GT(with_picture, 9 * kCharWidth + 20);
  EXPECT_EQ(c.model.line(0).height, 20);  // the picture is the tallest run

  bool cards = true;
  chat_inline_t codes;
  codes.smileys.Add(":)");
  codes.card_codes.Add("As*c_");
  codes.card_texts.Add("As");
  codes.images = fake_image_source();
  codes.show_cards = [&] { return cards; };
  c.model.set_inline(codes);
  c.model.append_line("board As*c_");
  EXPECT_EQ(describe(*c.model.line(1).pieces[0].item), ":board  | i100:As");
  cards = false;  // asked again for every new line
  c.model.append_line("board As*c_");
  EXPECT_EQ(c.text(2), "board As*c_");

  // pictures as their codes: re-wrapped and measured as text
  c.model.set_show_images(false);
  EXPECT_FALSE(c.model.line(0).pieces[0].item->show_images);
  EXPECT_EQ(c.model.line(0).pieces[0].width, 11 * kCharWidth);
  c.model.set_show_images(true);
  EXPECT_EQ(c.model.line(0).pieces[0].width, with_picture);
  // copying a picture copies what it stands for
  const int row1 = c.model.line(0).height + 2;
  ASSERT_TRUE(c.model.begin_selection(wxPoint(0, row1)));
  c.model.drag_to(wxPoint(c.model.line(1).pieces[0].width, row1));
  EXPECT_EQ(c.model.selected_text(), "board As");
}

TEST(ChatLines, HostileLinesShowAsPlainTextInBoundedTime)
{
  const std::string hostile[] = {
      "[l|name=free chips|href=http://evil.example]click[/l]",
      "[c#FF0000]red[b]bold] [i0300] [w0100x]",
      "ends in a backslash \\",
      "\\[ \\] \\| \\\\ [[[[ ]]]] [",
      "[tl200,c50][s08]header?",
  };
  for (const std::string& line : hostile) {
    SCOPED_TRACE(line);
    Chat c(12, 5);
    c.model.append_line(escape_markup(wxString::FromUTF8(line)));
    c.model.append_line("after");
    // escaping keeps the text; a final backslash only gains an invisible
    // zero-width space, so it cannot escape what follows
    wxString shown = wxString::FromUTF8(c.text(0));
    shown.Replace(wxString(wxUniChar(0x200B)), wxString());
    EXPECT_EQ(shown.utf8_string(), line);
    for (const listbox_line_t& p : c.model.line(0).pieces)
      for (const sf_style_t& r : p.item->subitems) {
        EXPECT_FALSE(r.is_link());
        EXPECT_FALSE(r.has_color);
        EXPECT_FALSE(r.bold);
        EXPECT_FALSE(r.is_img);
        EXPECT_EQ(r.width, 0);
      }
    EXPECT_EQ(c.model.line(0).pieces[0].item->tabs.size(), 0u);
    EXPECT_EQ(c.text(1), "after");  // a trailing backslash escapes nothing after it
  }

  // a very long line: the default bound cuts it, and wrapping stays linear
  // in the line's length when the bound is off
  auto cost = [](size_t n, size_t bound) {
    Chat c(30, 10);
    c.model.set_max_line_chars(bound);
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += i % 9 == 8 ? ' ' : char('a' + i % 26);
    c.m.measurements = 0;
    c.model.append_line(wxString::FromUTF8(s));
    return std::make_pair(c.m.measurements, c.text(0).size());
  };
  EXPECT_EQ(cost(100000, ChatListModel::kDefaultMaxLineChars).second, ChatListModel::kDefaultMaxLineChars);
  const auto small = cost(10000, 0), large = cost(100000, 0);
  EXPECT_EQ(large.second, 100000u);
  EXPECT_LT(large.first, 20 * small.first) << small.first << " -> " << large.first;
  // a box too narrow for one character still finishes
  Chat narrow(0, 5);
  narrow.model.append_line(wxString('x', 500));
  EXPECT_GE(narrow.model.total_rows(), 1);
  EXPECT_EQ(narrow.text(0), std::string(500, 'x'));
}

// The default skin gives the chat box its frame, smileys and chat cards.
TEST(ChatSkin, DefaultSkinPicturesTheCodesAndTheFrame)
{
  ini_cache_clear();
  skin_set_dir(MORVASK_SKIN_DIR);
  skin_init();
  {
    fake_measurer m;
    ChatListModel model(m);
    chat_inline_t codes = skin_chat_inline();
    codes.show_cards = [] { return true; };
    model.set_inline(codes);
    model.set_view_size(400, 100);
    model.append_line(":) Ah*c_ :O");
    const sf_item_t& item = *model.line(0).pieces[0].item;
    std::vector<int> pictures;
    for (const sf_style_t& r : item.subitems)
      if (r.is_img && r.bitmap.IsOk()) pictures.push_back(r.img_idx);
    EXPECT_EQ(pictures, (std::vector<int>{200, 100 + 12 * 4 + 2, 205}));
    wxImage frame(skin_get_path("listbox_back.png"));
    ASSERT_TRUE(frame.IsOk());
    EXPECT_TRUE(frame.HasAlpha());
    EXPECT_GE(frame.GetWidth(), 5);  // insets of 2 on both sides and a middle
    EXPECT_GE(frame.GetHeight(), 5);
  }
  skin_done();
  ini_cache_clear();
}

}  // namespace
