/*
 * Passes a table window's requests on to the lobby window, and answers for it when m_lobby is
 * null: presence 0, no picture, no reserved seat, the local clock.
 */
#include "table_link.h"

#include "lobby_window.h"

int CLobbyTableLink::table_presence(uint64_t id) const
{
  return m_lobby ? m_lobby->get_table_presence(id)->state : 0;
}

void CLobbyTableLink::set_table_presence(uint64_t id, int state)
{
  if (m_lobby) m_lobby->get_table_presence(id)->state = state;
}

bool CLobbyTableLink::player_image(int32_t user_id, int32_t picture_id, wxImage& image)
{
  return m_lobby && m_lobby->get_player_image(user_id, picture_id, image);
}

bool CLobbyTableLink::take_seat_reservation(uint64_t id, int32_t& seat, money_t& min_buyin)
{
  const auto offer = m_lobby ? m_lobby->take_seat_reservation(id) : std::nullopt;
  if (!offer) return false;
  seat = offer->seat;
  min_buyin = offer->min_buyin;
  return true;
}

void CLobbyTableLink::table_window_closed(uint64_t id)
{
  if (m_lobby) m_lobby->front_after_closing(id);
}

time_t CLobbyTableLink::server_time() const
{
  // Going through uint32_t keeps a time with the top bit set from turning negative: -1 becomes
  // 4294967295 in a 64-bit time_t.
  return m_lobby ? time_t(uint32_t(m_lobby->get_server_time())) : std::time(nullptr);
}
