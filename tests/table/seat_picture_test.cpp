// Which seats show a player's picture: the viewer's login, the picture
// option and the block list decide; the lobby is asked only for seats that
// may show one, and the picture is fitted to the frame without touching the
// lobby's copy.
#include "table/seat_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "table/table_model.h"

namespace {

class PictureLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  bool images_on = true;
  std::map<wxString, wxString> blocks;  // "<login>_image" entries, by player
  std::map<int32_t, wxImage> pictures;  // by user id
  std::vector<std::pair<int32_t, int32_t>> asked;  // user id, picture id

  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  bool option(const wxString& name) const override { return name == "opt_images" && images_on; }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    if (section != "Alice_image") return wxString();
    auto it = blocks.find(key);
    return it == blocks.end() ? wxString() : it->second;
  }
  bool player_image(int32_t user_id, int32_t picture_id, wxImage& image) override
  {
    asked.emplace_back(user_id, picture_id);
    auto it = pictures.find(user_id);
    if (it == pictures.end()) return false;
    image = it->second;
    return true;
  }
};

pokerSeatState seat_of(const wxString& name, int32_t user_id, int32_t picture_id)
{
  pokerSeatState s;
  s.name = name;
  s.user_id = user_id;
  s.picture_id = picture_id;
  return s;
}

wxImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), r, g, b);
  return image;
}

}  // namespace

TEST(SeatPicture, AllowedByLoginOptionAndBlockList)
{
  struct row {
    const char* what;
    bool logged_in;
    bool images_on;
    const char* block;  // Bob's entry in "Alice_image"
    bool allowed;
  };
  const row rows[] = {
      {"watching while logged out: the option and the list do not apply", false, false, "blocked", true},
      {"logged in, pictures switched off", true, false, "", false},
      {"logged in, pictures on, no entry", true, true, "", true},
      {"logged in, Bob blocked", true, true, "blocked", false},
      {"logged in, Bob unblocked again", true, true, "on", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    PictureLobby lobby;
    lobby.logged_in = r.logged_in;
    lobby.images_on = r.images_on;
    if (*r.block) lobby.blocks["Bob"] = r.block;
    EXPECT_EQ(seat_picture_allowed(lobby, "Bob"), r.allowed);
    // The entry is per player: Carol is never blocked by Bob's entry.
    EXPECT_EQ(seat_picture_allowed(lobby, "Carol"), !r.logged_in || r.images_on);
  }
}

TEST(SeatPicture, AsksTheLobbyOnlyForTakenSeatsThatMayShowOne)
{
  PictureLobby lobby;
  lobby.pictures[11] = solid(60, 80, 200, 30, 30);
  lobby.pictures[13] = solid(60, 80, 30, 30, 200);
  lobby.blocks["Dave"] = "blocked";
  wxImage got = solid(2, 2, 0, 0, 0);

  EXPECT_TRUE(seat_picture(lobby, seat_of("Bob", 11, 4), got));
  ASSERT_TRUE(got.IsOk());
  EXPECT_EQ(got.GetSize(), wxSize(60, 80));
  ASSERT_EQ(lobby.asked.size(), 1u);
  EXPECT_EQ(lobby.asked[0], std::make_pair(11, 4));

  // No picture at the lobby yet: asked (so it fetches one), nothing shown.
  EXPECT_FALSE(seat_picture(lobby, seat_of("Carol", 12, 1), got));
  EXPECT_FALSE(got.IsOk());
  EXPECT_EQ(lobby.asked.size(), 2u);

  // Blocked, a free seat, pictures off: the lobby is not even asked.
  EXPECT_FALSE(seat_picture(lobby, seat_of("Dave", 13, 2), got));
  EXPECT_FALSE(seat_picture(lobby, seat_of("", -1, -1), got));
  lobby.images_on = false;
  EXPECT_FALSE(seat_picture(lobby, seat_of("Bob", 11, 4), got));
  EXPECT_FALSE(got.IsOk());
  EXPECT_EQ(lobby.asked.size(), 2u);
}

TEST(SeatPicture, FittedToTheFrameAsACopy)
{
  wxImage lobby_copy = solid(60, 80, 200, 30, 30);
  lobby_copy.InitAlpha();
  const wxImage fitted = fit_seat_picture(lobby_copy, wxSize(42, 42));
  ASSERT_TRUE(fitted.IsOk());
  EXPECT_EQ(fitted.GetSize(), wxSize(42, 42));
  EXPECT_FALSE(fitted.HasAlpha());  // the frame's mask shapes it
  EXPECT_EQ(fitted.GetRed(21, 21), 200);

  // Already at the frame's size: still a copy, so the seat may change it.
  const wxImage same = solid(42, 42, 10, 20, 30);
  wxImage copy = fit_seat_picture(same, wxSize(42, 42));
  copy.SetRGB(0, 0, 255, 255, 255);
  EXPECT_EQ(same.GetRed(0, 0), 10);

  EXPECT_FALSE(fit_seat_picture(wxImage(), wxSize(42, 42)).IsOk());
  EXPECT_FALSE(fit_seat_picture(same, wxSize(0, 42)).IsOk());
}
