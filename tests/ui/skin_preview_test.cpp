// Composes a corner of a card room from the default skin with the pixel core
// (felt, seats, plates, cards, chip stacks, dealer button, an inline chat
// line) and saves it as <build>/skin_preview.png for people to look at.
#include "scene/my_bitmap.h"
#include "skin_fixture.h"
#include "ui/skin_inline.h"

#include <cmath>

namespace {

class SkinPreview : public SkinTest {
protected:
  void SetUp() override { load(MORVASK_SKIN_DIR); }

  // Draws picture `pic` (or its part `part`) with `mask` at (x, y).
  void put(const wxImage& pic, const wxImage& mask, int x, int y, wxRect part = wxRect())
  {
    if (part.IsEmpty()) part = wxRect(0, 0, pic.GetWidth(), pic.GetHeight());
    ASSERT_TRUE(canvas.MaskBlt(x, y, part.width, part.height, pic, part.x, part.y, mask, part.x, part.y, 0));
  }
  // A picture with its own alpha, through the mask built from it.
  void put_alpha(const wxImage& pic, int x, int y)
  {
    CMyBitmap mask;
    ASSERT_TRUE(mask_from_alpha(pic, mask));
    put(pic, mask.image(), x, y);
  }
  void card(int deck, int code, int x, int y, bool small = false)
  {
    const wxImage& strip = skin_get_cards(small, deck);
    const int w = strip.GetWidth() / 52;
    put_alpha(strip.GetSubImage(wxRect(code * w, 0, w, strip.GetHeight())), x, y);
  }
  // A stack of chips standing on `bottom`, 5 px apart.
  void stack(int x, int bottom, const std::vector<int>& chips)
  {
    const wxImage& mask = skin_get_chipmask(false);
    for (size_t i = 0; i < chips.size(); ++i) {
      const wxImage& chip = chips[i] >= 12 ? skin_get_cchip(false, chips[i] - 12) : skin_get_chip(false, chips[i]);
      put(chip, mask, x, bottom - 5 * int(i) - chip.GetHeight());
    }
  }
  void seat(int x, int y, int state, bool acting = false)
  {
    put(skin_get_rect(false), skin_get_rectmask(false), x, y);
    if (acting) put(skin_get_flash(false), skin_get_flashmask(false), x, y);
    // The action plates carry their outline as alpha (the state mask frames
    // the players' pictures).
    const wxImage& plate = skin_get_state(false, state);
    put_alpha(plate, x + (skin_get_rect(false).GetWidth() - plate.GetWidth()) / 2,
              y + skin_get_rect(false).GetHeight() + 2);
  }

  CMyBitmap canvas;
};

TEST_F(SkinPreview, ComposesACardRoom)
{
  const int W = 760, H = 440;
  ASSERT_TRUE(canvas.create(W, H, false, 0));
  canvas.SolidFill(0, 0, W, H, wxColour(24, 26, 32));
  // The table: a felt oval with a wooden rail, drawn with a soft edge.
  wxImage table(W - 40, H - 90);
  table.InitAlpha();
  const double cx = table.GetWidth() / 2.0, cy = table.GetHeight() / 2.0;
  for (int y = 0; y < table.GetHeight(); ++y)
    for (int x = 0; x < table.GetWidth(); ++x) {
      const double dx = (x - cx) / cx, dy = (y - cy) / cy, r = std::sqrt(dx * dx + dy * dy);
      const double shade = 1.0 - 0.35 * r;
      if (r < 0.9)
        table.SetRGB(x, y, (unsigned char)(20 * shade), (unsigned char)(120 * shade), (unsigned char)(60 * shade));
      else
        table.SetRGB(x, y, (unsigned char)(110 - 40 * (r - 0.9) * 10), (unsigned char)(62 - 20 * (r - 0.9) * 10), 30);
      table.SetAlpha(x, y, (unsigned char)std::clamp(255.0 * (1.0 - r) * 40.0, 0.0, 255.0));
    }
  put_alpha(table, 20, 10);

  // Board and pot.
  const int board[] = {51, 46, 41, 36, 8};  // As Kd Qh Js 4c
  for (int i = 0; i < 5; ++i) card(0, board[i], 230 + i * 62, 150);
  stack(300, 270, {3, 6, 7, 7, 8});
  stack(330, 270, {9, 9, 9, 10});
  stack(360, 270, {10, 11, 11, 12, 13});
  stack(390, 270, {0, 1, 2});
  stack(420, 270, {4, 5});

  // Seats: the player with four-colour hole cards, three opponents.
  seat(60, 40, 9);
  seat(580, 40, 13, true);
  seat(60, 300, 11);
  seat(580, 300, 5);
  card(1, 50, 600, 14);
  card(1, 49, 630, 14);
  put_alpha(skin_get_smallcardback(false), 80, 20);
  put_alpha(skin_get_smallcardback(false), 96, 20);
  put(skin_get_dealerchip(false), skin_get_dealermask(false), 190, 80);
  stack(190, 350, {8, 9, 10, 10, 11});
  stack(540, 120, {7, 8, 8});

  // Small cards of the seats and a chat line with inline pictures.
  card(4, 48, 600, 380, false);
  card(4, 44, 632, 380, false);
  int x = 230;
  for (int n : {151, 146, 200, 202, 300, 301, 203}) {
    wxImage img = skin_get_inline_image(n);
    if (!img.IsOk()) continue;
    put_alpha(img, x, 400);
    x += img.GetWidth() + 4;
  }

  const wxString out = wxString::FromUTF8(MORVASK_BINARY_DIR "/skin_preview.png");
  ASSERT_TRUE(canvas.image().SaveFile(out, wxBITMAP_TYPE_PNG));
  std::printf("preview: %s\n", out.utf8_str().data());

  // The card's centre shows the deck's pixel; a chip sits on the felt.
  const wxImage& deck = skin_get_cards(false, 0);
  const int fw = deck.GetWidth() / 52;
  EXPECT_EQ(canvas.get_pixel(230 + fw / 2, 150 + 5),
            wxColour(deck.GetRed(51 * fw + fw / 2, 5), deck.GetGreen(51 * fw + fw / 2, 5), deck.GetBlue(51 * fw + fw / 2, 5)));
  EXPECT_NE(canvas.get_pixel(314, 262), canvas.get_pixel(314, 300));
}

}  // namespace
