// The table's information sprites as the snapshot leaves them: the
// countdown before the first hand with its timer, the rake and the
// paused and maintenance banners, on ring and tournament tables.
#include "table/table_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/events.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "table/table_info.h"
#include "table_window_fixture.h"

namespace {

class InfoLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

void put_i32(std::vector<uint8_t>& b, size_t off, int32_t v)
{
  for (size_t i = 0; i < 4; ++i) b[off + i] = uint8_t(uint32_t(v) >> (8 * i));
}

class TableInfo : public TableWindowTest {
protected:
  CDlgTabl* open(uint64_t id)
  {
    auto* w = new CDlgTabl(id, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  // A snapshot of "Oak" with the seconds to the first hand, the rake and
  // table flags besides the blinds.
  void snapshot(CDlgTabl* w, int32_t start_seconds, int32_t rake = 0, uint8_t flags = 0)
  {
    seat_bytes alice;
    alice.name = "Alice";
    alice.chips = 1000;
    const bool tourney = is_tournament_table(w->get_id());
    std::vector<uint8_t> snap = join_ok_bytes(6, {alice}, tourney);
    put_i32(snap, 0, rake + 100);  // the pot holds the rake
    put_i32(snap, 4, rake);
    put_i32(snap, 229, start_seconds);
    snap[225] = uint8_t(0x40 | flags);
    tableEventOut h = header(1021);
    h.set_id(w->get_id());
    feed(w, h, std::string(snap.begin(), snap.end()));
  }

  InfoLobby lobby;
};

TEST_F(TableInfo, CountdownRakeAndBannersFollowTheSnapshot)
{
  constexpr uint64_t kRing = 5 << 10, kTourney = (5 << 10) | 3;
  const struct {
    const char* name;
    uint64_t id;
    int32_t seconds;
    int32_t rake;
    uint8_t flags;
    std::optional<std::string> countdown;  // its English text; none: no banner, timer 14 stopped
    bool rake_shown;
    bool banner_shown;  // the paused or maintenance banner
  } cases[] = {
      {"61 s: minutes rounded up", kRing, 61, 0, 0, "Starting in [w00252] minutes", false, false},
      {"60 s", kRing, 60, 0, 0, "Starting in one minute", false, false},
      {"59 s", kRing, 59, 0, 0, "Starting in [w002559] seconds", false, false},
      {"1 s", kRing, 1, 0, 0, "Starting...", false, false},
      {"0 s", kRing, 0, 0, 0, std::nullopt, false, false},
      {"below 0", kRing, -5, 0, 0, std::nullopt, false, false},
      {"a rake", kRing, 0, 15, 0, std::nullopt, true, false},
      {"maintenance at a ring table", kRing, 0, 0, TABLE_MAINTENANCE, std::nullopt, false, true},
      {"maintenance at a tournament table", kTourney, 0, 0, TABLE_MAINTENANCE, std::nullopt, false, false},
      {"paused tournament table", kTourney, 0, 0, TABLE_PAUSED, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<wxString> text = start_countdown_text(c.seconds);
    EXPECT_EQ(text.has_value(), c.countdown.has_value());
    if (text && c.countdown) {
      EXPECT_EQ(text->utf8_string(), *c.countdown);
    }

    CDlgTabl* w = open(c.id);
    // A countdown runs already: the snapshot's own values replace it.
    snapshot(w, 30);
    ASSERT_NE(w->start_timer(), nullptr);
    ASSERT_TRUE(w->start_timer()->IsRunning());
    snapshot(w, c.seconds, c.rake, c.flags);
    EXPECT_EQ(w->countdown_sprite() != nullptr, c.countdown.has_value());
    EXPECT_EQ(w->start_timer()->IsRunning(), c.countdown.has_value());
    EXPECT_EQ(w->rake_sprite() != nullptr, c.rake_shown);
    EXPECT_EQ(w->table_banner_sprite() != nullptr, c.banner_shown);
    EXPECT_EQ((w->model().table().flags & c.flags) != 0, c.flags != 0);
    w->Destroy();
    pump_events();
  }
}

// The countdown ticks once a second on timer 14; at 0 its banner goes and
// the timer stops.
TEST_F(TableInfo, CountdownRunsOutAndStopsItsTimer)
{
  CDlgTabl* w = open(5 << 10);
  snapshot(w, 2);
  ASSERT_NE(w->countdown_sprite(), nullptr);
  ASSERT_TRUE(w->start_timer()->IsRunning());
  EXPECT_TRUE(pump_until([&] { return !w->start_timer()->IsRunning(); }, 10000));
  EXPECT_EQ(w->countdown_sprite(), nullptr);
}

// The lobby's maintenance notice reaches an open ring table's banner and
// leaves a tournament table's window without one.
TEST_F(TableInfo, MaintenanceNoticeShowsItsBannerAtRingTablesOnly)
{
  CDlgTabl* ring = open(5 << 10);
  snapshot(ring, 0);
  CDlgTabl* tourney = open((5 << 10) | 3);
  snapshot(tourney, 0);
  ring->set_maintenance(true);
  tourney->set_maintenance(true);
  EXPECT_NE(ring->table_banner_sprite(), nullptr);
  EXPECT_EQ(tourney->table_banner_sprite(), nullptr);
  EXPECT_TRUE(tourney->model().table().flags & TABLE_MAINTENANCE);
  ring->set_maintenance(false);
  EXPECT_EQ(ring->table_banner_sprite(), nullptr);
}

}  // namespace
