#include "lobby/find_player.h"

#include "net/msg_ids.h"
#include "payload_bytes.h"

#include <gtest/gtest.h>

namespace {

tableEventOut answer_header(int32_t count)
{
  tableEventOut h{};
  h.w[0] = MSG_FIND_PLAYER;
  h.w[1] = count;
  return h;
}

payload_bytes& entry(payload_bytes& p, uint64_t id, uint32_t game, const std::string& name)
{
  p.u64(id).u32(game);
  std::string field = name;
  field.resize(kFindTableNameSize, '\0');
  p.b.insert(p.b.end(), field.begin(), field.end());
  return p;
}

std::vector<wxString> texts(const std::vector<find_line_t>& lines)
{
  std::vector<wxString> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(FindPlayer, RequestCarriesTheNameAndItsNul)
{
  std::vector<uint8_t> payload;
  const tableEventIn h = find_player_request("abc", payload);
  EXPECT_EQ(h.w[0], MSG_FIND_PLAYER);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(h.w[i], 0);
  EXPECT_EQ(payload, (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

TEST(FindPlayer, AnswersBecomeLines)
{
  // Not found: no payload.
  auto lines = find_player_lines(parse_find_player(answer_header(0), nullptr, 0), "ghost");
  EXPECT_EQ(texts(lines), std::vector<wxString>{"Player 'ghost' not found."});

  // Logged in, nowhere seated: the server's spelling of the name.
  payload_bytes p0;
  p0.str("Ana");
  lines = find_player_lines(parse_find_player(answer_header(0), p0.data(), p0.size()), "ana");
  EXPECT_EQ(texts(lines), std::vector<wxString>{"Player 'Ana' is logged in."});

  // A tournament table (tourney 5, table 3) and a cash table with mark-up
  // in its name; only the table lines carry an id.
  const uint64_t tourney_table = (uint64_t(5) << 10) | 3;
  const uint64_t cash = uint64_t(0x12345) << 10;
  payload_bytes p;
  p.str("Ana");
  entry(p, tourney_table, 1, "ignored");
  entry(p, cash, 5, "[bRiver] room");
  const find_answer_t a = parse_find_player(answer_header(2), p.data(), p.size());
  EXPECT_FALSE(a.truncated);
  lines = find_player_lines(a, "ana");
  EXPECT_EQ(texts(lines), (std::vector<wxString>{"Player 'Ana' found at the following tables:", "",
                                                 "    Tourney #5 (table no. 3) - Hold'em",
                                                 "    River room - 7 card stud H/L"}));
  EXPECT_FALSE(lines[0].table_id);
  EXPECT_FALSE(lines[1].table_id);
  EXPECT_EQ(lines[2].table_id, tourney_table);
  EXPECT_EQ(lines[3].table_id, cash);
}

// The count is only believed as far as the payload holds entries; a name
// field without NUL ends at its 140 bytes.
TEST(FindPlayer, HostileAnswersReadNothingBeyondThePayload)
{
  payload_bytes p;
  p.str("Bo");
  entry(p, 1 << 10, 2, "one");
  find_answer_t a = parse_find_player(answer_header(5), p.data(), p.size());
  EXPECT_TRUE(a.truncated);
  ASSERT_EQ(a.tables.size(), 1u);
  EXPECT_EQ(a.tables[0].name, "one");

  a = parse_find_player(answer_header(-1), p.data(), p.size() - 1);
  EXPECT_TRUE(a.tables.empty());
  EXPECT_TRUE(a.found);

  payload_bytes full;
  full.str("Bo").u64(2 << 10).u32(1);
  full.b.insert(full.b.end(), kFindTableNameSize, 'x');
  a = parse_find_player(answer_header(1), full.data(), full.size());
  ASSERT_EQ(a.tables.size(), 1u);
  EXPECT_EQ(a.tables[0].name, wxString(kFindTableNameSize, 'x'));

  // A name without NUL: no room for entries.
  const std::string bare = "Nameless";
  a = parse_find_player(answer_header(3), bare.data(), bare.size());
  EXPECT_EQ(a.name, "Nameless");
  EXPECT_TRUE(a.tables.empty());
  // Every cut of a good answer parses without reading past it.
  for (size_t n = 0; n <= full.size(); ++n) parse_find_player(answer_header(1), full.data(), n);
}

}  // namespace
