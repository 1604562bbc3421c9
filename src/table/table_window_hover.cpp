// What the table window shows for the seat under the pointer: each taken
// seat's tool tip (player, city, chips and the player's own note), and the
// own seat's last hand, darkened, while the pointer rests on the own seat
// between the player's hands.
#include "table/table_window.h"

#include "common/money_text.h"
#include "scene/scene_bitmap.h"
#include "table/seat_tooltip.h"
#include "table/seat_view.h"

void CDlgTabl::show_seat_tooltip(int seat, const seat_view_t& view)
{
  if (seat < 0 || seat >= m_model.seat_count() || view.state.is_free()) return;
  const wxString text = seat_tooltip_text(view.state.name, view.state.city,
                                          money_display_text(view.state.chips, m_model.real_money()), note_of(seat));
  m_seats[size_t(seat)]->update_tooltip(text);
}

void CDlgTabl::hover(const wxPoint& at)
{
  int id = -1;
  if (CSceneBitmap* s = get_scene().hit_test(at)) id = s->hot_id_at(wxPoint(at.x - s->x(), at.y - s->y()));
  if (id == m_hover_id) return;
  m_hover_id = id;
  show_hover_cards();
}

void CDlgTabl::show_hover_cards()
{
  const int me = m_model.my_seat();
  const std::vector<uint8_t> cards = backdrop_ready() ? m_model.hover_cards(m_hover_id) : std::vector<uint8_t>();
  // A seat that showed them and is no longer the own seat (or shows its
  // own cards again) lets them go.
  if (m_hover_seat >= 0 && (m_hover_seat != me || cards.empty())) {
    m_seats[size_t(m_hover_seat)]->clear_last_cards();
    m_hover_seat = -1;
  }
  if (cards.empty() || me < 0) return;
  CTablGamer& view = *m_seats[size_t(me)];
  if (m_hover_seat == me && view.shows_last_cards()) return;
  view.show_last_cards(cards, seat_scene_of(me));
  m_hover_seat = me;
}
