// A corner of a table composed in a scene from the default skin with the
// sprite builders: board and hole cards, a face-down hand, chip stacks with
// their labels, a pot banner and a player's name. Saved as
// <build>/screenshots/table_corner*.png for people to look at.
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/cards_money.h"
#include "ui/render_text.h"

#include "scene/fake_owner.h"
#include "skin_fixture.h"
#include "support/gui_app.h"

#include <cmath>

namespace {

class TableCorner : public SkinTest {
protected:
  void SetUp() override { load(MORVASK_SKIN_DIR); }
  void TearDown() override
  {
    for (CSceneBitmap* s : sprites) s->release();
    SkinTest::TearDown();
  }
  CSceneBitmap* sprite()
  {
    sprites.push_back(new CSceneBitmap(&scene));
    return sprites.back();
  }
  // Felt with a soft light in the middle and a wooden rail at the top.
  void felt(int w, int h)
  {
    CMyBitmap& b = scene.backdrop();
    b.create(w, h, false, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - w * 0.55) / w, dy = (y - h * 0.6) / h;
        const double k = 1.0 - 0.9 * std::sqrt(dx * dx + dy * dy);
        b.put_pixel(x, y, y < 18 ? wxColour(92, 52, 26) : wxColour(20 * k, 118 * k, 62 * k));
      }
    scene.screen().copy(b.image());
  }
  wxString save_screen(const char* name)
  {
    const wxString dir = wxString::FromUTF8(MORVASK_BINARY_DIR "/screenshots");
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString out = dir + "/" + name;
    EXPECT_TRUE(scene.screen().image().SaveFile(out, wxBITMAP_TYPE_PNG));
    std::printf("screenshot: %s\n", out.utf8_str().data());
    return out;
  }
  void compose(bool small)
  {
    const int fw = small ? 45 : 60;
    const int board[] = {51, 46, 41, 32, 8};  // As Kd Qh Ts 4c
    for (int i = 0; i < 5; ++i) {
      CSceneBitmap* c = sprite();
      initialize_card(c, board[i], 0, small);  // the default deck
      c->show_at(30 + i * (fw + 6), 40, false);
    }
    // The player's hole cards, another player's hidden ones.
    for (int i = 0; i < 2; ++i) {
      CSceneBitmap* c = sprite();
      initialize_card(c, i ? 49 : 50, 2, small);  // the big-index deck
      c->show_at(40 + i * (fw / 2 + 4), 180, false);
      CSceneBitmap* b = sprite();
      initialize_card(b, card_code_small_back, 0, small);
      b->show_at(300 + i * 14, 175, false);
    }
    CSceneBitmap* back = sprite();
    initialize_card(back, card_code_back, 0, small);
    back->show_at(380, 160, false);

    // Bets: a stack with its value label, a small stack with its count,
    // the pot as columns.
    CSceneBitmap* bet = sprite();
    initialize_money(bet, small, 1250, true, false, true, true);
    bet->show_at_bottom_left(180, 250, false);
    CSceneBitmap* count = sprite();
    initialize_money(count, true, 37, false, false, true, true);
    count->show_at_bottom_left(250, 250, false);
    CSceneBitmap* pot = sprite();
    initialize_money(pot, false, 1234567, false, true, true, true);
    pot->show_at_bottom_left(30, 330, false);

    text_style_t banner("valuestr");
    CSceneBitmap* b = sprite();
    render_text(b, small, wxString("Pot: ") + money_label_text(1234567, false), banner);
    b->show_at(300, 290, false);
    text_style_t name;
    name.only_text = true;
    name.outlined = true;
    name.spacing_in_pixels = true;
    name.hspace = name.vspace = 2;
    name.height = 14;
    name.weight = wxFONTWEIGHT_BOLD;
    name.col = wxColour(255, 236, 160);
    CSceneBitmap* n = sprite();
    render_text(n, small, wxString::FromUTF8("Zsófia_Ștefănescu"), name);
    n->show_at(290, 132, false);
    EXPECT_GT(n->width(), 60);
    EXPECT_TRUE(n->is_visible()) << n->width() << "x" << n->height();
  }

  FakeOwner owner;
  CMyScene scene{&owner};
  std::vector<CSceneBitmap*> sprites;
};

TEST_F(TableCorner, ComposesCardsChipsAndTexts)
{
  felt(480, 360);
  compose(false);
  save_screen("table_corner.png");
  // The ace's face covers the felt; the stack's label lies under its chips.
  EXPECT_NE(scene.screen().get_pixel(30 + 30, 40 + 42), scene.backdrop().get_pixel(30 + 30, 40 + 42));
  EXPECT_EQ(scene.screen().get_pixel(470, 350), scene.backdrop().get_pixel(470, 350));
}

TEST_F(TableCorner, SmallSkin)
{
  felt(480, 360);
  compose(true);
  save_screen("table_corner_small.png");
}

}  // namespace

namespace {

// Texts of the kinds the windows render, on a light and on a dark ground.
TEST_F(TableCorner, TextSamples)
{
  CMyBitmap& b = scene.backdrop();
  b.create(480, 260, false, 0);
  b.SolidFill(0, 0, 240, 260, wxColour(240, 238, 232));
  b.SolidFill(240, 0, 240, 260, wxColour(24, 60, 40));
  scene.screen().copy(b.image());
  text_style_t msg("msgbox");
  msg.maxw = 220;
  CSceneBitmap* m = sprite();
  render_text(m, false,
              wxString::FromUTF8("/center/Connection lost\nThe table will reconnect when the server answers; "
                                 "your seat is kept.\n/right/[bSeat 4] · [c#C8102ESitting out]"),
              msg);
  m->show_at(6, 6, false);
  text_style_t narrow("msgbox");
  narrow.maxw = 200;
  narrow.use_ellipses = true;
  CSceneBitmap* e = sprite();
  render_text(e, false, "A line much too long for its width is cut with an ellipsis at the end", narrow);
  e->show_at(6, 140, false);
  CSceneBitmap* link = sprite();
  text_style_t st("static");
  render_text(link, false, "Hand [l|name=#12345|href=hand:12345] won by [bEmese]", st);
  link->show_at(6, 180, false);

  for (int id = 0; id < 3; ++id) {
    text_style_t banner("valuestr");
    banner.id = id;
    CSceneBitmap* s = sprite();
    render_text(s, false, wxString::Format("Banner %d: ", id) + money_label_text(987654, true), banner);
    s->show_at(256, 10 + id * 40, false);
  }
  text_style_t outlined;
  outlined.only_text = true;
  outlined.outlined = true;
  outlined.spacing_in_pixels = true;
  outlined.hspace = outlined.vspace = 2;
  outlined.height = 16;
  outlined.weight = wxFONTWEIGHT_BOLD;
  outlined.col = wxColour(255, 236, 160);
  outlined.pen_col = wxColour(60, 20, 0);
  CSceneBitmap* o = sprite();
  render_text(o, false, wxString::FromUTF8("Outlined: Ștefan Дмитрий"), outlined);
  o->show_at(256, 140, false);
  outlined.aliased = false;
  CSceneBitmap* hard = sprite();
  render_text(hard, false, "Unsmoothed 16 px", outlined);
  hard->show_at(256, 180, false);
  save_screen("text_samples.png");
}

}  // namespace
