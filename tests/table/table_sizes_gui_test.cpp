// Every table size with the player in each of its seats, in each of the
// five languages, at the player's turn with the raise group open: no control
// of the window lies on a seat's name plate, on the player's own hole cards
// or on the dealer button beside them, and neither the plates nor any
// seat's cards reach into the bar along the top of the table; the text of
// the player's hand beside the player's plate lies on no plate, at the
// design size and the smallest. Checked on the rectangles the window placed;
// one screenshot sheet per language holds every case for the eye.
#include "app/language.h"
#include "app/settings.h"
#include "controls/image_button.h"
#include "controls/scroll_bar.h"
#include "controls/text_ctrl.h"
#include "hands/hand_texts.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "table/seat_view.h"
#include "table/turn_buttons.h"
#include "table_bytes.h"
#include "table_window_fixture.h"

#include <string>
#include <vector>

namespace {

class Lobby : public CTableLobbyLink {
public:
  wxString login;
  bool strength = false;  // the player's option "Display hand strength"
  bool option(const wxString& name) const override { return strength && name == "opt_show_strength"; }
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

// The dark bar the table pictures draw along their top edge (the window's
// small buttons, the dealer box and the chat filters sit on it), in design
// pixels.
constexpr int kTopBarHeight = 42;

const char* const kLanguages[] = {"en", "ro", "hu", "de", "bg"};
const int kSizes[] = {2, 6, 9, 10};

struct named_rect {
  std::string name;
  wxRect r;
};

std::string describe(const wxRect& r)
{
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

class TableSizes : public TableWindowTest, public testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    TableWindowTest::SetUp();
    settings_use_file(dir.file("settings.ini"));
    add_catalog_dir(MORVASK_BINARY_DIR "/locale");
  }
  void TearDown() override
  {
    set_language("en");
    translate_hand_texts();
    settings_use_file("settings.ini");
    TableWindowTest::TearDown();
  }

  // A table of `seats` with every seat taken and in the hand, the player
  // at `hero` holding Ah Kd and the dealer button, the others' cards face
  // down; the player's turn
  // offers every action button and the raise group.
  CDlgTabl* open_turn(int seats, int hero, const std::vector<uint8_t>& hole = {12, 50},
                      const std::vector<uint8_t>& board = {})
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([](const tableEventIn&) {});
    w->set_clock([] { return int64_t(1000); });
    EXPECT_TRUE(w->Create(nullptr));
    std::vector<seat_bytes> at(static_cast<size_t>(seats));
    for (int i = 0; i < seats; ++i) {
      seat_bytes& s = at[size_t(i)];
      s.name = i == hero ? "Hero" : "Player" + std::to_string(i + 1);
      s.chips = 1000 + 10 * i;
      s.state = 2;
      s.cards = i == hero ? hole : std::vector<uint8_t>{255, 255};
    }
    lobby.login = "Hero";
    std::vector<uint8_t> snap = join_ok_bytes(seats, at);
    snap[16] = uint8_t(hero);  // the dealer button at the player's seat
    for (size_t i = 0; i < board.size(); ++i) snap[36 + i] = board[i];
    feed(w, header(MSG_JOIN_OK), std::string(snap.begin(), snap.end()));
    EXPECT_TRUE(pump_until([&] { return w->IsShown(); }));
    feed(w, header(MSG_NEXT_TO_ACT, {hero, 0, 10, 10, 10}));
    const int32_t flags = int32_t(21 | TURN_RAISE_DOUBLE | TURN_FOLD_SHOW);
    feed(w, header(MSG_YOUR_TURN, {flags, 20, 990, 10}));
    w->Refresh();
    w->Update();
    pump_events();
    return w;
  }

  // The rectangles of one case, checked against each other.
  void check(CDlgTabl* w, int seats, int hero)
  {
    CMyScene& scene = w->get_scene();
    const wxRect bar(0, 0, scene.screen().width(), scene.scale(kTopBarHeight));

    std::vector<named_rect> plates, own, cards;
    for (int i = 0; i < seats; ++i) {
      const CTablGamer& s = w->seat_view(i);
      const std::string who = "seat " + std::to_string(i + 1);
      ASSERT_NE(s.plate_sprite(), nullptr) << who;
      ASSERT_TRUE(s.plate_sprite()->is_visible()) << who;
      plates.push_back({who + "'s plate", s.plate_sprite()->rect()});
      for (int k = 0; k < 7; ++k)
        if (CSceneBitmap* c = s.card_sprite(k); c && c->is_visible())
          (i == hero ? own : cards).push_back({who + "'s card " + std::to_string(k + 1), c->rect()});
    }
    ASSERT_EQ(own.size(), 2u) << "the player's own cards";
    CSceneBitmap* dealer = w->seat_view(hero).dealer_sprite();
    ASSERT_TRUE(dealer && dealer->is_visible());
    own.push_back({"the dealer button", dealer->rect()});

    // The controls the turn shows must be there to be checked.
    ASSERT_TRUE(w->slider() && w->slider()->IsShown());
    ASSERT_TRUE(w->raise_edit() && w->raise_edit()->IsShown());
    for (int id : {int(ID_TBL_FOLD), int(ID_TBL_CHECKCALL), int(ID_TBL_BETRAISE), int(ID_TBL_FOLDSHOW),
                   int(ID_TBL_DOUBLE), int(BTN_RAISE_X2), int(BTN_RAISE_X3), int(BTN_RAISE_X5), int(BTN_RAISE_POT),
                   int(BTN_RAISE_ALLIN)})
      ASSERT_TRUE(w->button(id) && w->button(id)->IsShown()) << "button " << id;
    ASSERT_TRUE(w->slider_back_sprite() && w->slider_back_sprite()->is_visible());

    // Every shown control below the bar (the bar's own buttons lie within
    // it), and the raise group's back picture.
    std::vector<named_rect> controls;
    for (wxWindow* c : w->GetChildren()) {
      if (!c->IsShown()) continue;
      const wxRect r = c->GetRect();
      if (bar.Contains(r)) continue;
      std::string name = c->GetLabel().utf8_string();
      if (c == w->slider()) name = "the bet slider";
      else if (c == w->raise_edit()) name = "the raise edit";
      else if (name.empty()) name = "a " + wxString(c->GetClassInfo()->GetClassName()).utf8_string();
      controls.push_back({name, r});
    }
    controls.push_back({"the raise group's back", w->slider_back_sprite()->rect()});

    for (const named_rect& c : controls) {
      EXPECT_FALSE(c.r.Intersects(bar)) << c.name << " at " << describe(c.r) << " reaches into the top bar";
      for (const std::vector<named_rect>* over : {&plates, &own})
        for (const named_rect& p : *over)
          EXPECT_FALSE(c.r.Intersects(p.r))
              << c.name << " at " << describe(c.r) << " lies on " << p.name << " at " << describe(p.r);
    }
    for (const std::vector<named_rect>* list : {&plates, &own, &cards})
      for (const named_rect& p : *list)
        EXPECT_FALSE(p.r.Intersects(bar)) << p.name << " at " << describe(p.r) << " reaches into the top bar";
    // The player's cards and button lie on no other seat's plate.
    for (const named_rect& h : own) {
      for (int i = 0; i < seats; ++i) {
        if (i == hero) continue;
        EXPECT_FALSE(h.r.Intersects(plates[size_t(i)].r)) << h.name << " lies on " << plates[size_t(i)].name;
      }
    }
  }

  Lobby lobby;
};

// Puts `shot` at half size into its cell of the sheet (a row per table
// size, a column per seat of the player).
void paste(wxImage& sheet, const wxImage& shot, int row, int column)
{
  const int cw = sheet.GetWidth() / 10, ch = sheet.GetHeight() / int(std::size(kSizes));
  const wxImage small = shot.Scale(cw - 4, ch - 4, wxIMAGE_QUALITY_BOX_AVERAGE);
  sheet.Paste(small, column * cw + 2, row * ch + 2);
}

TEST_P(TableSizes, EveryControlClearOfThePlatesCardsAndTopBarAtEverySizeAndSeat)
{
  const char* lang = GetParam();
  ASSERT_TRUE(set_language(lang));
  wxImage sheet;
  for (size_t row = 0; row < std::size(kSizes); ++row) {
    const int seats = kSizes[row];
    for (int hero = 0; hero < seats; ++hero) {
      SCOPED_TRACE(std::to_string(seats) + " seats, the player in seat " + std::to_string(hero + 1));
      CDlgTabl* w = open_turn(seats, hero);
      ASSERT_NO_FATAL_FAILURE(check(w, seats, hero));
      const wxImage shot = w->get_scene().screen().image();
      if (!sheet.IsOk()) {
        sheet.Create(10 * (shot.GetWidth() / 2 + 4), int(std::size(kSizes)) * (shot.GetHeight() / 2 + 4));
        sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), 255, 255, 255);
      }
      paste(sheet, shot, int(row), hero);
      if (seats == 10 && (hero == 0 || hero == 5 || hero == 9))
        save_image_screenshot(shot, "table_sizes_10_seat" + std::to_string(hero + 1) + "_" + lang);
      w->Destroy();
      pump_events();
    }
  }
  save_image_screenshot(sheet, std::string("table_sizes_") + lang);
}

// The code of a card written "Td".
uint8_t card(const char* text)
{
  for (int c = 0; c < 52; ++c)
    if (card_to_text(c) == text) return uint8_t(c);
  ADD_FAILURE() << text;
  return 0;
}

// Drags the window's grip until the table is `width` pixels wide and waits
// for the re-layout at that scale.
void resize_to(CDlgTabl* w, int width)
{
  auto mouse = [w](wxEventType type, const wxPoint& at, bool down) {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetLeftDown(down);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  };
  const int inits = w->get_init_count();
  const wxSize c = w->GetClientSize();
  mouse(wxEVT_LEFT_DOWN, wxPoint(c.x - 5, c.y - 5), true);
  mouse(wxEVT_MOTION, wxPoint(width - 5, 10), true);
  mouse(wxEVT_LEFT_UP, wxPoint(width - 5, 10), false);
  ASSERT_TRUE(pump_until([&] { return w->get_init_count() > inits; }));
  pump_events();
}

// The text of the player's own hand, drawn beside the player's plate, lies
// on no plate but inside the window: at every table size with the player in
// each seat, at the design size and the smallest the window can be dragged
// to, in each language; the shortest text ("High card Ace", before the
// flop) and a long one ("Straight Flush Nine to King, Diamonds").
TEST_P(TableSizes, HandTextClearOfThePlatesAtEverySizeAndSeat)
{
  const char* lang = GetParam();
  ASSERT_TRUE(set_language(lang));
  translate_hand_texts();  // as the client does after a language change
  lobby.strength = true;
  const std::vector<uint8_t> ace_king = {card("Ah"), card("Kd")};
  const std::vector<uint8_t> suited = {card("Kd"), card("Qd")};
  const std::vector<uint8_t> flush_board = {card("9d"), card("Td"), card("Jd"), card("2c"), card("3s")};
  for (const int seats : kSizes) {
    for (int hero = 0; hero < seats; ++hero) {
      for (const int width : {800, 480}) {
        for (const bool long_text : {false, true}) {
          const std::string where = std::to_string(seats) + " seats, the player in seat " + std::to_string(hero + 1) +
                                    ", " + std::to_string(width) + " pixels wide" + (long_text ? ", a long text" : "");
          SCOPED_TRACE(where);
          CDlgTabl* w = long_text ? open_turn(seats, hero, suited, flush_board) : open_turn(seats, hero, ace_king);
          if (width != 800) {
            ASSERT_NO_FATAL_FAILURE(resize_to(w, width));
          }
          ASSERT_EQ(w->get_scene().screen().width(), width);
          const CSceneBitmap* text = w->strength_sprite();
          ASSERT_TRUE(text && text->is_visible());
          const wxRect r = text->rect();
          const wxRect window(0, 0, w->get_scene().screen().width(), w->get_scene().screen().height());
          EXPECT_TRUE(window.Contains(r)) << describe(r) << " leaves the window";
          for (int i = 0; i < seats; ++i) {
            const CSceneBitmap* plate = w->seat_view(i).plate_sprite();
            ASSERT_NE(plate, nullptr) << i;
            EXPECT_FALSE(r.Intersects(plate->rect()))
                << "\"" << w->strength_text().utf8_string() << "\" at " << describe(r) << " lies on seat " << i + 1
                << "'s plate at " << describe(plate->rect());
          }
          if (seats == 10 && hero == 5 && width == 800 && !long_text) {
            w->Refresh();
            w->Update();
            pump_events();
            save_image_screenshot(w->get_scene().screen().image(), std::string("table_hand_text_10_top_") + lang);
          }
          w->Destroy();
          pump_events();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TableSizes, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
