// The default skin's table layouts (skin/ini/table.ini): in every layout
// the pots lie clear of every seat's chips in front, of the board and of
// the name plates, and every key the seat view reads is there.
#include <gtest/gtest.h>
#include <wx/gdicmn.h>

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "table/table_animation.h"

namespace {

// What the layout must leave room for, in design pixels: chips in front of
// up to three stacks of five chips (28 x 23 each, 5 px apart) and a pot of
// up to three columns of four, each with its value badge (20 px) under it.
constexpr int kChipW = 28, kChipH = 23, kChipStep = 5, kLabelH = 20;
constexpr int kFrontW = 3 * kChipW, kFrontH = kChipH + 4 * kChipStep;
constexpr int kPotW = 3 * (kChipW + 2), kPotH = kChipH + 3 * kChipStep;
constexpr int kPlateW = 120, kPlateH = 52, kCardW = 60, kCardH = 84;

class SkinLayout : public testing::Test {
protected:
  void SetUp() override
  {
    ini_cache_clear();
    skin_set_dir(MORVASK_SOURCE_DIR "/skin/ini");
  }
  void TearDown() override { ini_cache_clear(); }

  static bool has(const wxString& section, const wxString& key)
  {
    return !ini_get_string(section, key, "table.ini").empty();
  }
  static wxPoint pos(const wxString& section, const wxString& key)
  {
    return ini_get_pair(section, key, "table.ini", wxPoint(-10000, -10000));
  }
  // As the window places pot `index` of `count`: its own key in the
  // layout's section, then in [table], else a row around pos_pot.
  static wxPoint pot_place(const wxString& section, int count, int index)
  {
    const wxString key = wxString::Format("pos_pot%d_%d", count, index + 1);
    if (has(section, key)) return pos(section, key);
    if (has("table", key)) return pos("table", key);
    const wxPoint pot = has(section, "pos_pot") ? pos(section, "pos_pot") : wxPoint(400, 318);
    return pot_fallback_position(pot, count, index);
  }
  // Bottom-centre anchored piles with their label under the anchor.
  static wxRect pile(const wxPoint& at, int w, int h) { return wxRect(at.x - w / 2, at.y - h, w, h + kLabelH); }
};

}  // namespace

TEST_F(SkinLayout, PotsLieClearOfEverySeatsChipsTheBoardAndThePlates)
{
  for (int seats = 2; seats <= 10; ++seats) {
    const wxString section = wxString::Format("table%d", seats);
    SCOPED_TRACE(section.ToStdString());
    std::vector<wxRect> chips, plates;
    for (int i = 1; i <= seats; ++i) {
      const wxString n = wxString::Format("%d", i);
      ASSERT_TRUE(has(section, "pos_player_chips" + n)) << i;
      ASSERT_TRUE(has(section, "pos_player_seat" + n)) << i;
      chips.push_back(pile(pos(section, "pos_player_chips" + n), kFrontW, kFrontH));
      plates.push_back(wxRect(pos(section, "pos_player_seat" + n), wxSize(kPlateW, kPlateH)));
    }
    std::vector<wxRect> board;
    for (int i = 1; i <= 5; ++i)
      board.push_back(wxRect(pos(section, wxString::Format("pos_community_card%d", i)), wxSize(kCardW, kCardH)));
    // The main pot, and a main pot beside one side pot.
    for (int count = 1; count <= 2; ++count)
      for (int index = 0; index < count; ++index) {
        const wxRect pot = pile(pot_place(section, count, index), kPotW, kPotH);
        for (size_t s = 0; s < chips.size(); ++s) {
          EXPECT_FALSE(pot.Intersects(chips[s])) << "pot " << index + 1 << " of " << count << " on the chips of seat "
                                                 << s + 1;
          EXPECT_FALSE(pot.Intersects(plates[s])) << "pot " << index + 1 << " of " << count << " on seat " << s + 1;
        }
        for (size_t c = 0; c < board.size(); ++c)
          EXPECT_FALSE(pot.Intersects(board[c])) << "pot " << index + 1 << " of " << count << " on board card "
                                                 << c + 1;
      }
    // The player's own hole cards (seat 1, at the bottom) lie below the
    // pots, their badges and the total, a few pixels apart.
    std::vector<wxRect> hole;
    for (const char* key : {"pos_holdem_card1", "pos_holdem_card2"})
      hole.push_back(wxRect(pos(section, "pos_player_seat1") + pos("table", key), wxSize(kCardW, kCardH)));
    for (int count = 1; count <= 2; ++count)
      for (int index = 0; index < count; ++index)
        for (const wxRect& card : hole)
          EXPECT_FALSE(pile(pot_place(section, count, index), kPotW, kPotH).Inflate(4).Intersects(card))
              << "pot " << index + 1 << " of " << count << " on the player's hole cards";
    // The total pot's line (one line of about 100 pixels) lies clear of
    // the chips, the pots, the board and the player's hole cards.
    const wxPoint total_at = pos(section, "pos_totalpot");
    const wxRect total(total_at.x - 50, total_at.y - 16, 100, 16);
    for (size_t s = 0; s < chips.size(); ++s) EXPECT_FALSE(total.Intersects(chips[s])) << "total on seat " << s + 1;
    for (size_t c = 0; c < board.size(); ++c) EXPECT_FALSE(total.Intersects(board[c])) << "total on card " << c + 1;
    EXPECT_FALSE(total.Intersects(pile(pot_place(section, 1, 0), kPotW, kPotH)));
    for (const wxRect& card : hole) EXPECT_FALSE(total.Intersects(card)) << "total on the player's hole cards";
    // A seat's chips never lie on its own name plate.
    for (size_t s = 0; s < chips.size(); ++s) EXPECT_FALSE(chips[s].Intersects(plates[s])) << "seat " << s + 1;
  }
}

TEST_F(SkinLayout, EveryKeyTheSeatViewReadsIsThere)
{
  for (const char* game : {"holdem", "omaha", "stud"})
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(has("table", wxString::Format("pos_%s_card%d", game, k))) << game << k;
  for (const char* key : {"nametag_face", "nametag1_col", "nametag2_col", "nametag1_rect", "nametag2_rect",
                          "nametag1_fontsize", "nametag2_fontsize", "nametag1_style", "nametag2_style",
                          "pos_player_image", "pos_player_note", "rect_slider_back", "rect_slider_scroll"})
    EXPECT_TRUE(has("table", key)) << key;
  // The two lines lie on the name plate.
  for (const char* key : {"nametag1_rect", "nametag2_rect"}) {
    const wxRect r = ini_get_rect("table", key, "table.ini");
    EXPECT_TRUE(wxRect(0, 0, kPlateW, kPlateH).Contains(r)) << key;
  }
  // The raise controls lie on their back picture.
  const wxRect back = ini_get_rect("table", "rect_slider_back", "table.ini");
  for (const char* key : {"rect_slider_scroll", "rect_slider_raise2", "rect_slider_raise3", "rect_slider_raise5",
                          "rect_slider_pot", "rect_slider_allin"}) {
    const wxRect r = ini_get_rect("table", key, "table.ini");
    EXPECT_TRUE(wxRect(wxPoint(0, 0), back.GetSize()).Contains(r)) << key;
  }
}

// Every table size with the player in each seat (a seat is drawn at its
// own place unless the player chose another): the controls under the
// table (the raise group, the action buttons, the time bank, the boxes and
// the chat) lie on no name plate and on none of the player's own cards,
// and no plate and no card reaches into the bar the table pictures draw
// along their top (42 pixels, the window's small buttons on it).
TEST_F(SkinLayout, TableSizesKeepControlsClearOfThePlatesAndCardsClearOfTheTopBar)
{
  const wxRect bar(0, 0, 800, 42);
  std::vector<std::pair<std::string, wxRect>> controls;
  for (const char* key : {"rect_slider_back", "rect_slider_edit", "rect_btn_timebank", "rect_btn_fold",
                          "rect_btn_checkcall", "rect_btn_betraise", "rect_btn_foldshow", "rect_btn_dbetraise",
                          "rect_chk_checkcall", "rect_chk_checkcalln", "rect_chk_betraise", "rect_chk_betraisen",
                          "rect_chk_checkfold", "rect_chk_foldany", "rect_chk_sitoutnext", "rect_chk_autopost",
                          "rect_listbox_chat", "rect_edit_chat"}) {
    ASSERT_TRUE(has("table", key)) << key;
    controls.emplace_back(key, ini_get_rect("table", key, "table.ini"));
    EXPECT_FALSE(controls.back().second.Intersects(bar)) << key;
  }
  // The player's own cards of each game, from the seat's corner.
  std::vector<std::pair<std::string, wxRect>> own;
  for (const char* key : {"pos_holdem_card1", "pos_holdem_card2", "pos_omaha_card1", "pos_omaha_card2",
                          "pos_omaha_card3", "pos_omaha_card4", "pos_stud_card1", "pos_stud_card2", "pos_stud_card3",
                          "pos_stud_card4", "pos_stud_card5", "pos_stud_card6", "pos_stud_card7"})
    own.emplace_back(key, wxRect(pos("table", key), wxSize(kCardW, kCardH)));
  // Others' hidden cards: a pile of small backs (30 x 42, three pixels
  // apart for each of up to four cards).
  const wxSize pile(30 + 9, 42 + 9);
  for (int seats = 2; seats <= 10; ++seats) {
    const wxString section = wxString::Format("table%d", seats);
    for (int i = 1; i <= seats; ++i) {
      const wxString n = wxString::Format("%d", i);
      SCOPED_TRACE((section + " seat " + n).ToStdString());
      const wxPoint seat = pos(section, "pos_player_seat" + n);
      const wxRect plate(seat, wxSize(kPlateW, kPlateH));
      EXPECT_FALSE(plate.Intersects(bar)) << "the plate in the top bar";
      EXPECT_FALSE(wxRect(pos(section, "pos_player_cards" + n), pile).Intersects(bar)) << "hidden cards in the bar";
      for (const auto& [key, c] : controls) EXPECT_FALSE(plate.Intersects(c)) << key << " on the plate";
      for (const auto& [card, at] : own) {
        const wxRect r(seat + at.GetTopLeft(), at.GetSize());
        EXPECT_FALSE(r.Intersects(bar)) << card << " in the top bar";
        for (const auto& [key, c] : controls) EXPECT_FALSE(r.Intersects(c)) << key << " on " << card;
      }
    }
  }
}
