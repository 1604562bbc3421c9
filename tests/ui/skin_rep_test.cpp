#include "skin_fixture.h"
#include "ui/markup_layout.h"
#include "ui/skin_inline.h"

#include <wx/ffile.h>

namespace {

int language = 0;
int current_language() { return language; }

class SkinRepTest : public SkinTest {
protected:
  // The fixture skin: exact tiny pictures.
  void SetUp() override
  {
    const std::string d = tmp.path();
    save(strip(52, 3, 4, 1), d + "/cards_normal.png");
    save(strip(52, 2, 3, 2), d + "/cards_small.png");
    save(solid(5, 7, 10, 20, 30), d + "/cardback.png");
    // alpha and a mask file: the mask comes from the alpha
    save(solid(4, 4, 1, 1, 1, 64), d + "/cardsmall.png");
    save(solid(4, 4, 255, 255, 255), d + "/cardsmallmask.bmp", wxBITMAP_TYPE_BMP);
    for (int c = 0; c < 15; ++c) save(solid(6, 5, (unsigned char)(100 + c), 0, 0, 255), d + "/chip_" + skin_chip_names[c] + ".png");
    // no dealer picture, but its mask file
    save(solid(3, 3, 0, 0, 0), d + "/dealermask.bmp", wxBITMAP_TYPE_BMP);
    save(solid(8, 2, 11, 11, 11), d + "/state_en_fold.png");
    save(solid(8, 2, 12, 12, 12), d + "/state_en_call.png");
    save(solid(8, 2, 13, 13, 13), d + "/state_de_call.png");
    tmp.write("state_de_fold.png", "not a picture");  // exists but broken: no English fallback
    save(solid(8, 2, 0, 0, 0), d + "/state_mask.png");
    save(strip(52, 2, 3, 3), d + "/cards_chat.png");
    save(solid(60, 10, 0, 0, 200), d + "/smileys.png");
    save(solid(4, 5, 7, 7, 7, 255), d + "/lock.png");
    save(solid(4, 5, 1, 2, 3), d + "/chatbanner.bmp");  // PNG data under a .bmp name
    tmp.write("skin.ini", "[common]\nsmiley_cnt=3\nsmileys=:) :(  ;)\n");
    // the small skin: only one chip
    save(solid(3, 2, 77, 0, 0, 255), d + "/small/chip_5m.png");
    skin_set_language_source(current_language);
    language = 0;
    load(d);
  }
};

TEST_F(SkinRepTest, CardCodeLists)
{
  const wxArrayString& chat = skin_get_chat_card_codes();
  const wxArrayString& cards = skin_get_card_codes();
  ASSERT_EQ(chat.size(), 52u);
  ASSERT_EQ(cards.size(), 52u);
  EXPECT_EQ(chat[0], "2c*c_");
  EXPECT_EQ(chat[1], "2d*c_");
  EXPECT_EQ(chat[2], "2h*c_");
  EXPECT_EQ(chat[3], "2s*c_");
  EXPECT_EQ(chat[4], "3c*c_");
  EXPECT_EQ(chat[51], "As*c_");
  EXPECT_EQ(cards[0], "2c");
  EXPECT_EQ(cards[51], "As");
  for (int c = 0; c < 52; ++c) EXPECT_EQ(cards[c], skin_card_text(c));
  skin_init();  // a second start-up does not double the lists
  EXPECT_EQ(skin_get_card_codes().size(), 52u);
}

TEST_F(SkinRepTest, PicturesMasksAndFallbacks)
{
  // decks: cut card 51 from the strip
  const wxImage& deck = skin_get_cards(false, 0);
  EXPECT_EQ(deck.GetWidth(), 156);
  EXPECT_EQ(rgb(deck, 51 * 3), "51,1,0");
  EXPECT_EQ(skin_get_cards(true, 4).GetWidth(), 104);  // no small file: the normal one
  // alpha beats the mask file: grey 255 - 64
  EXPECT_EQ(rgb(skin_get_smallcardmask(false)), "191,191,191");
  // chips and the one chip mask built from the first chip's alpha
  EXPECT_EQ(rgb(skin_get_chip(false, 0)), "100,0,0");
  EXPECT_EQ(rgb(skin_get_chip(false, 11)), "111,0,0");
  EXPECT_EQ(rgb(skin_get_cchip(false, 2)), "114,0,0");
  EXPECT_EQ(rgb(skin_get_chipmask(false)), "0,0,0");
  EXPECT_EQ(skin_get_chipmask(false).GetWidth(), 6);
  // small chip when the small skin has it, with its own mask built from it
  EXPECT_EQ(rgb(skin_get_chip(true, 0)), "77,0,0");
  EXPECT_EQ(skin_get_chipmask(true).GetWidth(), 3);
  EXPECT_EQ(rgb(skin_get_chip(true, 1)), "101,0,0");
  // small = false always the normal one
  EXPECT_EQ(rgb(skin_get_chip(false, 0)), "100,0,0");
  // the dealer button: no picture, mask from its file
  EXPECT_TRUE(skin_is_placeholder(skin_get_dealerchip(false)));
  EXPECT_FALSE(skin_is_placeholder(skin_get_dealermask(false)));
  EXPECT_EQ(skin_get_dealermask(false).GetWidth(), 3);
  // a .bmp name holding PNG data
  EXPECT_EQ(rgb(skin_get_chatbanner(false)), "1,2,3");
  // never loaded
  EXPECT_TRUE(skin_is_placeholder(skin_get_smileysback(false)));
}

TEST_F(SkinRepTest, StatePlatesFollowTheLanguage)
{
  // only the English fold plate: every language shows it
  for (language = 0; language < 5; ++language) {
    SCOPED_TRACE(language);
    if (language == 3) continue;
    EXPECT_EQ(rgb(skin_get_state(false, 11)), "11,11,11");
  }
  language = 3;  // German: its call plate; its broken fold plate stays empty
  EXPECT_EQ(rgb(skin_get_state(false, 9)), "13,13,13");
  EXPECT_TRUE(skin_is_placeholder(skin_get_state(false, 11)));
  language = 0;
  EXPECT_EQ(rgb(skin_get_state(false, 9)), "12,12,12");
  language = 77;  // out of range reads as English
  EXPECT_EQ(rgb(skin_get_state(false, 9)), "12,12,12");
  EXPECT_EQ(skin_get_statemask(true).GetWidth(), 8);
}

TEST_F(SkinRepTest, MissingPicturesGiveAPlaceholderSafeToCut)
{
  const wxImage& deck = skin_get_cards(false, 1);  // no four-colour deck in the fixture
  ASSERT_TRUE(skin_is_placeholder(deck));
  ASSERT_TRUE(deck.IsOk());
  const int w = deck.GetWidth() / 52;
  ASSERT_GT(w, 0);
  wxImage ace = deck.GetSubImage(wxRect(51 * w, 0, w, deck.GetHeight()));
  EXPECT_TRUE(ace.IsOk());
  EXPECT_EQ(skin_get_rect(true).GetSize(), skin_get_rectmask(true).GetSize());
  EXPECT_TRUE(skin_is_placeholder(skin_get_arrow_se(false)));
}

#ifdef MORVASK_DEBUG_ASSERTS
TEST(SkinIndexes, OutOfRangeIndexIsACallerError)
{
  // the program's assert line goes to the debug output (stdout)
  EXPECT_DEATH(skin_get_chip(false, 12), "");
  EXPECT_DEATH(skin_get_state(false, -1), "");
}
#else
TEST_F(SkinRepTest, OutOfRangeIndexReadsAsTheNearestValidOne)
{
  EXPECT_EQ(rgb(skin_get_chip(false, 12)), rgb(skin_get_chip(false, 11)));
  EXPECT_EQ(rgb(skin_get_cchip(false, -3)), rgb(skin_get_cchip(false, 0)));
}
#endif

TEST_F(SkinRepTest, InlinePictures)
{
  const wxArrayString& codes = skin_get_smiley_codes();
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], ":)");
  EXPECT_EQ(codes[1], ":(");
  EXPECT_EQ(codes[2], ";)");
  EXPECT_EQ(skin_get_smiley_count(), 3);
  wxImage s1 = skin_get_inline_image(201);
  ASSERT_TRUE(s1.IsOk());
  EXPECT_EQ(s1.GetSize(), wxSize(20, 10));
  EXPECT_FALSE(skin_get_inline_image(203).IsOk());  // beyond the count

  const struct {
    int number;
    const char* pixel;
  } table[] = {{100, "0,3,0"}, {151, "51,3,0"}, {125, "25,3,0"}, {300, "7,7,7"},
               {152, "invalid"}, {199, "invalid"}, {301, "invalid"}, {302, "invalid"}, {0, "invalid"}, {-5, "invalid"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.number);
    wxImage img = skin_get_inline_image(row.number);
    EXPECT_EQ(rgb(img), row.pixel);
  }
  EXPECT_EQ(skin_get_inline_image(100).GetSize(), wxSize(2, 3));
  // the lock is a copy: changing it leaves the repository alone
  wxImage lock = skin_get_inline_image(300);
  lock.SetRGB(0, 0, 1, 1, 1);
  EXPECT_EQ(rgb(skin_get_inline_image(300)), "7,7,7");

  // the parser and the code conversion use them
  auto item = sf_parse("[i0300]Table 1");
  EXPECT_TRUE(item->subitems[0].is_img);
  auto chat = sf_parse("I had As*c_ :(");
  sf_insert_images(*chat, skin_get_smiley_codes(), skin_get_smiley_codes(), 200);
  sf_insert_images(*chat, skin_get_chat_card_codes(), skin_get_card_codes(), 100);
  ASSERT_EQ(chat->subitems.size(), 4u);
  EXPECT_EQ(chat->subitems[1].img_idx, 151);
  EXPECT_EQ(chat->subitems[1].str, "As");
  EXPECT_EQ(chat->subitems[3].img_idx, 201);
  EXPECT_EQ(sf_to_text(*chat), "I had As :(");
}

class SmileySettings : public SkinTest {};

TEST_F(SmileySettings, CountsAndNarrowStrips)
{
  const struct {
    const char* ini;
    int strip_width;
    int count;
    bool has_200;
  } cases[] = {
      {"[common]\nsmiley_cnt=-2\nsmileys=:) :(\n", 60, 0, false},
      {"[common]\nsmiley_cnt=3\nsmileys=:) :( ;) :D :P\n", 60, 3, true},  // codes beyond the count: no picture
      {"[common]\nsmiley_cnt=100\nsmileys=:)\n", 60, 100, false},          // strip too narrow: empty, no failure
      {"", 60, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    TempDir dir;
    save(solid(c.strip_width, 4, 9, 9, 9), dir.path() + "/smileys.png");
    save(strip(52, 1, 2, 0), dir.path() + "/cards_chat.png");
    dir.write("skin.ini", c.ini);
    load(dir.path());
    EXPECT_EQ(skin_get_smiley_count(), c.count);
    EXPECT_EQ(skin_get_inline_image(200).IsOk(), c.has_200);
    EXPECT_FALSE(skin_get_inline_image(203).IsOk());
    EXPECT_TRUE(skin_get_inline_image(151).IsOk());
    skin_done();
  }
}

TEST_F(SmileySettings, EmptySmallSkinFallsBackEverywhere)
{
  save(solid(6, 5, 1, 2, 3, 255), tmp.path() + "/chip_5m.png");
  wxFileName::Mkdir(tmp.path() + "/small");
  load(tmp.path());
  ASSERT_NE(skin_small_rep(), nullptr);
  for (int n = 1; n < skin_pic::count; ++n) EXPECT_FALSE(skin_small_rep()->picture(n).IsOk()) << n;
  EXPECT_EQ(rgb(skin_get_chip(true, 0)), "1,2,3");
  skin_done();
  EXPECT_EQ(skin_normal_rep(), nullptr);
  EXPECT_FALSE(skin_get_inline_image(300).IsOk());  // no repository: no picture, no crash
  skin_done();
}

}  // namespace
