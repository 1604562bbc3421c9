// Chip counts, card cutting, picture overlays and tinting: no display needed.
#include "scene/scene_bitmap.h"
#include "ui/cards_money.h"

#include "skin_fixture.h"

#include <climits>

namespace {

TEST(ChipCount, GreedySplitOfTheDenominations)
{
  const struct {
    std::int64_t units, cents;
    int total;
    std::vector<std::pair<int, int>> nonzero;  // (index, count)
  } table[] = {
      {1234567, 0, 17, {{1, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 4}, {7, 1}, {9, 2}, {10, 3}, {11, 2}}},
      {12, 50, 6, {{10, 2}, {11, 2}, {12, 2}}},
      {0, 0, 0, {}},
      {-5, -3, 0, {}},
      {5000000LL * 3 + 1, 31, 7, {{0, 3}, {11, 1}, {12, 1}, {13, 1}, {14, 1}}},
      {INT_MAX, 0, 0, {}},  // total checked below
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.units);
    chip_counts_t counts{};
    const int total = count_chips(row.units, row.cents, counts);
    if (row.units == INT_MAX) {
      std::int64_t sum = 0;
      for (int k = 0; k < chip_unit_kinds; ++k) sum += std::int64_t(counts[k]) * chip_unit_values[k];
      EXPECT_EQ(sum, INT_MAX);
      EXPECT_LT(total, 500);
      continue;
    }
    EXPECT_EQ(total, row.total);
    chip_counts_t want{};
    for (auto [i, n] : row.nonzero) want[i] = n;
    EXPECT_EQ(counts, want);
  }
  // Counts add to what the array already holds.
  chip_counts_t counts{};
  counts[11] = 4;
  EXPECT_EQ(count_chips(1, 0, counts), 1);
  EXPECT_EQ(counts[11], 5);
}

class CardsMoney : public SkinTest {
protected:
  // A skin whose deck is 1300 px wide (25 px faces, face i has red = i),
  // a card back without alpha, and chips of known colours.
  void SetUp() override
  {
    const std::string d = tmp.path() + "/skin";
    save(strip(52, 25, 10, 7), d + "/cards_normal.png");
    save(solid(20, 30, 9, 8, 7), d + "/cardback.png");
    for (int c = 0; c < chip_kinds; ++c)
      save(solid(10, 6, 100 + c, 0, 0, 255), d + "/chip_" + skin_chip_names[c] + ".png");
    load(d);
  }
};

TEST_F(CardsMoney, CardsAreCutFromTheDeck)
{
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  initialize_card(s, 51, 0, false);
  EXPECT_EQ(s->width(), 25);
  EXPECT_EQ(s->height(), 10);
  EXPECT_EQ(rgb(s->image().image(), 0, 0), "51,7,0");
  EXPECT_EQ(rgb(s->image().image(), 24, 9), "51,7,0");
  EXPECT_EQ(s->layer(), 2);
  initialize_card(s, 0, 0, false);
  EXPECT_EQ(rgb(s->image().image(), 0, 0), "0,7,0");

  // The back has no alpha: a fully opaque mask.
  initialize_card(s, card_code_back, 0, false);
  EXPECT_EQ(s->width(), 20);
  EXPECT_EQ(rgb(s->mask().image(), 0, 0), "0,0,0");
  EXPECT_EQ(rgb(s->mask().image(), 19, 29), "0,0,0");

  // Codes that are no card give a transparent 1x1 picture.
  for (int code : {card_code_none, 52, -1, 252, 1000}) {
    initialize_card(s, code, 0, false);
    EXPECT_EQ(s->width(), 1) << code;
    EXPECT_EQ(rgb(s->mask().image()), "255,255,255") << code;
  }
  s->release();
}

TEST_F(CardsMoney, OverlayGrowsWithNegativeOffsetsAndKeepsBothMasks)
{
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  wxImage old_mask = solid(4, 3, 0, 0, 0);
  old_mask.SetRGB(3, 2, 255, 255, 255);  // one transparent corner
  s->set_images(solid(4, 3, 10, 20, 30), old_mask, false, false, false);
  s->set_layer(3);
  wxImage pic = solid(2, 2, 200, 0, 0);
  wxImage mask = solid(2, 2, 0, 0, 0);
  mask.SetRGB(1, 1, 255, 255, 255);
  overlay_image(s, -2, -1, pic, mask);
  ASSERT_EQ(s->width(), 6);
  ASSERT_EQ(s->height(), 4);
  EXPECT_EQ(s->layer(), 3);
  const wxImage& im = s->image().image();
  const wxImage& m = s->mask().image();
  EXPECT_EQ(rgb(im, 0, 0), "200,0,0");
  EXPECT_EQ(rgb(m, 0, 0), "0,0,0");
  EXPECT_EQ(rgb(m, 1, 1), "255,255,255");  // the new picture's hole, nothing old below
  EXPECT_EQ(rgb(im, 2, 1), "10,20,30");    // old content moved by (2, 1)
  EXPECT_EQ(rgb(m, 2, 1), "0,0,0");
  EXPECT_EQ(rgb(m, 5, 3), "255,255,255");  // the old transparent corner
  EXPECT_EQ(rgb(m, 0, 3), "255,255,255");  // grown, covered by neither
  EXPECT_EQ(rgb(m, 5, 0), "255,255,255");

  // A positive offset beyond the sprite grows it right and down.
  overlay_image(s, 7, 4, pic, mask);
  EXPECT_EQ(s->width(), 9);
  EXPECT_EQ(s->height(), 6);
  EXPECT_EQ(rgb(s->image().image(), 7, 4), "200,0,0");
  EXPECT_EQ(rgb(s->image().image(), 2, 1), "10,20,30");
  s->release();
}

TEST_F(CardsMoney, ChipsStackAndColumnsAndTheRepositoryStaysUntouched)
{
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  chip_counts_t counts{};
  count_chips(1250, 0, counts);  // 1 x 1000, 2 x 100, 2 x 25
  draw_chip_stack(s, false, counts);
  // Five chips 10x6, 5 px apart: 6 + 4 * 5 high.
  EXPECT_EQ(s->width(), 10);
  EXPECT_EQ(s->height(), 26);
  EXPECT_EQ(rgb(s->image().image(), 0, 25), "106,0,0");  // the 1000 chip at the bottom
  EXPECT_EQ(rgb(s->image().image(), 0, 0), "109,0,0");   // a 25 chip on top

  // Tinting writes a private copy, never the repository's chip.
  CSceneBitmap* t = new CSceneBitmap(nullptr);
  draw_chip(t, false, 0, 0, 6, false);
  tint_scene_bitmap(t, wxColour(0, 0, 255), 0);
  EXPECT_EQ(rgb(t->image().image()), "0,0,255");
  EXPECT_EQ(rgb(skin_get_chip(false, 6)), "106,0,0");
  t->release();

  s->clear_images();
  draw_chip_columns(s, false, counts);
  // Three columns 10 px wide with 2 px gaps; the tallest has two chips.
  EXPECT_EQ(s->width(), 34);
  EXPECT_EQ(s->height(), 11);
  EXPECT_EQ(rgb(s->image().image(), 0, 10), "106,0,0");
  EXPECT_EQ(rgb(s->image().image(), 12, 10), "108,0,0");
  EXPECT_EQ(rgb(s->image().image(), 24, 0), "109,0,0");
  EXPECT_EQ(rgb(s->mask().image(), 0, 0), "255,255,255");  // above the one-chip column
  s->release();
}

TEST_F(CardsMoney, AmountsWithoutChipsGiveAnEmptyPicture)
{
  CSceneBitmap* s = new CSceneBitmap(nullptr);
  for (money_t amount : {0, -100, INT_MIN}) {
    initialize_money(s, false, amount, true, false, false, false);
    EXPECT_EQ(s->width(), 1) << amount;
    EXPECT_EQ(rgb(s->mask().image()), "255,255,255");
    EXPECT_EQ(s->layer(), 3);
  }
  s->release();
}

TEST(MoneyLabel, TextsOfAmounts)
{
  const struct {
    std::int64_t value;
    bool cents;
    const wchar_t* text;
  } table[] = {{1250, true, L"\u20AC12.50"}, {1200, true, L"\u20AC12"}, {7, false, L"7"},
               {5, true, L"\u20AC0.05"},    {-1250, true, L"-\u20AC12.50"}, {INT_MIN, false, L"-2,147,483,648"},
               {INT_MIN, true, L"-\u20AC21,474,836.48"}, {1234567, false, L"1,234,567"},
               // Beyond a money_t (a sum of stacks): grouped all the same.
               {5000000000LL, false, L"5,000,000,000"}, {500000000050LL, true, L"\u20AC5,000,000,000.50"},
               {-5000000000LL, true, L"-\u20AC50,000,000"}};
  for (const auto& row : table) {
    EXPECT_EQ(money_label_text(row.value, row.cents), wxString(row.text)) << row.value;
    if (row.value >= INT_MIN && row.value <= INT_MAX) {
      EXPECT_EQ(money_label_text(row.value, row.cents), money_display_text(money_t(row.value), row.cents));
    }
  }
}

}  // namespace
