// Seats reserved from waiting lists (record 54) are asked one after the
// other: an offer that comes while another is asked waits its turn, and a
// repeat of an offer not answered yet (the same table and seat) is asked
// once. An offer of a seat the table does not have is refused when it
// comes (nobody could take it), and at most kMaxWaiting offers wait: a room
// that floods offers cannot fill the client's memory or its main loop. The
// lobby ends the player's waiting state at a table when its offer is
// answered, not when it arrives.
//
// GUI thread only; the lobby asks (a modal box) between start_next and
// answered, and new offers may come in while it does.
#pragma once

#include "lobby/notices.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>

// What became of an offer that came in.
enum class seat_offer_arrival_t {
  queued,        // asked now, or after the offers before it
  repeat,        // the same table and seat is asked or waits: answered with it
  no_such_seat,  // the seat index is outside the table: refused
  full,          // kMaxWaiting offers wait already: refused
};

// A seat index the table has: 0 up to its seat count as the lobby's row
// knows it (at most the ten seats a table has).
bool seat_in_table(int32_t seat, int32_t seat_count);

class CSeatOfferQueue {
public:
  // A new offer of a table with `seat_count` seats.
  seat_offer_arrival_t add(const seat_offer_t& offer, int32_t seat_count);
  // The next offer to ask, when none is being asked; it is the one being
  // asked until answered().
  std::optional<seat_offer_t> start_next();
  // The offer being asked is answered.
  void answered();
  // Everything is dropped (the client is closing: nobody answers).
  void clear();

  bool asking() const { return m_asked.has_value(); }
  size_t waiting() const { return m_waiting.size(); }

  // Offers that wait at most, the one being asked not counted.
  static constexpr size_t kMaxWaiting = 32;

private:
  struct seat_key_t {
    uint64_t table_id = 0;
    int32_t seat = 0;
    bool operator==(const seat_key_t&) const = default;
  };
  struct seat_key_hash {
    size_t operator()(const seat_key_t& k) const noexcept;
  };
  static seat_key_t key_of(const seat_offer_t& o) { return {o.table_id, o.seat}; }

  std::optional<seat_offer_t> m_asked;
  std::deque<seat_offer_t> m_waiting;
  // The seats of the offer asked and of those waiting: the repeat check.
  std::unordered_set<seat_key_t, seat_key_hash> m_seats;
};
