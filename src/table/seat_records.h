// Decoders of the seat records: a seat granted, players sitting down,
// leaving, losing and regaining their connection, sitting out and coming
// back, an uncalled bet returned, the show-or-muck question, a muck and the
// action-clock warning. Each returns nullopt for a record naming no seat of
// the table; the window drops such a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/records.h"
#include "table/table_state.h"

// 1024 MSG_REQUEST_SEAT_OK: w3 seat.
// 1029 MSG_USER_LEFT, 1028 MSG_USER_DISCONNECTED, 1027 MSG_USER_RECONNECTED,
// 1054 MSG_USER_RETURNED, 47 MSG_USER_MUCKED: w3 seat.
std::optional<int> decode_seat_record(const tableEventOut& h, int seats);

// 1026 MSG_USER_JOINED: w3 seat; payload one pokerSeatState (104 bytes).
struct user_joined_t {
  int seat = -1;
  pokerSeatState state;
};
std::optional<user_joined_t> decode_user_joined(const tableEventOut& h, const void* payload,
                                                size_t size, int seats);

// 1053 MSG_USER_SIT_OUT: w3 seat, w4 kind (3: only the second sitting-out
// mark is set).
struct user_sit_out_t {
  int seat = -1;
  bool mark_only = false;
};
std::optional<user_sit_out_t> decode_user_sit_out(const tableEventOut& h, int seats);

// 44 MSG_UNCALLED_BET: w3 seat, w4 amount.
struct uncalled_bet_t {
  int seat = -1;
  money_t amount = 0;
};
std::optional<uncalled_bet_t> decode_uncalled_bet(const tableEventOut& h, int seats);

// 1042 MSG_SHOW_MUCK_REQUEST: w4 non-zero when the own hand won. Always valid.
inline bool show_muck_request_won(const tableEventOut& h) { return h.w[4] != 0; }

// What the client answers to 1042 by itself: true when the option that
// applies (do not show winning hands / muck losing hands) is on, and the
// client then mucks at once; false shows the Show and Muck buttons.
inline bool auto_muck(bool won, bool opt_dont_show_winning, bool opt_muck_losing_hands)
{
  return won ? opt_dont_show_winning : opt_muck_losing_hands;
}

// 1088 MSG_TIME_WARNING: w3 seat, w4 seconds. Seconds at or below 0 mean no
// clock to run (they are passed as 0).
struct time_warning_t {
  int seat = -1;
  int seconds = 0;
};
std::optional<time_warning_t> decode_time_warning(const tableEventOut& h, int seats);
