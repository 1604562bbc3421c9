/*
 * Checks how a text style is filled from the [banners] section of skin.ini, where a key is the
 * style's name, an underscore and the field. The tests on styles write their own file with skin()
 * and then build or reload a text_style_t from it; keys that are absent leave the defaults. The
 * last test checks the mapping of font numbers and needs no skin.
 */
#include "scene/text_style.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class TextStyleTest : public ::testing::Test {
protected:
  void skin(const std::string& banners)
  {
    tmp.write("skin.ini", "[banners]\n" + banners);
    // A test may write the same path several times, so values cached from the file before must go.
    ini_cache_clear();
    skin_set_dir(wxString::FromUTF8(tmp.path()));
  }
  void TearDown() override { ini_cache_clear(); }
  TempDir tmp;
};

TEST_F(TextStyleTest, UnknownAndEmptyNamesGiveTheDefaultStyle)
{
  skin("msgbox_col=1,2,3\n");
  for (const char* name : {"nosuchstyle", ""}) {
    SCOPED_TRACE(name);
    text_style_t s(name);
    EXPECT_EQ(s.col, wxColour(255, 255, 255));
    EXPECT_EQ(s.fface, "Arial");
    EXPECT_EQ(s.height, 13);
    EXPECT_EQ(s.weight, wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(s.italic);
    EXPECT_EQ(s.hspace, 4);
    EXPECT_EQ(s.vspace, 2);
    EXPECT_FALSE(s.spacing_in_pixels);
    EXPECT_EQ(s.line_spacing, 0);
    EXPECT_FALSE(s.only_text);
    EXPECT_TRUE(s.aliased);
    EXPECT_FALSE(s.outlined);
    EXPECT_EQ(s.maxw, INT_MAX);
    EXPECT_EQ(s.minw, 0);
    EXPECT_EQ(s.id, 0);
    EXPECT_FALSE(s.use_ellipses);
    EXPECT_EQ(s.pen_col, wxColour(0, 0, 0));
    EXPECT_TRUE(s.scale);
    EXPECT_EQ(s.encoding, 0);
  }
}

TEST_F(TextStyleTest, SkinValuesOverrideTheDefaults)
{
  // Each msgbox value differs from its default, so a key that is not read makes its check fail.
  skin("msgbox_col=10,20,30\nmsgbox_fface=Liberation Sans\nmsgbox_height=15\nmsgbox_weight=92\n"
       "msgbox_italic=1\nmsgbox_hspace=7\nmsgbox_vspace=0\nmsgbox_spacing_in_pixels=1\nmsgbox_line_spacing=3\n"
       "msgbox_only_text=1\nmsgbox_aliased=0\nmsgbox_outlined=1\nmsgbox_maxw=380\nmsgbox_minw=40\nmsgbox_id=2\n"
       "msgbox_use_ellipses=1\nmsgbox_pen_col=300,128,-1\n_col=9,9,9\n");
  text_style_t s("msgbox");
  EXPECT_EQ(s.col, wxColour(10, 20, 30));
  EXPECT_EQ(s.fface, "Liberation Sans");
  EXPECT_EQ(s.height, 15);
  EXPECT_EQ(s.weight, wxFONTWEIGHT_BOLD);
  EXPECT_TRUE(s.italic);
  EXPECT_EQ(s.hspace, 7);
  EXPECT_EQ(s.vspace, 0);
  EXPECT_TRUE(s.spacing_in_pixels);
  EXPECT_EQ(s.line_spacing, 3);
  EXPECT_TRUE(s.only_text);
  EXPECT_FALSE(s.aliased);
  EXPECT_TRUE(s.outlined);
  EXPECT_EQ(s.maxw, 380);
  EXPECT_EQ(s.minw, 40);
  EXPECT_EQ(s.id, 2);
  EXPECT_TRUE(s.use_ellipses);
  // Colour parts are cut to a byte, not clamped: 300 - 256 = 44 and -1 becomes 255.
  EXPECT_EQ(s.pen_col, wxColour(44, 128, 255));
  // the empty name reads the keys "_col", ...
  EXPECT_EQ(text_style_t("").col, wxColour(9, 9, 9));
}

TEST_F(TextStyleTest, FlagsAndBounds)
{
  const struct {
    const char* value;
    bool flag;
  } flags[] = {{"0", false}, {"1", true}, {"-3", true}, {"7", true}, {"x", false}};
  for (const auto& f : flags) {
    SCOPED_TRACE(f.value);
    // The two flags have opposite defaults, so the value x giving false for both shows that text
    // without a number counts as 0, not as a missing key.
    skin(std::string("t_italic=") + f.value + "\nt_aliased=" + f.value + "\n");
    text_style_t s("t");
    EXPECT_EQ(s.italic, f.flag);
    EXPECT_EQ(s.aliased, f.flag);
  }
  // Out-of-range numbers go to the nearest bound, such as 99999 to 1000 for hspace and -5 to 1 for
  // height.
  skin("t_height=-5\nt_hspace=99999\nt_vspace=-2\nt_maxw=-1\nt_minw=999999\n");
  text_style_t s("t");
  EXPECT_EQ(s.height, 1);
  EXPECT_EQ(s.hspace, 1000);
  EXPECT_EQ(s.vspace, 0);
  EXPECT_EQ(s.maxw, 1);
  EXPECT_EQ(s.minw, 16384);
}

TEST_F(TextStyleTest, ReloadResetsScaleAndEncoding)
{
  skin("tabctrl_col=1,1,1\ntabctrlh_col=2,2,2\ntabctrlh_height=20\n");
  text_style_t s("tabctrl");
  // Neither scale nor encoding has a key in this skin, so the reload has to put the defaults back
  // by itself.
  s.scale = false;
  s.encoding = 5;
  s.height = 99;
  load_text_style(s, "tabctrlh");
  EXPECT_EQ(s.col, wxColour(2, 2, 2));
  EXPECT_EQ(s.height, 20);
  EXPECT_TRUE(s.scale);
  EXPECT_EQ(s.encoding, 0);
}

TEST(FontNumbers, OldNumbersMapToSymbolicValues)
{
  EXPECT_EQ(font_weight_from_skin(90), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(font_weight_from_skin(91), wxFONTWEIGHT_LIGHT);
  EXPECT_EQ(font_weight_from_skin(92), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(font_weight_from_skin(700), wxFONTWEIGHT_BOLD);
  // Numbers that match no weight, here one too low and one too high, give normal.
  EXPECT_EQ(font_weight_from_skin(0), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(font_weight_from_skin(5000), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(font_style_from_skin(90), wxFONTSTYLE_NORMAL);
  EXPECT_EQ(font_style_from_skin(93), wxFONTSTYLE_ITALIC);
  EXPECT_EQ(font_style_from_skin(94), wxFONTSTYLE_SLANT);
}

}  // namespace
