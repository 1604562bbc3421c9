// The showdown of the table model: hands shown, pots awarded, and the
// question whether to show or muck the own hand.
#include "table/table_model.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "hands/hand.h"
#include "hands/hand_texts.h"
#include "net/msg_ids.h"
#include "table/history_lines.h"
#include "table/pot_records.h"
#include "table/seat_records.h"
#include "table/showdown_texts.h"
#include "ui/markup.h"

std::unique_ptr<CHand> CTableModel::seat_hand(int seat) const
{
  return evaluate_cards(m_table.game, m_seats[size_t(seat)].state.cards, m_table.board_cards());
}

// 46 MSG_SHOW_CARDS: w3 seat; b16..b22 the cards, ended by 254.
void CTableModel::on_show_cards(table_effects_t& fx, const tableEventOut& h)
{
  auto s = decode_show_cards(h, m_table.seats);
  if (!s) return;
  seat_view_t& v = m_seats[size_t(s->seat)];
  v.state.cards = s->cards;
  v.showed = true;
  std::unique_ptr<CHand> hand = seat_hand(s->seat);
  showdown_kind kind = showdown_kind::not_compared;
  int kicker_rank = -1;
  wxString hand_en;
  if (hand) {
    shown_hand_t shown;
    shown.name = escape_markup(v.state.name);
    // Hands shown before the showdown (all in earlier) are not compared.
    if (m_table.stage == STAGE_SHOWDOWN) {
      const int cmp = m_best_shown ? compare_hands(hand.get(), m_best_shown.get()) : 0;
      kind = showdown_compare(true, m_first_shown, cmp);
      if (kind == showdown_kind::kicker_win && hand->hi_result.decisive_kicker >= 0)
        kicker_rank = card_rank(hand->hi_result.decisive_kicker);
    }
    hand_en = describe_hand_en(hand.get());
    shown.hand_text = escape_markup(describe_hand(hand.get()));
    shown.kind = kind;
    shown.kicker_rank = kicker_rank;
    shown.hilo = is_hilo_game(m_table.game);
    if (shown.hilo) {
      shown.low_found = hand->checkLoCards()->found != 0;
      shown.low_text = escape_markup(describe_lo_hand(hand.get()));
    }
    for (const wxString& line : shown_hand_lines(shown)) dealer(fx, line, 2);
    if (kind != showdown_kind::not_compared) {
      if (becomes_best_shown(kind)) {
        m_best_shown = std::move(hand);
        m_best_seat = s->seat;
      }
      m_first_shown = false;
    }
  }
  v.hand_en = hand_en;
  history(hh_shows_line(v.state.name, s->cards, hand_en, kind, rank_name(kicker_rank, false)));
  fx.push_back({table_effect_kind::seat, s->seat});
}

// 48 MSG_POT_WON: w3 entry count; b16 pot index (signed), b17 kind, b18 -1:
// no description; P count x {u32 seat, i32 amount}.
void CTableModel::on_pot_won(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n)
{
  const pot_won_t won = decode_pot_won(h, p, n, m_table.seats);
  const bool cents = real_money();
  if (won.kind == POT_KIND_CANCELLED) {
    dealer(fx, hand_cancelled_line(m_table.hand_id), 2);
    return;
  }
  const bool single = m_table.pot == won.total;
  const wxString hh_name_of_pot = hh_pot_name(won.kind, won.pot_index, single);
  std::vector<wxString> names;
  for (const pot_win_t& w : won.winners) {
    seat_view_t& v = m_seats[size_t(w.seat)];
    v.state.chips = add_money(v.state.chips, w.amount);
    v.won = add_money(v.won, w.amount);
    history(hh_collected_line(v.state.name, w.amount, cents, hh_name_of_pot));
    names.push_back(escape_markup(v.state.name));
    fx.push_back({table_effect_kind::seat, w.seat});
  }
  // The winning hand is the last winner's: its low on a low half.
  wxString hand_text;
  if (won.describe && !won.winners.empty()) {
    if (std::unique_ptr<CHand> hand = seat_hand(won.winners.back().seat))
      hand_text = escape_markup(won.kind == POT_KIND_LOW ? describe_lo_hand(hand.get()) : describe_hand(hand.get()));
  }
  dealer(fx, pot_won_chat_line(won.kind, won.pot_index, names, won.total, cents, hand_text), 2);
  // The award leaves the pot; an emptied pot leaves the table and the pots
  // behind it move down. A pot split high and low is awarded by two
  // records, so the first half leaves the rest of the pot in place.
  if (won.total != 0 && won.pot_index_valid(m_table.pot_count)) {
    const size_t at = size_t(won.pot_index);
    m_table.pots[at] = clamp_money(int64_t(m_table.pots[at]) - won.total);
    if (m_table.pots[at] <= 0) {
      std::move(m_table.pots.begin() + long(at) + 1, m_table.pots.end(), m_table.pots.begin() + long(at));
      m_table.pots.back() = 0;
      --m_table.pot_count;
    }
  }
  fx.push_back({table_effect_kind::pots});
}

// 1042 MSG_SHOW_MUCK_REQUEST: w4 non-zero when the own hand won. The
// player's option answers at once (muck); otherwise the Show and Muck
// buttons ask.
void CTableModel::on_show_muck_request(table_effects_t& fx, const tableEventOut& h)
{
  if (m_my_seat < 0) {
    debug_print("table: show-or-muck question without an own seat ignored\n");
    return;
  }
  if (auto_muck(show_muck_request_won(h), m_lobby.option("opt_dont_show_winning"),
                m_lobby.option("opt_muck_losing_hands"))) {
    send(fx, MSG_SHOW_MUCK, 0, false);
    return;
  }
  m_turn_flags = TURN_SHOW | TURN_MUCK;
  m_buttons = make_action_buttons(m_turn_flags, m_turn, turn_context());
  m_time_bank_button = false;
  fx.push_back({table_effect_kind::buttons});
}
