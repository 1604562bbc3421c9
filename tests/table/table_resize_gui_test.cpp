// Drag-resizing a table window by its grip, with mouse events sent to the
// window as the toolkit delivers them: the grip at the corner, the width
// held between 60 % and 150 % of the design with the height following the
// aspect, the re-layout before any record still queued, nothing redone at
// the start size, and the whole table drawn again in proportion at the new
// scale. Screenshots of the drag and of the small and large table are
// written for inspection.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <map>

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "net/events.h"
#include "net/timer_thread.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "table/seat_view.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "table_window_fixture.h"

namespace {

class FakeLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  void table_window_closed(uint64_t) override {}
};

// Notes the order in which records and re-layouts reach the window (a
// filter sees every event before any handler).
class OrderProbe : public wxEventFilter {
public:
  OrderProbe() { wxEvtHandler::AddFilter(this); }
  ~OrderProbe() override { wxEvtHandler::RemoveFilter(this); }
  std::vector<wxString> seen;

  int FilterEvent(wxEvent& event) override
  {
    if (event.GetEventType() == wxEVT_SERVER)
      seen.push_back(wxString::Format("record %d", static_cast<wxServerEvent&>(event).get_record()->w[0]));
    else if (event.GetEventType() == wxEVT_POKER && static_cast<wxPokerEvent&>(event).get_code() == POKER_EVT_LANGUAGE)
      seen.push_back("layout");
    return Event_Skip;
  }
};

// A sprite's or a control's rectangle, named for the messages.
using rects_t = std::map<std::string, wxRect>;

class TableResize : public TableWindowTest {
protected:

  // A table in mid-hand: the flop out, Bob's bet in front of him, the
  // dealer button, both hands dealt, and Alice to act (her buttons shown).
  CDlgTabl* open_mid_hand()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([](const tableEventIn&) {});
    w->set_clock([this] { return now; });
    w->set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
    EXPECT_TRUE(w->Create(nullptr));
    hand = oak_hand();
    int turns = 0;
    for (size_t i = 0; i < hand.size(); ++i)
      if (hand[i].turn && ++turns == 2) flop_turn = i;
    for (size_t i = 0; i <= flop_turn; ++i) {
      const int before = w->records_handled();
      w->enqueue(event_of(hand[i]));
      EXPECT_TRUE(pump_until([&] { return w->records_handled() > before && !w->any_anim_running(); }))
          << "record " << hand[i].h.w[0];
      if (hand[i].turn && i < flop_turn) {
        now += 600;
        w->click(hand[i].button);
      }
    }
    EXPECT_TRUE(pump_until([&] { return w->IsShown() && w->button(ID_TBL_CHECKCALL)->IsShown(); }));
    return w;
  }

  static void mouse(CDlgTabl* w, wxEventType type, const wxPoint& at, bool left_down)
  {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetLeftDown(left_down);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  // The grip pressed 5 pixels inside the corner and dragged to x.
  static wxPoint press_grip(CDlgTabl* w)
  {
    const wxSize c = w->GetClientSize();
    const wxPoint at(c.x - 5, c.y - 5);
    mouse(w, wxEVT_LEFT_DOWN, at, true);
    return at;
  }
  static void drag_to(CDlgTabl* w, int x) { mouse(w, wxEVT_MOTION, wxPoint(x, 10), true); }
  static void release_at(CDlgTabl* w, int x) { mouse(w, wxEVT_LEFT_UP, wxPoint(x, 10), false); }
  // Drags the grip so that the table becomes `width` pixels wide and waits
  // for the re-layout.
  static void resize_to(CDlgTabl* w, int width)
  {
    const int inits = w->get_init_count();
    press_grip(w);
    drag_to(w, width - 5);
    release_at(w, width - 5);
    ASSERT_TRUE(pump_until([&] { return w->get_init_count() > inits; }));
    pump_events();
  }

  static rects_t table_rects(CDlgTabl* w)
  {
    rects_t r;
    auto add = [&](const std::string& name, CSceneBitmap* s) {
      if (s) r[name] = s->rect();
    };
    for (int seat = 0; seat < 6; ++seat) {
      const CTablGamer& g = w->seat_view(seat);
      const std::string n = std::to_string(seat);
      add("plate " + n, g.plate_sprite());
      add("card 0 of " + n, g.card_sprite(0));
      add("card 1 of " + n, g.card_sprite(1));
      // Chips stand on their point, their value label under them: where
      // they stand counts (the label's text is measured anew).
      if (CSceneBitmap* f = g.front_sprite())
        r["chips in front of " + n] = wxRect(f->x() + f->width() / 2, f->y() + f->height() - f->origin_y(), 0, 0);
      add("dealer at " + n, g.dealer_sprite());
    }
    for (int i = 0; i < 3; ++i) add("board " + std::to_string(i), w->board_sprite(i));
    add("pot", w->pot_sprite());
    for (int id : {int(ID_TBL_FOLD), int(ID_TBL_CHECKCALL), int(ID_TBL_BETRAISE), int(ID_TBL_LEAVE), int(ID_TBL_LOBBY),
                   int(BTN_RAISE_POT)})
      r["button " + std::to_string(id)] = w->button(id)->GetRect();
    // The list's scroll bar keeps its width, so the list's own width does not scale.
    const wxRect list = w->chat_box()->GetRect();
    r["chat list"] = wxRect(list.x, list.y, 0, list.height);
    r["chat edit"] = w->chat_edit()->GetRect();
    return r;
  }

  // Every rectangle of the design-size table, scaled by num/den, within
  // `slack` pixels of where the resized table has it.
  static void expect_scaled(const rects_t& design, const rects_t& now, int num, int den, int slack)
  {
    for (const auto& [name, d] : design) {
      SCOPED_TRACE(name);
      auto it = now.find(name);
      ASSERT_NE(it, now.end());
      const wxRect& r = it->second;
      EXPECT_NEAR(r.x, d.x * num / den, slack);
      EXPECT_NEAR(r.y, d.y * num / den, slack);
      EXPECT_NEAR(r.width, d.width * num / den, slack);
      EXPECT_NEAR(r.height, d.height * num / den, slack);
    }
  }

  FakeLobby lobby;
  std::vector<scripted_record> hand;
  size_t flop_turn = 0;
  int64_t now = 1000;
};

TEST_F(TableResize, GripSitsUnscaledAtTheCornerAndTheDragKeepsTheAspectWithinItsRange)
{
  CDlgTabl* w = open_mid_hand();
  ASSERT_EQ(w->GetClientSize(), wxSize(800, 560));
  const CSceneBitmap* grip = w->grip_sprite();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->is_visible());
  EXPECT_EQ(grip->rect(), wxRect(800 - 16, 560 - 16, 16, 16));

  // Only the right edge strip starts a drag; a press elsewhere does not.
  mouse(w, wxEVT_LEFT_DOWN, wxPoint(400, 540), true);
  mouse(w, wxEVT_LEFT_UP, wxPoint(400, 540), false);
  EXPECT_FALSE(w->resizing());

  press_grip(w);
  ASSERT_TRUE(w->resizing());
  EXPECT_TRUE(w->HasCapture());
  ASSERT_NE(w->resize_snapshot(), nullptr);
  EXPECT_EQ(w->resize_snapshot()->GetSize(), wxSize(800, 560));
  EXPECT_FALSE(w->get_scene().auto_refresh());
  const struct {
    int x;
    wxSize client;
  } steps[] = {
      {5000, {1200, 840}},  // stops at 150 %
      {-300, {480, 336}},   // stops at 60 %
      {695, {700, 490}},    // the height follows the table's aspect
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    drag_to(w, s.x);
    EXPECT_EQ(w->GetClientSize(), s.client);
  }
  // The drag shows the stretched picture of the table.
  save_window_screenshot(w, "table_resize_drag");
  EXPECT_TRUE(w->resizing());
  release_at(w, 695);
  EXPECT_FALSE(w->resizing());
  EXPECT_FALSE(w->HasCapture());
  EXPECT_EQ(w->get_scene().scale_numerator(), 700);
  EXPECT_EQ(w->get_scene().scale_denominator(), 800);

  // The re-layout runs through the record queue and takes the new size.
  ASSERT_TRUE(pump_until([&] { return w->resize_snapshot() == nullptr; }));
  EXPECT_EQ(w->get_scene().screen().width(), 700);
  EXPECT_EQ(w->get_scene().screen().height(), 490);
  EXPECT_EQ(w->GetClientSize(), wxSize(700, 490));
  EXPECT_TRUE(w->get_scene().auto_refresh());
  ASSERT_NE(w->grip_sprite(), nullptr);
  EXPECT_EQ(w->grip_sprite()->rect(), wxRect(700 - 16, 490 - 16, 16, 16));
}

TEST_F(TableResize, ReleasedAtTheStartSizeNothingIsLaidOutAgain)
{
  CDlgTabl* w = open_mid_hand();
  const int inits = w->get_init_count();
  const CSceneBitmap* plate = w->seat_view(0).plate_sprite();
  const wxPoint at = press_grip(w);
  drag_to(w, 600);
  EXPECT_EQ(w->GetClientSize().x, 605);
  drag_to(w, at.x);
  release_at(w, at.x);
  EXPECT_FALSE(w->resizing());
  EXPECT_EQ(w->resize_snapshot(), nullptr);
  EXPECT_TRUE(w->get_scene().auto_refresh());
  EXPECT_FALSE(w->get_scene().is_scaled());
  for (int i = 0; i < 20; ++i) pump_events();
  EXPECT_EQ(w->get_init_count(), inits);
  EXPECT_EQ(w->seat_view(0).plate_sprite(), plate);  // the same sprite: nothing rebuilt
}

TEST_F(TableResize, LosingTheMouseEndsTheDragAtItsSize)
{
  CDlgTabl* w = open_mid_hand();
  press_grip(w);
  drag_to(w, 995);
  // The window no longer holds the mouse (another window took it).
  w->ReleaseMouse();
  wxMouseCaptureLostEvent lost(w->GetId());
  lost.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(w->resizing());
  EXPECT_EQ(w->get_scene().scale_numerator(), 1000);
  ASSERT_TRUE(pump_until([&] { return w->get_scene().screen().width() == 1000; }));
  EXPECT_EQ(w->GetClientSize(), wxSize(1000, 700));
}

TEST_F(TableResize, TheReLayoutRunsBeforeRecordsAlreadyQueued)
{
  CDlgTabl* w = open_mid_hand();
  OrderProbe probe;
  // Alice answers her turn; the next record (her call shown) waits in the
  // queue while the player drags the grip.
  now += 600;
  w->click(hand[flop_turn].button);
  w->queue().pause();
  const int handled = w->records_handled();
  w->enqueue(event_of(hand[flop_turn + 1]));
  press_grip(w);
  drag_to(w, 595);
  release_at(w, 595);
  // Until the re-layout runs, the stretched table shows a notice.
  save_window_screenshot(w, "table_resize_wait");
  EXPECT_NE(w->resize_snapshot(), nullptr);
  w->queue().resume();
  ASSERT_TRUE(pump_until([&] { return w->records_handled() > handled && w->resize_snapshot() == nullptr; }));
  ASSERT_EQ(probe.seen.size(), 2u);
  EXPECT_EQ(probe.seen[0], "layout");
  EXPECT_EQ(probe.seen[1], wxString::Format("record %d", hand[flop_turn + 1].h.w[0]));
  EXPECT_EQ(w->get_scene().screen().width(), 600);
}

// The whole table drawn again at about 70 % and 130 %: seats, cards, chips,
// the board, the pot, the buttons and the chat where the scaled design has
// them, and a picture of each size to look at.
TEST_F(TableResize, TheTableIsDrawnAgainInProportion)
{
  CDlgTabl* w = open_mid_hand();
  const rects_t design = table_rects(w);
  ASSERT_NE(design.count("chips in front of 1"), 0u);
  ASSERT_NE(design.count("dealer at 0"), 0u);
  ASSERT_NE(design.count("board 2"), 0u);
  const struct {
    int width;
    const char* shot;
    const char* third;  // the quick button's label: short below 75 %
  } sizes[] = {{560, "table_resized_small", "1/3"}, {1040, "table_resized_large", "1/3 p"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    resize_to(w, s.width);
    ASSERT_EQ(w->GetClientSize().x, s.width);
    ASSERT_EQ(w->get_scene().screen().width(), s.width);
    // Pictures are resampled, texts measured anew: two pixels of slack.
    expect_scaled(design, table_rects(w), s.width, 800, 2);
    // The plates keep their exact scaled place.
    for (int seat : {0, 1}) {
      const wxRect d = design.at("plate " + std::to_string(seat));
      const wxRect r = w->seat_view(seat).plate_sprite()->rect();
      EXPECT_NEAR(r.x, d.x * s.width / 800, 1);
      EXPECT_NEAR(r.y, d.y * s.width / 800, 1);
    }
    // The buttons of the turn are still shown, inside the window.
    for (int id : {ID_TBL_FOLD, ID_TBL_CHECKCALL, ID_TBL_BETRAISE}) {
      EXPECT_TRUE(w->button(id)->IsShown()) << id;
      EXPECT_LE(w->button(id)->GetRect().GetRight(), s.width) << id;
    }
    EXPECT_EQ(w->button(BTN_RAISE_X2)->GetLabel(), s.third);
    EXPECT_EQ(w->grip_sprite()->rect().GetBottomRight(), wxPoint(s.width - 1, w->GetClientSize().y - 1));
    save_window_screenshot(w, s.shot);
  }
}

}  // namespace
