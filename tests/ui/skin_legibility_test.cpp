// What players read off the default skin, measured on its rendered pictures:
// plate texts inside their plates in every language and size, chips told
// apart by colour, chat-card ranks told apart, card indexes clear of the
// border and the pips.
#include "skin_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

class SkinLegibility : public SkinTest {
protected:
  void SetUp() override { load(MORVASK_SKIN_DIR); }
};

bool opaque(const wxImage& img, int x, int y) { return !img.HasAlpha() || img.GetAlpha(x, y) > 200; }

// White label ink (every channel bright).
bool white_ink(const wxImage& img, int x, int y)
{
  return opaque(img, x, y) && std::min({img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)}) >= 200;
}

TEST_F(SkinLegibility, EveryPlateTextFitsItsPlateInEveryLanguage)
{
  for (bool small : {false, true}) {
    const CSkinRep* rep = small ? skin_small_rep() : skin_normal_rep();
    ASSERT_NE(rep, nullptr);
    for (int lang = 0; lang < skin_pic::languages; ++lang)
      for (int s = 2; s < skin_pic::states_per_language; ++s) {
        SCOPED_TRACE(wxString::Format("%s %s %s", small ? "small" : "normal", skin_language_codes[lang],
                                      skin_state_names[s]).ToStdString());
        const wxImage& plate = rep->picture(skin_pic::states + skin_pic::states_per_language * lang + s);
        ASSERT_TRUE(plate.IsOk());
        const int W = plate.GetWidth(), H = plate.GetHeight();
        int x0 = W, x1 = -1, y0 = H, y1 = -1;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x)
            if (white_ink(plate, x, y)) {
              x0 = std::min(x0, x), x1 = std::max(x1, x);
              y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, 0) << "no text";
        // Clear of the rounded rim on every side.
        EXPECT_GE(x0, 3);
        EXPECT_LE(x1, W - 4);
        EXPECT_GE(y0, 2);
        EXPECT_LE(y1, H - 3);
        // Capitals of a 7 px font or more: at least 5 rows of ink.
        EXPECT_GE(y1 - y0 + 1, 5);
      }
  }
}

// CIE L*a*b* of an sRGB colour (D65).
std::array<double, 3> lab(const wxColour& c)
{
  auto lin = [](double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double r = lin(c.Red()), g = lin(c.Green()), b = lin(c.Blue());
  const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// The colour covering most of the chip's top face (its upper part).
wxColour face_colour(const wxImage& chip)
{
  std::map<unsigned long, int> count;
  for (int y = 0; y < chip.GetHeight() * 38 / 100; ++y)
    for (int x = 0; x < chip.GetWidth(); ++x)
      if (!chip.HasAlpha() || chip.GetAlpha(x, y) == 255)
        ++count[chip.GetRed(x, y) | chip.GetGreen(x, y) << 8 | (unsigned long)chip.GetBlue(x, y) << 16];
  const auto best = std::max_element(count.begin(), count.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return wxColour(best->first & 0xff, (best->first >> 8) & 0xff, (best->first >> 16) & 0xff);
}

TEST_F(SkinLegibility, ChipsDifferClearlyInColour)
{
  // A colour difference (CIE76) of 25 or more: greys of two shades, or two
  // yellows, fall below it.
  for (bool small : {false, true}) {
    std::vector<std::pair<std::string, std::array<double, 3>>> faces;
    for (int c = 0; c < skin_pic::chip_count + skin_pic::cent_chip_count; ++c) {
      const wxImage& chip = c < skin_pic::chip_count ? skin_get_chip(small, c) : skin_get_cchip(small, c - 12);
      ASSERT_FALSE(skin_is_placeholder(chip));
      faces.push_back({skin_chip_names[c], lab(face_colour(chip))});
    }
    for (size_t i = 0; i < faces.size(); ++i)
      for (size_t j = i + 1; j < faces.size(); ++j) {
        const auto& a = faces[i].second;
        const auto& b = faces[j].second;
        const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                   (a[2] - b[2]) * (a[2] - b[2]));
        EXPECT_GE(d, 25) << faces[i].first << " and " << faces[j].first << (small ? " (small)" : "");
      }
  }
}

TEST_F(SkinLegibility, ChatCardRanksAreToldApart)
{
  const wxImage& strip = skin_normal_rep()->picture(skin_pic::chat_cards);
  ASSERT_EQ(strip.GetWidth(), 14 * 52);
  ASSERT_EQ(strip.GetHeight(), 19);
  // The dark pixels of the rank area (above the suit) of each rank, spades.
  std::vector<std::set<int>> ranks;
  for (int r = 0; r < 13; ++r) {
    std::set<int> dark;
    const int x0 = (r * 4 + 3) * 14;
    for (int y = 1; y < 10; ++y)
      for (int x = 1; x < 13; ++x)
        if (opaque(strip, x0 + x, y) && strip.GetRed(x0 + x, y) < 128) dark.insert(y * 14 + x);
    EXPECT_GE(dark.size(), 8u) << r;
    ranks.push_back(dark);
  }
  for (int a = 0; a < 13; ++a)
    for (int b = a + 1; b < 13; ++b) {
      std::vector<int> diff;
      std::set_symmetric_difference(ranks[a].begin(), ranks[a].end(), ranks[b].begin(), ranks[b].end(),
                                    std::back_inserter(diff));
      EXPECT_GE(diff.size(), 4u) << "ranks " << a << " and " << b;
    }
}

TEST_F(SkinLegibility, CardIndexesStandClearOfTheBorderAndThePips)
{
  const wxImage& deck = skin_get_cards(false, 0);
  const int fw = deck.GetWidth() / 52;
  ASSERT_EQ(fw, 60);
  // Columns 2 and 17 (and their mirrors) are blank on every face: the index
  // column lies between them, the border left of it, the pips right of it.
  for (int code = 0; code < 52; ++code)
    for (int col : {2, 17, fw - 3, fw - 18})
      for (int y = 3; y < deck.GetHeight() - 3; ++y) {
        const int x = code * fw + col;
        const int v = std::min({deck.GetRed(x, y), deck.GetGreen(x, y), deck.GetBlue(x, y)});
        ASSERT_GE(v, 200) << "card " << code << " column " << col << " row " << y;
      }
}

}  // namespace
