// Money sprites with their labels (labels need fonts).
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/cards_money.h"
#include "ui/render_text.h"

#include "scene/fake_owner.h"
#include "skin_fixture.h"
#include "support/gui_app.h"

namespace {

class MoneyGui : public SkinTest {
protected:
  void SetUp() override { load(MORVASK_SKIN_DIR); }
  // The scene holds a pointer to the owner, so the owner is declared first: it is built before the
  // scene and destroyed after it.
  FakeOwner owner;
  CMyScene scene{&owner};
};

// Counts the rows from y0 down that hold at least one opaque pixel; in a mask, dark means opaque.
// Each row's scan stops at its first hit.
int opaque_rows_below(const wxImage& mask, int y0)
{
  int rows = 0;
  for (int y = y0; y < mask.GetHeight(); ++y) {
    bool any = false;
    for (int x = 0; x < mask.GetWidth() && !any; ++x) any = mask.GetRed(x, y) < 128;
    rows += any;
  }
  return rows;
}

TEST_F(MoneyGui, AStackWithItsValueLabelUnderneath)
{
  const wxImage& chip = skin_get_chip(false, 0);
  CSceneBitmap* s = new CSceneBitmap(&scene);
  initialize_money(s, false, 1250, true, false, true, true);
  // 2 x 5, 2 x 1, 2 x 25c: six chips, then the label below.
  const int chips_h = chip.GetHeight() + 5 * 5;
  // origin_y is the height the label adds under the chips, so the full height less origin_y is the
  // stack alone.
  ASSERT_GT(s->origin_y(), 8);
  EXPECT_EQ(s->height(), chips_h + s->origin_y());
  EXPECT_GE(s->width(), chip.GetWidth());
  EXPECT_EQ(s->layer(), 3);
  EXPECT_GT(opaque_rows_below(s->mask().image(), chips_h), 8);

  // The label of 1200 cents is narrower than that of 1250.
  CSceneBitmap* t = new CSceneBitmap(&scene);
  // If no label is made the width counts as 0, and the comparison below then fails, since no width
  // is less than that.
  const int w1250 = initialize_money_label(t, false, 1250, true) ? t->width() : 0;
  // Drops the first label so that the width read next belongs to the second one alone.
  t->clear_images();
  initialize_money_label(t, false, 1200, true);
  EXPECT_LT(t->width(), w1250);
  t->release();
  s->release();
}

TEST_F(MoneyGui, ASmallStackShowsItsCountBesideItAndNoValueLabel)
{
  const wxImage& chip = skin_get_chip(true, 11);
  CSceneBitmap* s = new CSceneBitmap(&scene);
  initialize_money(s, true, 3, false, false, true, false);
  EXPECT_EQ(s->origin_y(), 0);
  // Three chips: one at full height and two more steps of 5 pixels.
  EXPECT_EQ(s->height(), chip.GetHeight() + 2 * 5);
  EXPECT_GT(s->width(), chip.GetWidth() + 2 + 4);
  // The count is dark blue, to the right of the stack.
  bool blue = false;
  const wxImage& img = s->image().image();
  // Looks only past the chip and its 2-pixel gap, and only at opaque pixels, so neither the chips
  // nor the transparent background can pass for the count.
  for (int y = 0; y < s->height(); ++y)
    for (int x = chip.GetWidth() + 2; x < s->width(); ++x)
      if (s->mask().image().GetRed(x, y) < 60 && img.GetBlue(x, y) == 50 && img.GetRed(x, y) == 13) blue = true;
  EXPECT_TRUE(blue);
  s->release();
}

TEST_F(MoneyGui, ColumnsOfNothingHoldOnlyTheLabel)
{
  CSceneBitmap* s = new CSceneBitmap(&scene);
  initialize_money(s, false, 0, true, true, true, false);
  EXPECT_GT(s->width(), 10);
  EXPECT_EQ(s->height(), 1 + s->origin_y());
  // Fills the same sprite again. The exact sizes below, nine columns with eight gaps of 2, leave
  // no room for the earlier label.
  initialize_money(s, false, 1234567, false, true, false, false);
  const wxImage& chip = skin_get_chip(false, 0);
  EXPECT_EQ(s->width(), 9 * chip.GetWidth() + 8 * 2);
  EXPECT_EQ(s->height(), chip.GetHeight() + 3 * 5);  // the tallest column: 4 x 1000
  s->release();
}

TEST_F(MoneyGui, ScaledSceneScalesChipsAndLabel)
{
  // The scale is set before the sprite is filled; at 50 of 100 the single chip comes out at half
  // its skin width.
  scene.set_scale(50, 100);
  CSceneBitmap* s = new CSceneBitmap(&scene);
  initialize_money(s, false, 100, false, false, false, true);
  EXPECT_EQ(s->width(), skin_get_chip(false, 8).GetWidth() / 2);
  s->release();
}

}  // namespace
