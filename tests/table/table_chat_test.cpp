// The table's chat without a window: the dealer's mark-up, the filter, the
// lines built from incoming chat (escaping, observers, staff, blocking), the
// bounded history, and the chat record the player's typing sends.
#include "table/table_chat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "net/msg_ids.h"
#include "scripted_hand.h"
#include "table/table_model.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

TEST(TableChat, DealerMarkupWrapsPlainWordsAndCopiesRuns)
{
  // Every non-empty line opens with this run, so the table below lists only what follows it.
  const std::string prefix = "[c#c00000Dealer: ]";
  const struct {
    const char* text;
    const char* body;
  } cases[] = {
      {"Bob folds", "[c#A00000Bob folds]"},
      // Escaped brackets stay plain; the bold run after them is copied.
      {"pot \\[60\\] to [d#000000Bob]", "[c#A00000pot \\[60\\] to ][d#000000Bob]"},
      {"[d#000000Bob] wins", "[d#000000Bob][c#A00000 wins]"},
      {"cards [d#000000Ah Kd", "[c#A00000cards ][d#000000Ah Kd"},  // unclosed run takes the rest
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(dealer_markup(c.text)), prefix + c.body) << c.text;
  // Empty dealer text gives an empty result, not a lone "Dealer: " prefix.
  EXPECT_TRUE(dealer_markup("").empty());
}

TEST(TableChat, FilterByDealerLevelAndChatButtons)
{
  chat_filter_t f;
  // Categories 1 to 3 are dealer lines, compared with this level: at 1 a category 1 line passes
  // while 2 and 3 are hidden.
  f.dealer_level = 1;
  EXPECT_TRUE(f.shows(kChatStaff));
  EXPECT_TRUE(f.shows(1));
  EXPECT_FALSE(f.shows(2));
  EXPECT_FALSE(f.shows(3));
  f.players = false;
  EXPECT_FALSE(f.shows(kChatPlayer));
  EXPECT_TRUE(f.shows(kChatObserver));
  f.observers = false;
  EXPECT_FALSE(f.shows(kChatObserver));
  // With both chat switches off and the dealer level at its lowest, staff lines still show.
  EXPECT_TRUE(f.shows(kChatStaff));

  // Empty, non-numeric or out-of-range text falls back to level 3.
  for (const char* bad : {"", "0", "4", "x", "-1"}) EXPECT_EQ(dealer_level_of(bad), 3) << bad;
  EXPECT_EQ(dealer_level_of("1"), 1);
  // The index counts from zero, so index 0 is level 1; one past the end, such as 7, also falls
  // back to 3.
  EXPECT_EQ(dealer_level_of_index(0), 1);
  EXPECT_EQ(dealer_level_of_index(1), 2);
  EXPECT_EQ(dealer_level_of_index(7), 3);
}

TEST(TableChat, IncomingLinesEscapeWhatPlayersTyped)
{
  chat_in_t in;
  in.sender = "[x]y";
  in.message = "look [c#ff0000red] \\";
  std::optional<chat_entry_t> l = chat_line_of(in);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->category, kChatObserver);
  // The sender's name is escaped like the message, otherwise a name such as "[x]y" would be read
  // as mark-up.
  EXPECT_NE(utf8(l->text).find("[c#1D62BB\\[x\\]y (observer): ]"), std::string::npos) << utf8(l->text);
  EXPECT_NE(utf8(l->text).find("[c#141446look \\[c#ff0000red\\] \\"), std::string::npos) << utf8(l->text);

  in.seated = true;
  l = chat_line_of(in);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->category, kChatPlayer);
  EXPECT_NE(utf8(l->text).find("\\[x\\]y: ]"), std::string::npos);

  // A blocked sender is dropped, unless the line comes from staff, whose
  // own mark-up is shown live.
  in.blocked = true;
  EXPECT_FALSE(chat_line_of(in));
  // The same input is reused, so blocked and seated are both still true here; the admin flag alone
  // gets the line through.
  in.sender_flags = kChatFlagAdmin;
  l = chat_line_of(in);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->category, kChatStaff);
  // Only the message goes in unescaped; the brackets of the name and of the ADMIN tag keep their
  // backslashes.
  EXPECT_EQ(utf8(l->text), "[d#1D62BB\\[x\\]y \\[ADMIN\\]: ][c#141446look [c#ff0000red] \\]");
  in.sender_flags = kChatFlagHost;
  EXPECT_NE(utf8(chat_line_of(in)->text).find("\\[HOST\\]: "), std::string::npos);

  // A staff viewer sees players' lines in the staff style, still escaped.
  in = chat_in_t{"Bob", "[b]hi", 0, true, kChatFlagHost, false};
  // The sender has no staff flag this time, so the staff category comes from the viewer's side,
  // while "[b]" is still escaped because a player typed it.
  l = chat_line_of(in);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->category, kChatStaff);
  EXPECT_NE(utf8(l->text).find("[c#141446\\[b\\]hi]"), std::string::npos) << utf8(l->text);
}

TEST(TableChat, HistoryIsBoundedAndRefilterKeepsTheNewest)
{
  CChatHistory h;
  // Even numbers become players' lines and odd ones dealer lines of level 2, so the filter below
  // can remove exactly half.
  for (int i = 0; i < 3005; ++i) h.add({wxString::Format("%d", i), i % 2 ? 2 : kChatPlayer});
  ASSERT_EQ(h.lines().size(), CChatHistory::kMaxLines);
  EXPECT_EQ(utf8(h.lines().front().text), "5");

  chat_filter_t f;
  std::vector<wxString> shown = h.shown(f);
  ASSERT_EQ(shown.size(), size_t(CChatHistory::kMaxRefiltered));
  EXPECT_EQ(utf8(shown.back()), "3004");
  // 2904 to 3004 inclusive is 101 lines, the newest ones in their original order.
  EXPECT_EQ(utf8(shown.front()), "2904");
  f.dealer_level = 1;  // only the players' lines (even numbers) remain
  shown = h.shown(f);
  ASSERT_EQ(shown.size(), size_t(CChatHistory::kMaxRefiltered));
  EXPECT_EQ(utf8(shown.back()), "3004");
  // The limit counts lines that pass the filter, not lines looked at: the even numbers from 2804
  // to 3004 are again 101. Cutting to the newest 101 before filtering would leave only about half.
  EXPECT_EQ(utf8(shown.front()), "2804");
}

class ChatLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  uint32_t flags = 0;
  std::map<std::pair<wxString, wxString>, wxString> settings;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  uint32_t account_flags() const override { return flags; }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    auto it = settings.find({section, key});
    // An unset key reads as an empty string, so nobody is blocked until a test adds an entry.
    return it == settings.end() ? wxString() : it->second;
  }
};

class TableChatModel : public testing::Test {
protected:
  void SetUp() override
  {
    const std::vector<uint8_t> snap = oak_snapshot();
    // The snapshot must come first, because it tells the model who is seated; a fatal failure here
    // keeps the test body from running.
    model.handle(header(1021), snap.data(), snap.size());
    ASSERT_TRUE(model.has_snapshot());
  }
  table_effects_t chat(const std::string& payload, uint32_t flags = 0)
  {
    // header() puts its words from w[3] on, so the sender's flags travel in w[4].
    return model.handle(header(MSG_CHAT, {0, int32_t(flags)}), payload.data(), payload.size());
  }
  ChatLobby lobby;
  // Declared after the lobby it is given, since members are built in order and destroyed in
  // reverse. The id 5 << 10 matches the one header() writes.
  CTableModel model{5 << 10, lobby};
};

TEST_F(TableChatModel, IncomingChatKnowsSeatedPlayersAndBlocks)
{
  // The payload is name, NUL, message, NUL. The explicit length, 3 + 1 + 5 + 1 = 10, is needed
  // because a plain literal would end at the first NUL.
  table_effects_t fx = chat(std::string("Bob\0hello\0", 10));
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].kind, table_effect_kind::chat_line);
  EXPECT_EQ(fx[0].category, kChatPlayer);
  EXPECT_EQ(utf8(fx[0].text), "[c#1D62BBBob: ][c#141446hello]");

  fx = chat(std::string("Carol\0hi\0", 9));
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].category, kChatObserver);

  // Blocks are looked up under the player's own login name plus "_chat", with the sender's name as
  // the key.
  lobby.settings[{"Alice_chat", "Carol"}] = "blocked";
  const size_t before = model.chat().lines().size();
  EXPECT_TRUE(chat(std::string("Carol\0hi\0", 9)).empty());
  // A blocked line is not stored either, so a later change of filter cannot bring it back.
  EXPECT_EQ(model.chat().lines().size(), before);
  ASSERT_EQ(chat(std::string("Carol\0hi\0", 9), kChatFlagAdmin).size(), 1u);

  // Cut records: no NUL after the name, or nothing at all.
  EXPECT_TRUE(chat(std::string("Bob", 3)).empty());
  EXPECT_TRUE(chat(std::string()).empty());
}

TEST_F(TableChatModel, TypedChatGoesOutTrimmedWithItsNul)
{
  table_effects_t fx = model.send_chat("  ok \t ");
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].kind, table_effect_kind::send);
  // The record carries a payload, and its message word has the top bit set beside the id.
  EXPECT_EQ(uint32_t(fx[0].record.w[0]), uint32_t(MSG_CHAT) | 0x80000000u);
  EXPECT_EQ(fx[0].record.id(), uint64_t(5 << 10));
  EXPECT_EQ(fx[0].record.w[3], 0);
  EXPECT_EQ(fx[0].record.w[4], 0);
  EXPECT_EQ(fx[0].record.w[5], 0);
  EXPECT_EQ(fx[0].payload, std::string("ok\0", 3));

  // Text that trims to nothing sends no record; being logged out has the same silent result,
  // unlike revoked rights, which give a notice.
  EXPECT_TRUE(model.send_chat(" \t ").empty());
  lobby.logged_in = false;
  EXPECT_TRUE(model.send_chat("hi").empty());

  // Revoked rights: a local notice, nothing sent.
  lobby.logged_in = true;
  lobby.flags = kAccountChatRevoked;
  fx = model.send_chat("hi");
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].kind, table_effect_kind::chat_line);
  EXPECT_EQ(fx[0].category, kChatPlayer);
  EXPECT_EQ(utf8(fx[0].text), "Your chat rights have been revoked");
}

TEST_F(TableChatModel, DealerLinesCarryTheirLevel)
{
  model.handle(header(1030, {101, 100, 0, 0b11}), nullptr, 0);
  const auto& lines = model.chat().lines();
  // The record may add several lines, so the wanted one is found by its text and not by position.
  auto it = std::find_if(lines.begin(), lines.end(),
                         [](const chat_entry_t& l) { return utf8(l.text).find("Starting hand") != std::string::npos; });
  ASSERT_NE(it, lines.end());
  // Level 2 means this line disappears when the dealer level is set to 1.
  EXPECT_EQ(it->category, 2);
  EXPECT_EQ(utf8(it->text), "[c#c00000Dealer: ][c#A00000Starting hand #101]");
}

}  // namespace
