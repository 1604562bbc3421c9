/*
 * Lines up seat offers so that one is asked at a time. add checks and queues, start_next moves the
 * oldest offer into m_asked, and answered frees the slot for the next start_next.
 */
#include "lobby/seat_offer_queue.h"

#include "lobby/lobby_table.h"

#include <algorithm>
#include <functional>

bool seat_in_table(int32_t seat, int32_t seat_count)
{
  return seat >= 0 && seat < std::min<int32_t>(seat_count, kSeatCount);
}

size_t CSeatOfferQueue::seat_key_hash::operator()(const seat_key_t& k) const noexcept
{
  return std::hash<uint64_t>()(k.table_id ^ (uint64_t(uint32_t(k.seat)) * 0x9E3779B97F4A7C15ull));
}

seat_offer_arrival_t CSeatOfferQueue::add(const seat_offer_t& offer, int32_t seat_count)
{
  if (!seat_in_table(offer.seat, seat_count)) return seat_offer_arrival_t::no_such_seat;
  // The key stays in m_seats through start_next until answered, so a repeat is caught even while
  // its offer is on the screen and no longer in m_waiting.
  if (m_seats.count(key_of(offer))) return seat_offer_arrival_t::repeat;
  if (m_waiting.size() >= kMaxWaiting) return seat_offer_arrival_t::full;
  m_waiting.push_back(offer);
  m_seats.insert(key_of(offer));
  return seat_offer_arrival_t::queued;
}

std::optional<seat_offer_t> CSeatOfferQueue::start_next()
{
  if (m_asked || m_waiting.empty()) return std::nullopt;
  m_asked = m_waiting.front();
  m_waiting.pop_front();
  return m_asked;
}

void CSeatOfferQueue::answered()
{
  if (m_asked) m_seats.erase(key_of(*m_asked));
  m_asked.reset();
}

void CSeatOfferQueue::clear()
{
  m_asked.reset();
  m_waiting.clear();
  m_seats.clear();
}
