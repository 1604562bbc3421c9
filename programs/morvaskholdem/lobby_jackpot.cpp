// The high-hand jackpot panel: the title with the amount, the cards of the
// best hand, its holder and the time left, as the server last sent them.
#include "lobby_window.h"

#include "lobby/jackpot_panel.h"
#include "net/timer_thread.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/cards_money.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

#include <wx/intl.h>

namespace {

enum { kCards, kLeader, kTitle, kTime };

}  // namespace

void CDlgLobby::update_jackpot_panel(const jackpot_values_t& next, bool force)
{
  const jackpot_parts_t gone = jackpot_release(m_jackpot_shown, next, force);
  if (gone.cards) release_sprite(m_jackpot_sprites[kCards]);
  if (gone.leader) release_sprite(m_jackpot_sprites[kLeader]);
  if (gone.title) release_sprite(m_jackpot_sprites[kTitle]);
  if (gone.time) {
    release_sprite(m_jackpot_sprites[kTime]);
    // A new count from the server: counted down from now on. A language
    // switch (force) redraws the count where it stands.
    if (!force || next.seconds != m_jackpot_shown.seconds) m_jackpot_since = get_tick_count64();
  }
  m_jackpot_shown = next;
  schedule_clock_tick();
  if (next.card_mask == 0) return;

  if (!m_jackpot_sprites[kTitle]) {
    const wxPoint pos = skin_pos("lobby", "pos_hhj_amount", wxPoint(0, 0));
    // The column right of the cards, centred on the leader's place (with a
    // little of the panel's margin): a longer title (ro, bg) or amount is
    // drawn a size smaller rather than past the panel's edge.
    const int room = 2 * (skin_pos("lobby", "pos_hhj_name", wxPoint(0, 0)).x - pos.x) + 12;
    CSceneBitmap* title = nullptr;
    for (int smaller = 0; smaller <= 4; ++smaller) {
      if (title) title->release();
      title = new CSceneBitmap(&get_scene());
      text_style_t style("hhj");
      style.height -= smaller;
      render_text(title, false, _("/center/High Hand\nJackpot"), style);
      // The amount, a little larger, to the right of the title.
      auto* amount = new CSceneBitmap(&get_scene());
      text_style_t bigger("hhj");
      bigger.height += 2 - smaller;
      render_text(amount, false, jackpot_amount_text(next.amount), bigger);
      overlay_image(title, title->width(), (title->height() - amount->height()) / 2, amount->image(), amount->mask());
      amount->release();
      if (room <= 12 || title->unscale(title->width()) <= room) break;
    }
    title->set_layer(LAYER_PANELS);
    title->show_at(pos.x, pos.y - title->unscale(title->height()) / 2);
    m_jackpot_sprites[kTitle] = title;
  }
  if (!m_jackpot_sprites[kCards] && !next.leader.empty()) {
    const wxRect r = skin_rect("lobby", "rect_hhj_cards", wxRect(0, 0, 0, 0));
    const wxImage& strip = skin_get_cards(false, 3);
    const int card_w = strip.IsOk() ? strip.GetWidth() / 52 : 0;
    if (card_w > 0) {
      auto* cards = new CSceneBitmap(&get_scene());
      const int gap = jackpot_card_gap(r.width, card_w);
      int x = 0;
      for (int code : jackpot_cards(next.card_mask)) {
        const wxImage card = strip.GetSubImage(wxRect(code * card_w, 0, card_w, strip.GetHeight()));
        wxImage mask(card_w, strip.GetHeight(), true);  // cleared: every pixel shows
        if (card.HasAlpha())
          for (int yy = 0; yy < card.GetHeight(); ++yy)
            for (int xx = 0; xx < card_w; ++xx) {
              const unsigned char m = 255 - card.GetAlpha(xx, yy);
              mask.SetRGB(xx, yy, m, m, m);
            }
        overlay_image(cards, x, 0, card, mask);
        x = cards->width() + gap;
      }
      cards->set_layer(LAYER_PANELS);
      cards->show_at(r.x, r.y + r.height / 2 - cards->unscale(cards->height()) / 2);
      m_jackpot_sprites[kCards] = cards;
    }
  }
  if (!m_jackpot_sprites[kLeader]) {
    const bool nobody = next.leader.empty();
    show_text(m_jackpot_sprites[kLeader], jackpot_leader_text(next.leader), "hhjname",
              skin_pos("lobby", nobody ? "pos_hhj_name2" : "pos_hhj_name", wxPoint(0, 0)), 2);
  }
  if (!m_jackpot_sprites[kTime]) {
    m_jackpot_time_frame = jackpot_time_frame();
    m_jackpot_time_pos = skin_pos("lobby", "pos_hhj_time", wxPoint(0, 0));
    m_jackpot_time_text = jackpot_time_text(jackpot_seconds_left(next.seconds, m_jackpot_since, get_tick_count64()),
                                            m_jackpot_time_frame);
    show_text(m_jackpot_sprites[kTime], m_jackpot_time_text, "hhj", m_jackpot_time_pos, 2, true);
  }
}

void CDlgLobby::tick_jackpot_time()
{
  if (m_jackpot_shown.card_mask == 0 || !m_jackpot_sprites[kTime]) return;
  const wxString text = jackpot_time_text(
      jackpot_seconds_left(m_jackpot_shown.seconds, m_jackpot_since, get_tick_count64()), m_jackpot_time_frame);
  if (text == m_jackpot_time_text) return;
  m_jackpot_time_text = text;
  show_text(m_jackpot_sprites[kTime], text, "hhj", m_jackpot_time_pos, 2, true);
}
