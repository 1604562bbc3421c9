// The raise edit of the own turn: typed totals checked against the turn's
// limits, and Enter placing the bet or raise.
#include "table/table_model.h"

wxString CTableModel::raise_total_text() const
{
  const turn_context_t ctx = turn_context();
  const int64_t total = int64_t(ctx.in_front) + m_turn.call_amount + m_turn.raise_amount;
  return money_display_text(clamp_money(total), real_money());
}

std::optional<int> CTableModel::type_raise(const wxString& text, table_effects_t& fx)
{
  if (!m_buttons.raise_controls) return std::nullopt;
  const raise_limits_t l = raise_limits();
  const money_t base = clamp_money(int64_t(turn_context().in_front) + m_turn.call_amount);
  wxString refusal;
  const std::optional<money_t> increment = typed_raise_increment(l, text, real_money(), base, &refusal);
  if (!increment) {
    // The slider stays; button 207 drops its amount, so that neither a
    // click nor Enter bets an amount read from an earlier text.
    if (refusal != m_turn.raise_refusal) {
      m_turn.raise_refusal = refusal;
      rebuild_buttons(fx);
    }
    return std::nullopt;
  }
  set_raise_amount(fx, *increment);
  return raise_slider_position(l, *increment);
}

table_effects_t CTableModel::enter_raise(const wxString& text)
{
  table_effects_t fx;
  if (!(m_buttons.words[2] & (TURN_BET | TURN_RAISE))) return table_effects_t();
  type_raise(text, fx);
  // A refused text is told in the chat by the click.
  const table_effects_t sent = click(207);
  fx.insert(fx.end(), sent.begin(), sent.end());
  return fx;
}
