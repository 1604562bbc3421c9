// Seats reserved from waiting lists (record 54) are asked one after the
// other: an offer that comes while another is asked waits its turn, never
// dropped, and a repeat of an offer not answered yet (the same table and
// seat) is asked once. The lobby ends the player's waiting state at a table
// when its offer is answered, not when it arrives.
//
// GUI thread only; the lobby asks (a modal box) between start_next and
// answered, and new offers may come in while it does.
#pragma once

#include "lobby/notices.h"

#include <cstdint>
#include <deque>
#include <optional>

class CSeatOfferQueue {
public:
  // A new offer: false for a repeat of the one being asked or of one that
  // waits (it is answered with that one).
  bool add(const seat_offer_t& offer);
  // The next offer to ask, when none is being asked; it is the one being
  // asked until answered().
  std::optional<seat_offer_t> start_next();
  // The offer being asked is answered.
  void answered();
  // Everything is dropped (the client is closing: nobody answers).
  void clear();

  bool asking() const { return m_asked.has_value(); }
  size_t waiting() const { return m_waiting.size(); }

private:
  std::optional<seat_offer_t> m_asked;
  std::deque<seat_offer_t> m_waiting;
};
