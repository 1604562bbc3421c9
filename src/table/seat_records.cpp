/*
 * Turns table event records into typed values. Each decoder goes through decode_seat_record first,
 * which checks the seat in word 3 against the seat count, so no result is built for a refused
 * seat.
 */
#include "table/seat_records.h"

#include "common/debug.h"
#include "net/payload.h"
#include "table/record_words.h"

std::optional<int> decode_seat_record(const tableEventOut& h, int seats)
{
  auto seat = header_seat(h, 3, seats);
  if (!seat) debug_print("record %d: seat %d refused\n", h.msg(), h.w[3]);
  return seat;
}

std::optional<user_joined_t> decode_user_joined(const tableEventOut& h, const void* payload,
                                                size_t size, int seats)
{
  auto seat = decode_seat_record(h, seats);
  if (!seat) return std::nullopt;
  CPayloadReader r(payload, payload ? size : 0);
  // The size has to match exactly, not just suffice. A null payload reaches the reader as 0 bytes
  // even when `size` matches.
  auto state = size == kSeatStateSize ? read_seat_state(r, 0) : std::nullopt;
  if (!state) {
    debug_print("user joined: seat record of %zu bytes refused\n", size);
    return std::nullopt;
  }
  return user_joined_t{*seat, std::move(*state)};
}

std::optional<user_sit_out_t> decode_user_sit_out(const tableEventOut& h, int seats)
{
  auto seat = decode_seat_record(h, seats);
  if (!seat) return std::nullopt;
  return user_sit_out_t{*seat, h.w[4] == 3};
}

std::optional<uncalled_bet_t> decode_uncalled_bet(const tableEventOut& h, int seats)
{
  auto seat = decode_seat_record(h, seats);
  if (!seat) return std::nullopt;
  return uncalled_bet_t{*seat, h.w[4]};
}

std::optional<time_warning_t> decode_time_warning(const tableEventOut& h, int seats)
{
  auto seat = decode_seat_record(h, seats);
  if (!seat) return std::nullopt;
  // A w4 of -5 becomes 0, while 20 stays 20.
  return time_warning_t{*seat, h.w[4] > 0 ? int(h.w[4]) : 0};
}
