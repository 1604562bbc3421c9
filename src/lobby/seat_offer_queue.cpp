#include "lobby/seat_offer_queue.h"

#include <algorithm>

namespace {

bool same_seat(const seat_offer_t& a, const seat_offer_t& b) { return a.table_id == b.table_id && a.seat == b.seat; }

}  // namespace

bool CSeatOfferQueue::add(const seat_offer_t& offer)
{
  if (m_asked && same_seat(*m_asked, offer)) return false;
  if (std::any_of(m_waiting.begin(), m_waiting.end(), [&](const seat_offer_t& o) { return same_seat(o, offer); }))
    return false;
  m_waiting.push_back(offer);
  return true;
}

std::optional<seat_offer_t> CSeatOfferQueue::start_next()
{
  if (m_asked || m_waiting.empty()) return std::nullopt;
  m_asked = m_waiting.front();
  m_waiting.pop_front();
  return m_asked;
}

void CSeatOfferQueue::answered() { m_asked.reset(); }

void CSeatOfferQueue::clear()
{
  m_asked.reset();
  m_waiting.clear();
}
