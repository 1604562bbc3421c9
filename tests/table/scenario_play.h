// The development room's showdown scenarios (table_games.py) played on the
// table model without a server: every record the scenario sends goes to the
// model, the player answers each turn with button 206 and the show-or-muck
// question with its choice, and each record the scenario expects must be
// the next one the client sent.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "morvask_gameserver/game_script.h"
#include "support/test_paths.h"
#include "table/table_model.h"
#include "table/turn_buttons.h"

inline std::string scenario_text(const std::string& name)
{
  std::ifstream in(source_path("programs/morvask_gameserver/scenarios/") + name,
                   std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the player does when buttons show: 206 on a turn; `show_muck_button`
// (206 show, 207 muck) on the show-or-muck question.
struct scenario_player_t {
  int show_muck_button = 207;
  int show_muck_asked = 0;  // times the Show and Muck buttons were offered
};

// Plays `name` to its end on `m`; the client's records in order.
inline std::vector<tableEventIn> play_scenario(CTableModel& m, const std::string& name, scenario_player_t& player)
{
  std::vector<script_step_t> steps;
  std::string error;
  EXPECT_TRUE(parse_game_script(scenario_text(name), steps, error)) << error;
  std::vector<tableEventIn> sent;
  size_t matched = 0;  // sent records an expect has taken
  auto collect = [&](const table_effects_t& fx) {
    for (const table_effect_t& e : fx)
      if (e.kind == table_effect_kind::send) sent.push_back(e.record);
  };
  for (const script_step_t& s : steps) {
    if (s.kind == script_step_t::kSend) {
      const int msg = int(uint32_t(s.header.w[0]) & 0x7fffffff);
      SCOPED_TRACE(msg);
      collect(m.handle(s.header, s.payload.empty() ? nullptr : s.payload.data(), s.payload.size()));
      const action_buttons_t& b = m.buttons();
      if (b.words[2] & TURN_MUCK) {
        ++player.show_muck_asked;
        collect(m.click(player.show_muck_button));
      } else if (b.words[1] & (TURN_CHECK | TURN_CALL)) {
        collect(m.click(206));
      }
    } else if (s.kind == script_step_t::kExpect) {
      const int want = int(uint32_t(s.header.w[0]) & 0x7fffffff);
      if (want == 22) collect(m.leave());
      EXPECT_LT(matched, sent.size()) << "line " << s.line << ": the client sent nothing for " << want;
      if (matched < sent.size()) {
        EXPECT_EQ(sent[matched++].w[0], want) << "line " << s.line;
      }
    }
  }
  EXPECT_EQ(matched, sent.size()) << "records sent that the scenario does not expect";
  return sent;
}
