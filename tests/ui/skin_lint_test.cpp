// The default skin holds every picture and key the code reads, in both
// sizes, and its strips divide evenly.
#include "skin_fixture.h"
#include "ui/dialog_layout.h"
#include "ui/skin_inline.h"

#include <wx/filename.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

// Checks the default skin as shipped: its pictures, its strips and the keys of its skin.ini. The
// fixture loads the skin directory before a test body runs, so the tests share no state and need
// no order. Pictures are reached in three ways: through the skin getters, through the loaded
// repository by index, and straight from files where a control style or the test names them. Lists
// of names drive the loops, and the name or file streamed into a check tells which entry failed.
class DefaultSkin : public SkinTest {
protected:
  // The load time is only printed, never checked, so a slow machine cannot fail a test. A steady
  // clock keeps the figure right when the system time is changed meanwhile.
  void SetUp() override
  {
    auto started = std::chrono::steady_clock::now();
    load(MORVASK_SKIN_DIR);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("skin_init of the default skin: %lld ms\n", (long long)ms.count());
  }
  static wxString ini() { return "skin.ini"; }
};

using accessor = std::function<const wxImage&(bool)>;

// Getters that take nothing but the size go into the list directly; those that also need an index
// are wrapped in lambdas, so one loop can ask them all for both sizes.
TEST_F(DefaultSkin, EveryPictureIsThereInBothSizes)
{
  std::vector<std::pair<const char*, accessor>> all = {
      {"cardback", skin_get_cardback}, {"smallcardback", skin_get_smallcardback},
      {"smallcardmask", skin_get_smallcardmask}, {"chipmask", skin_get_chipmask},
      {"dealerchip", skin_get_dealerchip}, {"dealermask", skin_get_dealermask},
      {"statemask", skin_get_statemask}, {"statecircle", skin_get_statecircle},
      {"statecirclemask", skin_get_statecirclemask}, {"rect", skin_get_rect}, {"rectmask", skin_get_rectmask},
      {"flash", skin_get_flash}, {"flashmask", skin_get_flashmask}, {"gnotes", skin_get_gnotes},
      {"gnotesmask", skin_get_gnotesmask}, {"bannerback", skin_get_bannerback},
      {"bannermask", skin_get_bannermask}, {"bannerback1", skin_get_bannerback1},
      {"bannermask1", skin_get_bannermask1}, {"chatbanner", skin_get_chatbanner},
      {"chatbannermask", skin_get_chatbannermask}, {"arrow_nw", skin_get_arrow_nw},
      {"arrow_nwmask", skin_get_arrow_nwmask}, {"arrow_ne", skin_get_arrow_ne},
      {"arrow_nemask", skin_get_arrow_nemask}, {"arrow_sw", skin_get_arrow_sw},
      {"arrow_swmask", skin_get_arrow_swmask}, {"arrow_se", skin_get_arrow_se},
      {"arrow_semask", skin_get_arrow_semask},
  };
  // The index is captured by value because the lambda runs after this loop has ended. The return
  // type must be spelled out: without it the lambda would return a copy, and the accessor would
  // hand out a reference to a dead temporary.
  for (int d = 0; d < skin_pic::deck_count; ++d)
    all.push_back({skin_deck_files[d], [d](bool s) -> const wxImage& { return skin_get_cards(s, d); }});
  for (int c = 0; c < skin_pic::chip_count; ++c)
    all.push_back({skin_chip_names[c], [c](bool s) -> const wxImage& { return skin_get_chip(s, c); }});
  // The cent chips' names follow the twelve ordinary ones in the same array, so cent chip 2 is
  // reported under name 14.
  for (int c = 0; c < skin_pic::cent_chip_count; ++c)
    all.push_back({skin_chip_names[12 + c], [c](bool s) -> const wxImage& { return skin_get_cchip(s, c); }});
  // A getter without a picture returns a valid placeholder image, so IsOk() would pass here; only
  // the placeholder test shows that something is missing.
  for (bool small : {false, true})
    for (const auto& [name, get] : all) EXPECT_FALSE(skin_is_placeholder(get(small))) << name << " small " << small;

  // every language has all sixteen plates of its own: the open-seat sign (0),
  // the taken seat without picture (1) with the state mask's size, the action
  // plates share one size and carry their outline as alpha
  const wxSize plate = skin_normal_rep()->picture(skin_pic::states + 2).GetSize();
  for (int lang = 0; lang < skin_pic::languages; ++lang)
    for (int s = 0; s < skin_pic::states_per_language; ++s) {
      // The file itself is looked for, since a language lacking a plate shows the English one and
      // the gap would not be seen in the picture.
      wxString file = wxString::Format("%s/state_%s_%s.png", MORVASK_SKIN_DIR, skin_language_codes[lang], skin_state_names[s]);
      EXPECT_TRUE(wxFileName::FileExists(file)) << file;
      // The plates lie language after language, sixteen each: plate 3 of language 2 is at states +
      // 35. Reading the repository by index leaves the currently selected language out of it.
      const wxImage& image = skin_normal_rep()->picture(skin_pic::states + 16 * lang + s);
      if (s == 0) {
        EXPECT_TRUE(image.IsOk() && image.GetWidth() > 0 && image.GetHeight() > 0) << file;  // the open-seat sign
      } else {
        // The reference size is that of plate 2 of language 0, so a new size for the action plates
        // has to be applied to all languages together.
        EXPECT_EQ(image.GetSize(), s == 1 ? skin_get_statemask(false).GetSize() : plate) << file;
      }
      if (s >= 2) { EXPECT_TRUE(image.HasAlpha()) << file; }
    }
  // the small skin really is smaller
  EXPECT_LT(skin_get_cards(true, 0).GetWidth(), skin_get_cards(false, 0).GetWidth());
  // The small getters fall back to the normal picture when the small skin has none. The widths
  // would then be equal, so the strict comparison also proves that the small picture was really
  // loaded.
  EXPECT_LT(skin_get_chip(true, 0).GetWidth(), skin_get_chip(false, 0).GetWidth());
}

TEST_F(DefaultSkin, StripsDivideAndChipsShareOneShape)
{
  for (bool small : {false, true}) {
    SCOPED_TRACE(small);
    // A card is cut at code * (width / 52). With a remainder the integer division would drop
    // pixels and the cuts would drift further off with each card.
    for (int d = 0; d < skin_pic::deck_count; ++d) EXPECT_EQ(skin_get_cards(small, d).GetWidth() % 52, 0) << d;
    // Chip 0 sets the size for the rest, because one mask per skin size serves ordinary and cent
    // chips alike.
    const wxSize chip = skin_get_chip(small, 0).GetSize();
    EXPECT_EQ(skin_get_chipmask(small).GetSize(), chip);
    for (int c = 0; c < skin_pic::chip_count; ++c) EXPECT_EQ(skin_get_chip(small, c).GetSize(), chip) << c;
    for (int c = 0; c < skin_pic::cent_chip_count; ++c) EXPECT_EQ(skin_get_cchip(small, c).GetSize(), chip) << c;
    EXPECT_EQ(skin_get_rect(small).GetSize(), skin_get_flash(small).GetSize());
    EXPECT_EQ(skin_get_state(small, 1).GetSize(), skin_get_statemask(small).GetSize());
  }
  const wxImage& chat = skin_normal_rep()->picture(skin_pic::chat_cards);
  ASSERT_TRUE(chat.IsOk());
  EXPECT_EQ(chat.GetWidth() % 52, 0);
  const wxImage& smileys = skin_normal_rep()->picture(skin_pic::smileys);
  ASSERT_TRUE(smileys.IsOk());
  // This must stop the test when it fails: the count is the divisor of the next check.
  ASSERT_GT(skin_get_smiley_count(), 0);
  EXPECT_EQ(smileys.GetWidth() % skin_get_smiley_count(), 0);
  // The count and the codes come from separate keys, smiley_cnt and smileys, so editing one
  // without the other is caught here.
  EXPECT_EQ(int(skin_get_smiley_codes().size()), skin_get_smiley_count());
  // Inline numbers 100 to 151 are the chat cards and those from 200 the smileys; with 20 smileys
  // the last one tried is 219.
  for (int n : {100, 151, 200, 200 + skin_get_smiley_count() - 1, 300, 301})
    EXPECT_TRUE(skin_get_inline_image(n).IsOk()) << n;
  // cards are legible: opaque in their middle
  wxImage ace = skin_get_inline_image(151);
  // 151 is card 51, the ace of spades. An image without an alpha channel is opaque throughout and
  // counts as 255, as GetAlpha() may not be called on it.
  EXPECT_EQ(ace.HasAlpha() ? ace.GetAlpha(ace.GetWidth() / 2, ace.GetHeight() / 2) : 255, 255);
}

TEST_F(DefaultSkin, TextStylesAndBannerKeys)
{
  const char* styles[] = {"msgbox", "valuestr", "static", "grouptext", "tabctrl", "tabctrlh", "headerctrl",
                          "menuitem", "menu"};
  // Keys are style name plus suffix, such as msgbox_col, msgbox_fface and msgbox_height.
  for (const char* style : styles) {
    for (const char* suffix : {"_col", "_fface", "_height"})
      EXPECT_FALSE(ini_get_string("banners", wxString(style) + suffix, ini()).empty()) << style << suffix;
  }
  EXPECT_EQ(ini_get_int("banners", "msgbox_only_text", ini()), 1);
  for (const char* key : {"grouptext_border", "grouptext_fill", "grouptext_border_m", "grouptext_fill_m", "grouptext_radius",
                          "rect_banner0", "rect_banner1", "rect_banner2"})
    EXPECT_FALSE(ini_get_string("banners", key, ini()).empty()) << key;
  // the empty style name stays undefined: its defaults are relied upon
  for (const char* suffix : {"_col", "_fface", "_height", "_weight", "_only_text", "_id", "_maxw"})
    EXPECT_TRUE(ini_get_string("banners", suffix, ini()).empty()) << suffix;
}

// The skinned controls: every button style names a strip of five equal
// frames that loads, the scroll-bar sections name their pictures and
// arrow styles, the message box has its background, margins and buttons.
TEST_F(DefaultSkin, ControlStylesAndPictures)
{
  // A missing file gives an invalid image without wxWidgets logging a load error; callers find out
  // through IsOk().
  auto picture = [](const wxString& name) {
    wxImage img;
    const wxString path = wxString::FromUTF8(MORVASK_SKIN_DIR "/") + name;
    if (wxFileName::FileExists(path)) img.LoadFile(path);
    return img;
  };
  // A failing ASSERT inside this lambda leaves only the lambda, so the test goes on with the next
  // style.
  auto check_style = [&](const wxString& key) {
    SCOPED_TRACE(key.ToStdString());
    const wxString record = ini_get_string("common", key, ini());
    ASSERT_FALSE(record.empty());
    const wxString file = get_ctrl_field(record, "file", "");
    ASSERT_FALSE(file.empty());
    const wxImage strip = picture(file);
    ASSERT_TRUE(strip.IsOk()) << file;
    EXPECT_EQ(strip.GetWidth() % 5, 0) << file;
    EXPECT_TRUE(strip.HasAlpha()) << file;
    // The bounds must fit into a single frame, not the strip: in a strip 100 pixels wide, x +
    // width may reach 20 at most.
    const wxRect bounds = parse_rect(get_ctrl_field(record, "bounds", "1,1,1,1"));
    EXPECT_LE(bounds.x + bounds.width, strip.GetWidth() / 5) << file;
    EXPECT_LE(bounds.y + bounds.height, strip.GetHeight()) << file;
  };
  for (const char* key : {"btn_button_default", "btn_button_common1", "btn_check_default", "btn_radio_default"})
    check_style(key);
  // text entries: the frame picture, the selection colour, the spin arrows
  for (const char* key : {"btn_button_spinup", "btn_button_spindown"}) check_style(key);
  EXPECT_TRUE(picture("textctrl.png").HasAlpha());
  EXPECT_FALSE(ini_get_string("textctrl", "sel_col", ini()).empty());
  // combo boxes: the drop button and the pop-up list's colours
  check_style("btn_button_combo");
  for (const char* key : {"col_text", "col_back", "col_sel"})
    EXPECT_FALSE(ini_get_string("combo", key, ini()).empty()) << key;
  for (const char* section : {"scrollbar_", "scrollbar_raise"}) {
    SCOPED_TRACE(section);
    for (const char* key : {"button_width", "button_height"}) EXPECT_GT(ini_get_int(section, key, ini()), 0) << key;
    for (const char* key : {"scrollback", "scrollthumb_v", "scrollthumb_h"}) {
      // If the key is missing, the name is empty and the path is the skin directory itself, which
      // is not a file, so the image stays invalid and the next line reports the key.
      const wxImage img = picture(ini_get_string(section, key, ini()));
      ASSERT_TRUE(img.IsOk()) << key;
      // Only the thumbs are strips of five frames; the track behind them is a single picture.
      if (wxString(key).StartsWith("scrollthumb")) { EXPECT_EQ(img.GetWidth() % 5, 0) << key; }
    }
    for (const char* key : {"back_bounds", "thumb_bounds"})
      EXPECT_FALSE(ini_get_string(section, key, ini()).empty()) << key;
    for (const char* key : {"scrollbar_up", "scrollbar_down", "scrollbar_left", "scrollbar_right"}) {
      const wxString style = ini_get_string(section, key, ini());
      ASSERT_FALSE(style.empty()) << key;
      // The section holds just the end of the style's name; the prefix turns it into the key under
      // [common].
      check_style("btn_button_" + style);
    }
  }
  EXPECT_GT(ini_get_int("scrollbar_raise", "thumb_size", ini()), 0);
  EXPECT_TRUE(picture("msg_back.jpg").IsOk());
  // tabs and menus: the nine-slice pictures are larger than their insets
  const wxImage tab = picture("tabctrl.png");
  ASSERT_TRUE(tab.IsOk());
  EXPECT_GT(tab.GetWidth(), 8);
  EXPECT_GT(tab.GetHeight(), 5);
  const wxImage menu = picture("menu.png");
  ASSERT_TRUE(menu.IsOk());
  EXPECT_TRUE(menu.HasAlpha());
  EXPECT_GT(menu.GetWidth(), 5);
  EXPECT_GT(menu.GetHeight(), 5);
  EXPECT_TRUE(picture("menu_check.png").IsOk());
  EXPECT_TRUE(picture("menu_sub.png").IsOk());
  const wxRect r = parse_rect(ini_get_string("common", "rect_msgbox_button", ini()));
  EXPECT_GT(r.width, 0);
  EXPECT_GT(r.height, 0);
  EXPECT_FALSE(ini_get_string("common", "pos_msgbox_icon", ini()).empty());
  // a message never makes the box wider than a screen
  const int maxw = ini_get_int("banners", "msgbox_maxw", ini());
  EXPECT_GT(maxw, 200);
  EXPECT_LE(maxw, 480);
}

// The lobby's news boxes: both arrows (one size, with transparent corners),
// the boxes' places and the two text styles.
TEST_F(DefaultSkin, LobbyNewsArrowsPlacesAndStyles)
{
  auto picture = [](const wxString& name) {
    wxImage img;
    const wxString path = wxString::FromUTF8(MORVASK_SKIN_DIR "/") + name;
    if (wxFileName::FileExists(path)) img.LoadFile(path);
    return img;
  };
  for (const char* arrow : {"newsnext.png", "newsprev.png"}) {
    const wxImage image = picture(arrow);
    ASSERT_TRUE(image.IsOk()) << arrow;
    EXPECT_TRUE(image.HasAlpha()) << arrow;
    // The first arrow is compared with itself, so it is the second pass that proves the two sizes
    // equal.
    EXPECT_EQ(image.GetSize(), picture("newsnext.png").GetSize()) << arrow;
  }
  for (const char* key : {"rect_news1", "rect_news2"}) {
    const wxRect r = parse_rect(ini_get_string("lobby", key, ini()));
    EXPECT_GT(r.width, 100) << key;
    EXPECT_GT(r.height, 40) << key;
  }
  EXPECT_FALSE(ini_get_string("lobby", "pos_news3", ini()).empty());
  for (const char* key : {"lobbynewst_col", "lobbynewst_height", "lobbynews_col", "lobbynews_height"})
    EXPECT_FALSE(ini_get_string("banners", key, ini()).empty()) << key;
}

}  // namespace
