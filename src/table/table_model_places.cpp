// The seat menu's place items: the own seat drawn at another place, and
// the preferred place remembered per seat count.
#include "table/table_model.h"

#include "table/seat_rotation.h"

table_effects_t CTableModel::move_own_seat_to(int seat, bool remember)
{
  table_effects_t fx;
  if (m_my_seat < 0 || seat < 0 || seat >= m_table.seats) return fx;
  const int place = place_of(seat);
  m_rotation = place - m_my_seat;
  if (remember) {
    const int own_place = place_of(m_my_seat);
    m_lobby.set_settings_value("registry", wxString::Format("prefseat_%d", m_table.seats),
                               wxString::Format("%d", own_place));
    m_preferred_place = own_place;
  }
  fx.push_back({table_effect_kind::all_seats});
  return fx;
}

void CTableModel::forget_preferred_place()
{
  if (m_preferred_place < 0) return;
  m_lobby.set_settings_value("registry", wxString::Format("prefseat_%d", m_table.seats), "-1");
  m_preferred_place = -1;
}
