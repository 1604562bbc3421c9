// The combo box's rules without a window (items, type-ahead, completion,
// pop-up geometry) and the factory's label alignment.
#include "controls/combo_model.h"
#include "controls/control_factory.h"
#include "controls/static_text.h"

#include <gtest/gtest.h>

namespace {

ComboItems countries()
{
  ComboItems items;
  items.append("Austria", 1, 0);
  items.append("Australia", 2, 7);
  items.append("Belgium");
  return items;
}

TEST(ComboItems, LookupsAndOutOfRangeIndexes)
{
  ComboItems items = countries();
  items.append(wxString::FromUTF8("Österreich"));
  items.append(wxString::FromUTF8("България"));
  EXPECT_EQ(items.find_string("Australia"), 1);
  EXPECT_EQ(items.find_string("australia"), -1);  // exact only
  EXPECT_EQ(items.find_prefix("aUS"), 0);         // the first of two
  EXPECT_EQ(items.find_prefix("austral"), 1);
  EXPECT_EQ(items.find_prefix("ba"), -1);
  // Lower-casing is not ASCII-only.
  EXPECT_EQ(items.find_prefix(wxString::FromUTF8("öst")), 3);
  EXPECT_EQ(items.find_prefix(wxString::FromUTF8("бъл")), 4);
  EXPECT_EQ(items.data(1), (uint64_t(7) << 32) | 2);
  for (int bad : {-1, 5, 1000}) {
    EXPECT_EQ(items.text(bad), "");
    EXPECT_EQ(items.data(bad), 0u);
  }
  items.clear();
  EXPECT_EQ(items.count(), 0);
  EXPECT_EQ(items.find_prefix("a"), -1);
}

TEST(ComboTypeAhead, BufferEmptiesOnlyAfterATickWithoutALetter)
{
  const ComboItems items = countries();
  TypeAhead t;
  EXPECT_EQ(items.find_prefix(t.add('b')), 2);    // Belgium
  EXPECT_EQ(items.find_prefix(t.add('a')), -1);   // "ba": nothing, kept
  EXPECT_TRUE(t.tick());                          // a letter came since the last tick: kept
  EXPECT_EQ(t.buffer(), "ba");
  EXPECT_FALSE(t.tick());                         // none since: emptied, the timer may stop
  EXPECT_EQ(t.buffer(), "");
  EXPECT_FALSE(t.tick());                         // nothing to time
  EXPECT_EQ(items.find_prefix(t.add('a')), 0);    // Austria
  EXPECT_EQ(items.find_prefix(t.add('u')), 0);    // "au" keeps it
}

TEST(ComboCompletion, Table)
{
  const ComboItems items = countries();
  struct row_t {
    const char* text;
    const char* last;
    int expected;
  } rows[] = {
      {"A", "", -1},          // one letter never completes
      {"Au", "A", 0},         // Austria, the first beginning with it
      {"Aus", "Au", 0},       // typed over the completed part: again
      {"Austral", "Austra", 1},
      {"au", "a", -1},        // case-sensitive
      {"Austria", "Austri", -1},  // already whole
      {"Au", "Au", -1},       // the key changed nothing (a cursor key)
      {"Be", "B", 2},
      {"Bx", "B", -1},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(completion_for(items, r.text, r.last), r.expected);
  }
}

TEST(ComboPopupGeometry, BelowTheControlAboveWhenNoRoom)
{
  EXPECT_EQ(combo_popup_height(0), 4);
  EXPECT_EQ(combo_popup_height(5), 79);
  EXPECT_EQ(combo_popup_height(8), 124);
  EXPECT_EQ(combo_popup_height(20), 124);
  const wxRect screen(0, 0, 1280, 1024);
  const wxRect control(100, 200, 132, 20);  // the text part
  EXPECT_EQ(combo_popup_rect(control, 18, 5, screen), wxRect(100, 220, 150, 79));
  // Near the bottom: it opens above the control.
  EXPECT_EQ(combo_popup_rect(wxRect(100, 990, 132, 20), 18, 20, screen), wxRect(100, 866, 150, 124));
  // No screen known: always below.
  EXPECT_EQ(combo_popup_rect(wxRect(100, 990, 132, 20), 18, 20, wxRect()), wxRect(100, 1010, 150, 124));
}

TEST(FactoryRules, StaticTextAlignment)
{
  struct row_t {
    const char* record;
    int style;
  } rows[] = {
      {"", ST_ALIGN_CENTRE | ST_VCENTRE},  // "center" is the default
      {"align=center", ST_ALIGN_CENTRE | ST_VCENTRE},
      {"align=left", 0},
      {"align=right", ST_ALIGN_RIGHT},
      {"align=anything", ST_ALIGN_RIGHT},
      {"align=Left", ST_ALIGN_RIGHT},  // exact words only
      {"align=left;vcenter=1", ST_VCENTRE},
      {"align=left;vcenter=yes", 0},  // only an exact "1" centres vertically
      {"align=right;vcenter=1", ST_ALIGN_RIGHT | ST_VCENTRE},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.record);
    EXPECT_EQ(static_text_style(r.record), r.style);
  }
  // Right with vertical centring still draws right-aligned.
  EXPECT_EQ(static_align_prefix(static_text_style("align=right;vcenter=1")), "/right/");
}

}  // namespace
