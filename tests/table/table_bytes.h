// Builders of table records as the server writes them, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/payload.h"
#include "net/records.h"
#include "table/table_state.h"

struct seat_bytes {
  std::string name;
  int32_t chips = 0;
  int32_t in_front = 0;
  int32_t state = 0;
  std::vector<uint8_t> cards;  // written as they are, 254 added when room
  int32_t time_bank = 0;
  int32_t user_id = 7;
  int32_t picture_id = 0;
};

inline void write_seat(CRecordWriter& w, size_t off, const seat_bytes& s)
{
  w.put_bytes(off, s.name.data(), std::min<size_t>(s.name.size(), 20));
  w.put_i32(off + 20, s.user_id);
  w.put_i32(off + 24, s.chips);
  w.put_i32(off + 28, s.in_front);
  w.put_i32(off + 32, s.state);
  for (size_t i = 0; i < 8; ++i) w.put_u8(off + 48 + i, i < s.cards.size() ? s.cards[i] : 254);
  w.put_bytes(off + 56, "Cluj", 4);
  w.put_i32(off + 96, s.picture_id);
  w.put_i32(off + 100, s.time_bank);
}

// A table state with the scripted hand's stakes: NL Hold'em 5/10, "Oak".
inline void write_table(CRecordWriter& w, int seats, int pot_count = 0)
{
  w.put_i32(8, 0);      // stage
  w.put_i32(12, -1);    // to act
  w.put_i32(16, 0);     // button
  w.put_i32(28, 101);
  w.put_i32(32, 100);
  for (size_t i = 0; i < 5; ++i) w.put_u8(36 + i, 254);
  w.put_bytes(41, "Oak", 3);
  w.put_i32(185, 10);   // small bet
  w.put_i32(189, 20);   // big bet
  w.put_i32(197, 5);    // small blind
  w.put_i32(201, 10);   // big blind
  w.put_i32(205, 1);    // Hold'em
  w.put_i32(209, 1);    // no limit
  w.put_i32(213, 100);
  w.put_i32(217, 1000);
  w.put_u8(225, 0x40);
  w.put_u8(226, uint8_t(int8_t(seats)));
  w.put_u8(227, uint8_t(int8_t(pot_count)));
  w.put_i32(301, 45);   // minutes to next break
  w.put_i32(305, 12);   // minutes to next level
}

// A whole 1021 payload: table, `seats` seat records, levels when asked.
inline std::vector<uint8_t> join_ok_bytes(int seats, const std::vector<seat_bytes>& taken,
                                          bool levels = false)
{
  const size_t n = kTableStateSize + size_t(std::max(seats, 0)) * kSeatStateSize +
                   (levels ? 2 * kLevelInfoSize : 0);
  CRecordWriter w(n);
  write_table(w, seats);
  for (size_t i = 0; int(i) < seats; ++i)
    write_seat(w, kTableStateSize + i * kSeatStateSize, i < taken.size() ? taken[i] : seat_bytes{});
  if (levels) {
    const size_t at = kTableStateSize + size_t(seats) * kSeatStateSize;
    for (int k = 0; k < 2; ++k)
      for (int f = 0; f < 7; ++f) w.put_i32(at + size_t(k) * 28 + size_t(f) * 4, (k + 1) * 100 + f);
  }
  return w.data();
}

inline tableEventOut header(int msg, std::vector<int32_t> words = {})
{
  tableEventOut h;
  h.w[0] = msg;
  h.set_id(5 << 10);
  for (size_t i = 0; i < words.size() && i + 3 < 8; ++i) h.w[i + 3] = words[i];
  return h;
}

// Sets header byte n (0..31).
inline void set_header_byte(tableEventOut& h, int n, uint8_t v)
{
  uint32_t w = uint32_t(h.w[n / 4]);
  const int shift = 8 * (n % 4);
  w = (w & ~(0xFFu << shift)) | (uint32_t(v) << shift);
  h.w[n / 4] = int32_t(w);
}
