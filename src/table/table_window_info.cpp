// The table window's information sprites: the total pot, the rake, the
// hand numbers, the countdown before the first hand, a tournament table's
// level, the paused and maintenance banners and the own hand's strength.
// Positions come from the table's section of the skin, then from [table].
#include <wx/intl.h>
#include <wx/timer.h>

#include <algorithm>
#include <vector>

#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "table/table_info.h"
#include "table/table_window.h"
#include "ui/cards_money.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

namespace {

constexpr int kLayerInfo = 5;
// The least room the hand-strength line keeps from the window's edges.
constexpr int kStrengthMargin = 4;
// Between the player's plate and the hand-strength line under it.
constexpr int kStrengthBelowGap = 2;

void release_sprite(CSceneBitmap*& sprite)
{
  if (!sprite) return;
  sprite->hide(true);
  sprite->release();
  sprite = nullptr;
}

}  // namespace

wxPoint CDlgTabl::info_pos(const wxString& key, const wxPoint& def) const
{
  return skin_pos(skin_section(), key, skin_pos("table", key, def));
}

void CDlgTabl::show_total_pot()
{
  release_sprite(m_total);
  if (!backdrop_ready()) return;
  text_style_t style("pot");
  m_total = new CSceneBitmap(&get_scene());
  render_text(m_total, is_small(), total_pot_text(m_model.total_pot(), m_model.real_money()), style);
  m_total->set_layer(kLayerInfo);
  const wxPoint p = info_pos("pos_totalpot", wxPoint(400, 184));
  m_total->show_at_bottom_centre(p.x, p.y, false);
}

// The rake as one stack of chips with its amount as tool tip (hot region
// 400); nothing while it is 0.
void CDlgTabl::show_rake()
{
  release_sprite(m_rake);
  const pokerTableState& t = m_model.table();
  if (!backdrop_ready() || t.rake <= 0) return;
  m_rake = new CSceneBitmap(&get_scene());
  initialize_money(m_rake, is_small(), t.rake, t.real_money(), false, false, true);
  m_rake->set_layer(kLayerInfo);
  m_rake->set_hot_region(rake_tip_text(t.rake, t.real_money()), 400, wxNullCursor, 1000);
  const wxPoint p = info_pos("pos_rake", wxPoint(480, 330));
  m_rake->show_at_bottom_centre(p.x, p.y, false);
}

void CDlgTabl::show_hand_ids()
{
  release_sprite(m_hand_ids);
  const pokerTableState& t = m_model.table();
  if (!backdrop_ready() || t.hand_id == 0) return;
  text_style_t style("handids");
  m_hand_ids = new CSceneBitmap(&get_scene());
  render_text(m_hand_ids, is_small(), hand_ids_text(t.hand_id, t.prev_hand_id), style);
  m_hand_ids->set_flags(SBF_HIT_WHOLE_RECT);
  m_hand_ids->set_layer(kLayerInfo);
  const wxPoint p = skin_pos("table", "pos_handids", wxPoint(8, 42));
  m_hand_ids->show_at(p.x, p.y, false);
}

// The countdown ticks once a second until the first hand starts.
void CDlgTabl::show_start_countdown()
{
  release_sprite(m_countdown);
  const std::optional<wxString> text = start_countdown_text(m_start_seconds);
  wxTimer& timer = *m_timers[TBL_TIMER_COUNTDOWN];
  if (!text) {
    timer.Stop();
    return;
  }
  if (!timer.IsRunning()) timer.Start(1000, wxTIMER_CONTINUOUS);
  if (!backdrop_ready()) return;
  text_style_t style("table");
  m_countdown = new CSceneBitmap(&get_scene());
  render_text(m_countdown, is_small(), *text, style);
  m_countdown->set_layer(kLayerInfo);
  const wxPoint p = info_pos("pos_banner", wxPoint(400, 290));
  m_countdown->show_centred_at(p.x, p.y, false);
}

wxTimer* CDlgTabl::start_timer() const
{
  auto it = m_timers.find(TBL_TIMER_COUNTDOWN);
  return it == m_timers.end() ? nullptr : it->second.get();
}

void CDlgTabl::countdown_tick()
{
  if (m_start_seconds > 0) --m_start_seconds;
  show_start_countdown();
  flush_damage();
}

// Tournament tables only: this level and the next, and the time to them.
void CDlgTabl::show_level_info()
{
  release_sprite(m_level);
  if (!backdrop_ready() || !is_tournament_table(get_id())) return;
  text_style_t style("levelinfo");
  m_level = new CSceneBitmap(&get_scene());
  render_text(m_level, is_small(), level_info_text(m_model.table(), m_model.level(), m_model.next_level()), style);
  m_level->set_layer(kLayerInfo);
  const wxPoint p = skin_pos("table", "pos_levelinfo", wxPoint(460, 20));
  m_level->show_centred_at(p.x, p.y, false);
}

// The paused banner, else the maintenance banner of a ring table.
void CDlgTabl::show_banners()
{
  release_sprite(m_table_banner);
  const pokerTableState& t = m_model.table();
  if (!backdrop_ready()) return;
  text_style_t style("table");
  wxString text;
  if (t.flags & TABLE_PAUSED) {
    text = paused_banner_text();
    style.hspace = 5;
    style.vspace = 4;
    style.spacing_in_pixels = true;
  } else if ((t.flags & TABLE_MAINTENANCE) && !is_tournament_table(get_id())) {
    text = maintenance_banner_text();
  } else {
    return;
  }
  m_table_banner = new CSceneBitmap(&get_scene());
  render_text(m_table_banner, is_small(), text, style);
  m_table_banner->set_layer(kLayerInfo + 1);
  const wxPoint p = info_pos("pos_banner", wxPoint(400, 290));
  m_table_banner->show_centred_at(p.x, p.y, false);
}

bool CDlgTabl::set_maintenance(bool on)
{
  m_model.set_maintenance(on);
  show_banners();
  flush_damage();
  return on;
}

// Shown only with the player's option on, beside the player's own plate.
// The skin's point lies left of the bottom place (the line's top-right
// corner); the player's own seat drawn at another place takes the line
// along. The line goes to the first of these places that lies inside the
// window and on no plate (nor on the dealer button, where one such place
// leaves it free): left of the own plate, right of it, or under it (a seat
// between two near neighbours, as at the top of the ten-seat table),
// centred, from its left edge or to its right edge. Where none is clear, it
// stays beside the plate, inside the window.
void CDlgTabl::show_hand_strength()
{
  release_sprite(m_strength);
  m_strength_text.clear();
  if (!backdrop_ready() || !m_lobby.option("opt_show_strength")) return;
  std::vector<uint8_t> own = m_model.own_cards_in_hand();
  // Cards still flying to the own seat do not count yet.
  if (m_deal_running && m_model.my_seat() >= 0) {
    const size_t pending = size_t(std::min<int>(m_deal_anim.pending(m_model.my_seat()), int(own.size())));
    own.resize(own.size() - pending);
  }
  const wxString text = hand_strength_text(m_model.table().game, own, m_model.table().board_cards(), is_small());
  if (text.empty()) return;
  m_strength_text = text;
  text_style_t style("handtxt");
  m_strength = new CSceneBitmap(&get_scene());
  render_text(m_strength, is_small(), text, style);
  m_strength->set_layer(kLayerInfo);

  const wxPoint point = info_pos("pos_handstrength", wxPoint(332, 430));
  const int me = m_model.my_seat();
  if (me < 0 || me >= kMaxSeats || me >= m_model.seat_count()) {
    m_strength->show_at_top_right(point.x, point.y, false);
    return;
  }
  // In design pixels: every place's plate (a free seat's picture lies there
  // too), the line at each of its places.
  const wxImage& plate = skin_get_rect(is_small());
  const wxSize plate_size(plate.GetWidth(), plate.GetHeight());
  const wxPoint bottom = skin_pos(skin_section(), "pos_player_seat1", wxPoint(0, 0));
  const wxPoint seat = seat_point(me, "pos_player_seat");
  const wxPoint p = point + (seat - bottom);
  const int gap = bottom.x - point.x;
  const wxSize size(m_strength->unscale(m_strength->width()), m_strength->unscale(m_strength->height()));
  const int under = seat.y + plate_size.y + kStrengthBelowGap;
  wxRect places[] = {wxRect(wxPoint(p.x - size.x, p.y), size),
                     wxRect(wxPoint(seat.x + plate_size.x + gap, p.y), size),
                     wxRect(wxPoint(seat.x + (plate_size.x - size.x) / 2, under), size),
                     wxRect(wxPoint(seat.x, under), size),
                     wxRect(wxPoint(seat.x + plate_size.x - size.x, under), size)};
  // Each plate with a pixel more around it: the scaled rectangles round.
  std::vector<wxRect> plates;
  for (int i = 0; i < m_model.seat_count() && i < kMaxSeats; ++i)
    plates.push_back(wxRect(seat_point(i, "pos_player_seat"), plate_size).Inflate(1));
  // The dealer button too, where a place for the line leaves it free.
  wxRect button;
  if (const int b = m_model.table().button; b >= 0 && b < m_model.seat_count() && b < kMaxSeats) {
    const wxImage& chip = skin_get_dealerchip(is_small());
    const wxPoint centre = seat_point(b, "pos_player_dealerbtn");
    button = wxRect(centre.x - chip.GetWidth() / 2, centre.y - chip.GetHeight() / 2, chip.GetWidth(), chip.GetHeight());
  }
  const wxRect window = wxRect(design_size()).Deflate(kStrengthMargin);
  auto clear = [&](const wxRect& r, bool of_button) {
    if (!window.Contains(r) || (of_button && !button.IsEmpty() && button.Intersects(r))) return false;
    for (const wxRect& plate : plates)
      if (plate.Intersects(r)) return false;
    return true;
  };
  // Under the plate, the line goes below a neighbour's plate that reaches
  // lower than the own one.
  for (wxRect& r : places)
    if (r.y >= under)
      for (const wxRect& plate : plates)
        if (plate.Intersects(r) && plate.y < under) r.y = std::max(r.y, plate.GetBottom() + kStrengthBelowGap);
  const wxRect* chosen = nullptr;
  for (const bool of_button : {true, false}) {
    for (const wxRect& r : places) {
      if (clear(r, of_button)) {
        chosen = &r;
        break;
      }
    }
    if (chosen) break;
  }
  if (!chosen) chosen = window.Contains(places[0]) ? &places[0] : &places[1];
  if (chosen == &places[0])
    m_strength->show_at_top_right(p.x, p.y, false);  // the skin's point, exactly
  else
    m_strength->show_at(chosen->x, chosen->y, false);
}

// The label beside the chat, in the current language.
void CDlgTabl::show_chat_label()
{
  release_sprite(m_chat_label);
  if (!backdrop_ready() || is_small()) return;
  text_style_t style("chathere");
  m_chat_label = new CSceneBitmap(&get_scene());
  render_text(m_chat_label, false, _("Chat here:"), style);
  m_chat_label->set_layer(kLayerInfo);
  const wxPoint p = skin_pos("table", "pos_chathere", wxPoint(0, 0));
  m_chat_label->show_at(p.x, p.y, false);
}

void CDlgTabl::show_info()
{
  show_total_pot();
  show_rake();
  show_hand_ids();
  show_start_countdown();
  show_level_info();
  show_banners();
  show_hand_strength();
}

void CDlgTabl::drop_info()
{
  for (CSceneBitmap** s : {&m_total, &m_rake, &m_hand_ids, &m_countdown, &m_level, &m_table_banner, &m_strength, &m_chat_label})
    release_sprite(*s);
}
