// The own seat's last hand: kept when its cards are cleared (the own fold
// or muck, the next hand), shown darkened while the pointer rests on the
// own seat between the player's hands.
#include "table/table_model.h"

void CTableModel::keep_own_cards(int seat)
{
  if (seat < 0 || seat != m_my_seat) return;
  const std::vector<uint8_t>& cards = m_seats[size_t(seat)].state.cards;
  // A clear of no cards (a hand sat out) keeps the hand before.
  if (cards.empty()) return;
  m_last_own_cards = cards;
  m_last_own_seat = seat;
}

std::vector<uint8_t> CTableModel::hover_cards(int hot_id) const
{
  if (m_my_seat < 0 || hot_id != m_my_seat + 100 || m_last_own_seat != m_my_seat) return {};
  const seat_view_t& v = m_seats[size_t(m_my_seat)];
  // In the hand, or still showing cards: the seat's own cards are what counts.
  const bool in_hand = m_hand_running && v.dealt_in && !v.folded;
  if (in_hand || !v.state.cards.empty()) return {};
  return m_last_own_cards;
}
