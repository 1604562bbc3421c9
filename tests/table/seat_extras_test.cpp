// Around the own seat without a window: when folding asks first, the seat
// tool tip's text, and the own seat's last hand kept for the hover.
#include <gtest/gtest.h>

#include "scripted_hand.h"
#include "support/temp_dir.h"
#include "table/seat_tooltip.h"
#include "table/table_model.h"
#include "table/turn_buttons.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

TEST(FoldQuestion, AskedOnlyWhenAFoldWouldThrowAwayAFreeCheck)
{
  const struct {
    uint32_t flags;
    int button;
    bool asks;
  } cases[] = {
      {TURN_FOLD | TURN_CHECK | TURN_BET, 205, true},
      {TURN_FOLD_SHOW | TURN_FOLD | TURN_CHECK, 208, true},
      {TURN_FOLD | TURN_CALL | TURN_RAISE, 205, false},  // checking is not free
      {TURN_FOLD_SHOW | TURN_CALL, 208, false},
      {TURN_FOLD | TURN_CHECK, 206, false},  // the check itself
      {TURN_FOLD | TURN_CHECK, 207, false},
      {TURN_CHECK, 205, false},  // no fold offered: the click sends nothing anyway
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " button " << std::dec << c.button);
    EXPECT_EQ(fold_needs_question(c.button, make_action_buttons(c.flags, {}, {})), c.asks);
  }
}

TEST(SeatTooltip, PlainTextWithTheNoteWhenThereIsOne)
{
  const struct {
    const char* name;
    const char* city;
    const char* note;
    const char* text;
  } cases[] = {
      {"Bob", "Szeged", "", "Player: Bob\nCity: Szeged\nMoney: 1,000"},
      {"Bob", "", "calls too much", "Player: Bob\nCity: \nMoney: 1,000\nPlayer note: calls too much"},
      // The tool tip draws plain text: mark-up and format characters players
      // type stay exactly as typed.
      {"[b]Bo\\b%s", "[link=x]Oak[/link]", "50% [i]bluff", "Player: [b]Bo\\b%s\nCity: [link=x]Oak[/link]\nMoney: 1,000\nPlayer note: 50% [i]bluff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8(seat_tooltip_text(wxString::FromUTF8(c.name), wxString::FromUTF8(c.city), "1,000",
                                     wxString::FromUTF8(c.note))),
              c.text);
  }
}

class LastCardsLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

class LastOwnCards : public testing::Test {
protected:
  void feed(const tableEventOut& h, const std::string& payload = {})
  {
    m.handle(h, payload.empty() ? nullptr : payload.data(), payload.size());
  }
  // A new hand; `mask` the seats dealt in.
  void new_hand(int32_t number, int32_t mask) { feed(header(1030, {number, number - 1, 1, mask})); }
  std::vector<uint8_t> over_alice() const { return m.hover_cards(100); }

  TempDir dir;
  LastCardsLobby lobby;
  CTableModel m{5 << 10, lobby, wxString::FromUTF8(dir.file("HandHistory").c_str())};
};

const std::vector<uint8_t> kAhKd{50, 45};

TEST_F(LastOwnCards, KeptFromTheHandStartUntilTheOwnSeatPlaysAgain)
{
  const std::vector<scripted_record> hand = oak_hand();
  for (size_t i = 0; i + 1 < hand.size(); ++i) {
    feed(hand[i].h, hand[i].payload);
    // In the hand (or before any hand) the hover shows nothing.
    ASSERT_TRUE(over_alice().empty()) << "record " << i;
  }
  feed(hand.back().h);  // the hand ends and the table is cleared: her hand shows
  EXPECT_TRUE(m.seat(0).state.cards.empty());
  EXPECT_EQ(over_alice(), kAhKd);

  new_hand(102, 0b10);  // Alice sits this one out: her last hand shows
  EXPECT_TRUE(m.seat(0).state.cards.empty());
  EXPECT_EQ(over_alice(), kAhKd);
  EXPECT_TRUE(m.hover_cards(101).empty()) << "only over the own seat";
  EXPECT_TRUE(m.hover_cards(200).empty()) << "not over the chips in front";
  new_hand(103, 0b10);  // a second hand sat out keeps the one before
  EXPECT_EQ(over_alice(), kAhKd);

  new_hand(104, 0b11);  // dealt in again: her new cards count
  EXPECT_TRUE(over_alice().empty());
  tableEventOut deal = header(1031);
  set_header_byte(deal, 12, 0);  // 2c
  set_header_byte(deal, 13, 4);  // 3c
  feed(deal);
  EXPECT_TRUE(over_alice().empty());
  feed(header(1046, {0, 0}));  // she folds, her cards go: the folded hand shows
  EXPECT_EQ(over_alice(), (std::vector<uint8_t>{0, 4}));

  feed(header(1029, {0}));  // she leaves: nothing of hers is shown any more
  EXPECT_TRUE(over_alice().empty());
  EXPECT_TRUE(m.hover_cards(99).empty());
}

}  // namespace
