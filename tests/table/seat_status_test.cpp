// What the table model tells the seat view besides the seat record: each
// action plate as a new one (the same plate twice shows twice), and the
// timed status lines of an uncalled bet, a return and a reconnection, which
// the end of their display takes away again.
#include <gtest/gtest.h>

#include "net/msg_ids.h"
#include "support/temp_dir.h"
#include "table/table_model.h"
#include "table_bytes.h"

namespace {

class Lobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
};

class SeatStatus : public testing::Test {
protected:
  void SetUp() override
  {
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = 800;
    const std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
    feed(header(MSG_JOIN_OK), std::string(snap.begin(), snap.end()));
    feed(header(MSG_NEW_HAND, {101, 100, 0, 0b11}));
  }
  table_effects_t feed(const tableEventOut& h, const std::string& payload = {})
  {
    return m.handle(h, payload.empty() ? nullptr : payload.data(), payload.size());
  }

  TempDir dir;
  Lobby lobby;
  CTableModel m{5 << 10, lobby, wxString::FromUTF8(dir.file("HandHistory").c_str())};
};

}  // namespace

TEST_F(SeatStatus, EveryActionIsANewPlate)
{
  const int start = m.seat(1).plate_serial;
  feed(header(MSG_USER_POSTED_SB, {1, 5}));
  EXPECT_EQ(m.seat(1).plate, 3);
  EXPECT_EQ(m.seat(1).plate_serial, start + 1);
  feed(header(MSG_USER_CALLED, {1, 5}));
  feed(header(MSG_USER_CALLED, {1, 10}));
  EXPECT_EQ(m.seat(1).plate, 9);
  EXPECT_EQ(m.seat(1).plate_serial, start + 3) << "a second call shows its plate again";
  // The plates of the new hand's snapshot state are not new actions.
  const int before = m.seat(1).plate_serial;
  feed(header(MSG_NEW_HAND, {102, 101, 1, 0b11}));
  EXPECT_EQ(m.seat(1).plate_serial, before);
}

TEST_F(SeatStatus, TimedLinesEndWithTheirDisplay)
{
  feed(header(MSG_USER_BET, {1, 40}));
  feed(header(MSG_UNCALLED_BET, {1, 40}));
  EXPECT_EQ(m.seat(1).timed_status, "-> 40 <-");
  EXPECT_EQ(m.seat(1).timed_seconds, kTimedStatusSeconds);
  EXPECT_EQ(m.seat(1).state.chips, 800);
  // The display ended (event value: seat + 100).
  m.show_done(101);
  EXPECT_TRUE(m.seat(1).timed_status.empty());
  // An uncalled bet of 0 still shows its arrows.
  feed(header(MSG_UNCALLED_BET, {0, 0}));
  EXPECT_EQ(m.seat(0).timed_status, "-> 0 <-");

  feed(header(MSG_USER_SIT_OUT, {1, 0}));
  EXPECT_TRUE(m.seat(1).timed_status.empty());
  feed(header(MSG_USER_RETURNED, {1}));
  EXPECT_EQ(m.seat(1).timed_status, "Back");
  feed(header(MSG_USER_DISCONNECTED, {1}));
  feed(header(MSG_USER_RECONNECTED, {1}));
  EXPECT_EQ(m.seat(1).timed_status, "Reconnected");
  // Values that name no seat change nothing.
  for (int value : {0, 99, 110, 200, 205}) EXPECT_TRUE(m.show_done(value).empty()) << value;
  EXPECT_EQ(m.seat(1).timed_status, "Reconnected");
  // A running time bank's line stays when a timed line ends.
  feed(header(MSG_TIME_BANK, {1, 1, 30}));
  ASSERT_FALSE(m.seat(1).status.empty());
  m.show_done(101);
  EXPECT_TRUE(m.seat(1).timed_status.empty());
  EXPECT_FALSE(m.seat(1).status.empty());
}
