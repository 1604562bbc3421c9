// Players' pictures on the seats of a real table window: a picture the
// lobby holds shows on its seat's plate, fitted to and shaped by the skin's
// state mask, with the name moved beside it; a seat without one and a
// blocked player keep the plain plate; a picture arriving later appears on
// the seats of that player only. Screenshot table_seat_pictures.png.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <cmath>
#include <map>

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "net/events.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "table/seat_view.h"
#include "table_bytes.h"
#include "ui/modal_stack.h"
#include "ui/skin_images.h"
#include "ui/skin_rep.h"
#include "table_window_fixture.h"

namespace {

class PictureLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  bool option(const wxString& name) const override { return name == "opt_images"; }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    auto it = settings.find({section, key});
    return it == settings.end() ? wxString() : it->second;
  }
  bool set_settings_value(const wxString& section, const wxString& key, const wxString& value) override
  {
    settings[{section, key}] = value;
    return true;
  }
  bool player_image(int32_t user_id, int32_t, wxImage& image) override
  {
    ++asked[user_id];
    auto it = pictures.find(user_id);
    if (it == pictures.end()) return false;
    image = it->second;
    return true;
  }

  std::map<std::pair<wxString, wxString>, wxString> settings;
  std::map<int32_t, wxImage> pictures;  // by user id
  std::map<int32_t, int> asked;         // player_image calls by user id
};

// A face on a coloured ground, larger than the seat's frame (it is scaled).
wxImage face(unsigned char r, unsigned char g, unsigned char b)
{
  const int n = 84;
  wxImage img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = x - n / 2.0, dy = y - n / 2.0;
      const bool head = dx * dx / (30.0 * 30.0) + dy * dy / (36.0 * 36.0) < 1;
      const bool eye = std::hypot(std::abs(dx) - 12, dy + 8) < 5;
      const bool mouth = dy > 12 && dy < 17 && std::abs(dx) < 14 - (dy - 12);
      if (eye || mouth)
        img.SetRGB(x, y, 40, 30, 30);
      else if (head)
        img.SetRGB(x, y, 240, 200, 160);
      else
        img.SetRGB(x, y, r, g, b);
    }
  return img;
}

class TablePictures : public TableWindowTest {
protected:
  // Oak, six seats, pre-flop: Alice (the player, a picture) at 0, Bob (a
  // picture) at 1, Carol (none yet) at 2, Dave (a picture, blocked) at 3,
  // Eve (a picture, sitting out) at 4; seat 5 free and reserved.
  CDlgTabl* open()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([](const tableEventIn&) {});
    EXPECT_TRUE(w->Create(nullptr));
    auto player = [](const char* name, int32_t user, int32_t chips, std::vector<uint8_t> cards, int32_t state) {
      seat_bytes s;
      s.name = name;
      s.user_id = user;
      s.picture_id = 3;
      s.chips = chips;
      s.cards = std::move(cards);
      s.state = state;
      return s;
    };
    seat_bytes bob = player("Bob", 11, 990, {255, 255}, SEAT_IN_HAND);
    bob.in_front = 10;
    const std::vector<seat_bytes> seats = {
        player("Alice", 10, 995, {48, 45}, SEAT_IN_HAND), bob, player("Carol", 12, 1500, {255, 255}, SEAT_IN_HAND),
        player("Dave", 13, 700, {255, 255}, SEAT_IN_HAND), player("Eve", 14, 420, {}, SEAT_SITTING_OUT),
        player("", -1, 0, {}, SEAT_RESERVED)};
    std::vector<uint8_t> snap = join_ok_bytes(6, seats);
    snap[8] = STAGE_PREFLOP;
    w->enqueue(wxServerEvent(header(1021), reinterpret_cast<const char*>(snap.data()), int(snap.size())));
    EXPECT_TRUE(pump_until([&] { return w->IsShown() && w->records_handled() == 1; }));
    return w;
  }
  // The composed screen's colour at a design point.
  static wxColour at(CDlgTabl* w, int x, int y)
  {
    const wxImage& s = w->get_scene().screen().image();
    return wxColour(s.GetRed(x, y), s.GetGreen(x, y), s.GetBlue(x, y));
  }

  PictureLobby lobby;
};

}  // namespace

TEST_F(TablePictures, PicturesOnTheSeatsThatMayShowThem)
{
  lobby.pictures[10] = face(60, 120, 200);
  lobby.pictures[11] = face(200, 40, 40);
  lobby.pictures[13] = face(40, 160, 60);
  lobby.pictures[14] = face(160, 60, 160);
  lobby.settings[{"Alice_image", "Dave"}] = "blocked";
  CDlgTabl* w = open();
  ASSERT_TRUE(w->IsShown());
  w->Refresh();
  w->Update();
  pump_events();

  const wxImage& frame = skin_get_statemask(false);
  const wxPoint offset = w->skin_pos("table", "pos_player_image", wxPoint(-1, -1));
  const wxRect plate(w->seat_view(1).plate_sprite()->rect());

  // Bob: the picture at seat + offset, at the frame's size, on the plate,
  // shaped by the shared state mask; the name beside it.
  const CTablGamer& bob = w->seat_view(1);
  CSceneBitmap* pic = bob.picture_sprite();
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->is_visible());
  EXPECT_EQ(pic->rect(), wxRect(bob.seat_position() + offset, frame.GetSize()));
  EXPECT_TRUE(plate.Contains(pic->rect())) << "the skin puts the picture on the plate";
  EXPECT_TRUE(pic->mask_shared());
  EXPECT_GT(pic->layer(), bob.plate_sprite()->layer());
  EXPECT_GE(bob.name_sprite()->x(), pic->x() + pic->width());
  EXPECT_EQ(bob.chips_text_sprite()->x(), bob.name_sprite()->x());
  EXPECT_LE(bob.name_sprite()->x() + bob.name_sprite()->width(), plate.GetRight() + 1);
  // On the screen: the face's ground inside the frame, the plate's rim where
  // the mask's rounded corner leaves the picture out.
  const wxColour ground = at(w, pic->x() + 2, pic->y() + pic->height() / 2);
  EXPECT_GT(ground.Red(), 150);
  EXPECT_LT(ground.Green(), 90);
  const wxColour corner = at(w, pic->x(), pic->y());
  EXPECT_LT(corner.Red(), 150) << "the frame's corner is masked out";

  // Alice's own seat shows hers too; Eve's is dimmed with her seat.
  ASSERT_NE(w->seat_view(0).picture_sprite(), nullptr);
  ASSERT_NE(w->seat_view(4).picture_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(4).picture_sprite()->transparency(), 160);
  EXPECT_EQ(w->seat_view(4).plate_sprite()->transparency(), 160);

  // Carol has none yet, Dave is blocked (the lobby is not asked for his):
  // both show the taken seat's silhouette where the picture goes, the name
  // at its usual place.
  const wxRect tag = w->skin_rect("table", "nametag1_rect", wxRect());
  for (int seat : {2, 3}) {
    SCOPED_TRACE(seat);
    const CTablGamer& v = w->seat_view(seat);
    EXPECT_EQ(v.picture_sprite(), nullptr);
    ASSERT_NE(v.seat_image_sprite(), nullptr);
    EXPECT_EQ(v.seat_image_sprite()->rect(), wxRect(v.seat_position() + offset, skin_get_state(false, 1).GetSize()));
    EXPECT_EQ(v.name_sprite()->x(), v.seat_position().x + tag.x);
  }
  EXPECT_GT(lobby.asked[12], 0);
  EXPECT_EQ(lobby.asked.count(13), 0u);
  EXPECT_EQ(w->seat_view(5).picture_sprite(), nullptr);

  // The reserved plate of the free seat keeps its own outline (the state
  // mask frames pictures, not plates).
  CSceneBitmap* reserved = w->seat_view(5).state_sprite();
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(reserved->rect().GetSize(), skin_get_state(false, 15).GetSize());
  const wxImage& outline = reserved->mask().image();
  EXPECT_EQ(outline.GetRed(0, 0), 255) << "a rounded corner is transparent";
  EXPECT_EQ(outline.GetRed(outline.GetWidth() / 2, outline.GetHeight() / 2), 0);

  save_image_screenshot(w->get_scene().screen().image(), "table_seat_pictures");
  save_window_screenshot(w, "table_seat_pictures_window");
}

TEST_F(TablePictures, ArrivingPictureRedrawsOnlyThatPlayersSeats)
{
  lobby.pictures[11] = face(200, 40, 40);
  lobby.pictures[13] = face(40, 160, 60);
  lobby.settings[{"Alice_image", "Dave"}] = "blocked";
  CDlgTabl* w = open();
  ASSERT_EQ(w->seat_view(2).picture_sprite(), nullptr);

  // Carol's picture reaches the lobby: her seat alone is drawn again.
  lobby.pictures[12] = face(230, 180, 30);
  const std::map<int32_t, int> before = lobby.asked;
  w->picture_loaded(12);
  ASSERT_NE(w->seat_view(2).picture_sprite(), nullptr);
  EXPECT_TRUE(w->seat_view(2).picture_sprite()->is_visible());
  EXPECT_EQ(lobby.asked[12], before.at(12) + 1);
  EXPECT_EQ(lobby.asked[11], before.at(11));
  EXPECT_EQ(lobby.asked[10], before.at(10));

  // A picture of nobody at the table, and one of a blocked player, draw nothing.
  w->picture_loaded(99);
  w->picture_loaded(13);
  EXPECT_EQ(lobby.asked.count(13), 0u);
  EXPECT_EQ(w->seat_view(3).picture_sprite(), nullptr);
  EXPECT_EQ(lobby.asked[11], before.at(11));

  // Unblocked: his picture shows once it arrives.
  lobby.settings[{"Alice_image", "Dave"}] = "on";
  w->picture_loaded(13);
  EXPECT_NE(w->seat_view(3).picture_sprite(), nullptr);

  // The seat menu's picture item hides Bob's picture at once, and brings it back.
  w->set_menu_chooser([](const std::vector<seat_menu_item_t>&, const wxPoint&) { return ID_SEATMENU_BLOCK_PICTURE; });
  w->open_seat_menu(1, wxPoint(0, 0));
  EXPECT_EQ(lobby.settings[std::make_pair(wxString("Alice_image"), wxString("Bob"))], "blocked");
  EXPECT_EQ(w->seat_view(1).picture_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(1).name_sprite()->x(),
            w->seat_view(1).seat_position().x + w->skin_rect("table", "nametag1_rect", wxRect()).x);
  w->open_seat_menu(1, wxPoint(0, 0));
  EXPECT_NE(w->seat_view(1).picture_sprite(), nullptr);
}
