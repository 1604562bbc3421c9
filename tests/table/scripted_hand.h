// One whole hand at "Oak" (table 5 << 10, six seats, NL Hold'em 5/10, play
// money) as the server sends it: Alice (seat 0, the button and small blind)
// holds Ah Kd, Bob (seat 1) 9s 9c; the board Qh Jh 2c 7d Th. Alice calls
// pre-flop and the flop bet, both check the turn and the river, Alice wins
// 60 at the showdown. `turns` marks the records after which the client
// must answer (the YOUR_TURN records).
#pragma once

#include <string>
#include <vector>

#include "table_bytes.h"

struct scripted_record {
  tableEventOut h;
  std::string payload;
  bool turn = false;  // 1045: the client answers with the button below
  int button = 0;     // 205..209
};

inline std::vector<uint8_t> oak_snapshot()
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  bob.name = "Bob";
  bob.chips = 1000;
  return join_ok_bytes(6, {alice, bob});
}

inline std::string int32_bytes(int32_t v)
{
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint32_t(v) >> (8 * i));
  return s;
}

inline std::vector<scripted_record> oak_hand()
{
  std::vector<scripted_record> r;
  auto add = [&](tableEventOut h, std::string payload = {}) { r.push_back({h, std::move(payload)}); };
  auto turn = [&](std::vector<int32_t> words, int button) {
    r.push_back({header(1045, std::move(words)), {}, true, button});
  };
  const std::vector<uint8_t> snap = oak_snapshot();
  add(header(1021), std::string(snap.begin(), snap.end()));
  add(header(1030, {101, 100, 0, 0b11}));
  add(header(1055, {0, 5}));
  add(header(1056, {1, 10}));
  add(header(1031, {50 | 45 << 8}));
  add(header(1044, {0, 0, 10, 10, 10}));
  turn({0x1 | 0x4 | 0x10, 10, 990, 5}, 206);  // call 5
  add(header(1048, {0, 5}));
  add(header(1044, {1, 0, 10, 10, 10}));
  add(header(1047, {1}));
  add(header(45, {0, 1}), int32_bytes(20));
  tableEventOut flop = header(1034);
  set_header_byte(flop, 12, 42);
  set_header_byte(flop, 13, 38);
  set_header_byte(flop, 14, 0);
  add(flop);
  add(header(1044, {1, 0, 0, 0, 10}));
  add(header(1049, {1, 20}));
  add(header(1044, {0, 0, 20, 20, 10}));
  turn({0x1 | 0x4 | 0x10, 20, 970, 20}, 206);  // call 20
  add(header(1048, {0, 20}));
  add(header(45, {0, 1}), int32_bytes(60));
  tableEventOut t = header(1035);
  set_header_byte(t, 12, 21);
  add(t);
  add(header(1044, {1, 0, 0, 0, 10}));
  add(header(1047, {1}));
  add(header(1044, {0, 0, 0, 0, 10}));
  turn({0x1 | 0x2 | 0x8, 10, 970, 0}, 206);  // check
  add(header(1047, {0}));
  add(header(45, {0, 1}), int32_bytes(60));
  tableEventOut river = header(1036);
  set_header_byte(river, 12, 34);
  add(river);
  add(header(1044, {1, 0, 0, 0, 10}));
  add(header(1047, {1}));
  add(header(1044, {0, 0, 0, 0, 10}));
  turn({0x1 | 0x2 | 0x8, 10, 970, 0}, 206);  // check
  add(header(1047, {0}));
  add(header(45, {0, 1}), int32_bytes(60));
  tableEventOut bob = header(46, {1});
  set_header_byte(bob, 16, 31);
  set_header_byte(bob, 17, 28);
  set_header_byte(bob, 18, 254);
  add(bob);
  tableEventOut alice = header(46, {0});
  set_header_byte(alice, 16, 50);
  set_header_byte(alice, 17, 45);
  set_header_byte(alice, 18, 254);
  add(alice);
  add(header(48, {1}), int32_bytes(0) + int32_bytes(60));
  add(header(1043));
  return r;
}
