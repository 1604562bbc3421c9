// Seating, buy-in and adding chips: the seat request (record 70) and its
// answers, the buy-in dialog's result (records 55 and 50), the reserved
// plate (1128), the refusals (20052), chips added at the table (1090) and
// the rebuy / add-chips button.
#include "table/table_model.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "table/record_words.h"
#include "table/seating_texts.h"

namespace {

// Message-box styles (the toolkit's flags): error icon and OK, warning icon
// with one OK.
constexpr int kStyleErrorOk = 516;
constexpr int kStyleWarnOk = 256;

// Results of the buy-in dialog as buy_in_answer reads them: the first accepts, the second asks for
// play chips, and anything else counts as a refusal.
constexpr int kResultOk = 5100;
constexpr int kResultFreeChips = 201;

}  // namespace

// Only queues the box as an effect; its place in the list is its order among the other effects of
// the same call.
void CTableModel::box(table_effects_t& fx, const wxString& text, const wxString& caption, int style)
{
  table_effect_t e;
  e.kind = table_effect_kind::message_box;
  e.text = text;
  e.caption = caption;
  e.value = style;
  fx.push_back(e);
}

// Applies one seating record to the model and appends the resulting effects. It returns true for
// each message type it knows, even when the record is dropped as invalid, and false only for types
// that are not handled here.
bool CTableModel::handle_seating(table_effects_t& fx, int msg, const tableEventOut& h)
{
  const int seats = m_table.seats;
  switch (msg) {
    case MSG_RESERVE_SEAT: {
      // 70: w3 status (-1 failed, -2 not enough money, else reserved), w4 the minimum buy-in.
      const int32_t status = h.w[3];
      if (status == -1 || status == -2) {
        if (status == -1) debug_print("reserve seat failed\n");
        // Releases the pending request; while it is set, click_seat ignores further clicks.
        m_requested_seat = -1;
        box(fx,
            status == -1 ? _("Seat reservation failed!") : _("You don't have enough money to reserve a seat!"),
            _("Error"), kStyleErrorOk);
        return true;
      }
      // An answer counts only while a request is pending and the player has no seat. Otherwise a
      // late one would open a buy-in for seat -1 or for a second seat.
      if (m_requested_seat < 0 || m_my_seat >= 0) {
        debug_print("table: seat reservation without a request ignored\n");
        return true;
      }
      table_effect_t e;
      e.kind = table_effect_kind::buy_in;
      e.seat = m_requested_seat;
      // The value is -1 while a seat is being taken, where add_chips puts the seat's current
      // chips. buy_in_answer tells the two cases apart by the same sign in its chips argument.
      e.value = -1;
      e.amount = h.w[4];
      fx.push_back(e);
      return true;
    }
    case MSG_SEAT_RESERVED: {
      // 1128: w3 seat, w4 non-zero: the seat's "reserved" plate.
      auto seat = header_seat(h, 3, seats);
      if (!seat) return true;
      seat_view_t& v = m_seats[size_t(*seat)];
      // Clearing touches the plate only while it is the reserved one, so a different plate set in
      // the meantime survives.
      if (h.w[4] != 0)
        v.plate = 15;
      else if (v.plate == 15)
        v.plate = -1;
      fx.push_back({table_effect_kind::seat, *seat});
      return true;
    }
    case MSG_REQUEST_SEAT_FAILED: {
      // 20052: w3 seat, w4 reason 1..7, w5 the rejoin minimum (reason 6).
      const int32_t reason = h.w[4];
      debug_print("request seat failed, reason: %d\n", int(reason));
      const seat_refusal_t r = seat_refusal_texts(reason, h.w[5], real_money());
      dealer(fx, r.dealer);
      m_requested_seat = -1;
      if (!r.box.empty()) box(fx, r.box, _("Request seat failed"), kStyleWarnOk);
      // Reason 6 also queues a new request for the same seat. The pending seat was released above,
      // and a seat index outside the table queues nothing.
      if (reason == 6) {
        if (auto seat = header_seat(h, 3, seats)) {
          table_effect_t e;
          e.kind = table_effect_kind::request_seat;
          e.seat = *seat;
          fx.push_back(e);
        }
      }
      return true;
    }
    case MSG_ADD_MORE_MONEY: {
      // 1090: w3 seat, w4 amount added, w5 the seat's chips after it (the
      // seat shows its chips plus w4; w5 is not trusted over that sum).
      auto seat = header_seat(h, 3, seats);
      if (!seat) return true;
      seat_view_t& v = m_seats[size_t(*seat)];
      // add_money saturates at the limits of money_t, so a large amount cannot wrap the chips
      // around.
      v.state.chips = add_money(v.state.chips, h.w[4]);
      const added_money_t lines = added_money_lines(v.state.name, h.w[4], is_tournament_table(m_id),
                                                    m_table.rebuy_kind, m_table.rebuy_price, real_money());
      dealer(fx, lines.chat, 2);
      history(lines.history);
      fx.push_back({table_effect_kind::seat, *seat});
      return true;
    }
    default: return false;
  }
}

// Starts a request for a clicked seat. Nothing happens before the snapshot has arrived, while
// another request is pending, or for an index outside the table.
table_effects_t CTableModel::click_seat(int seat)
{
  table_effects_t fx;
  if (!m_has_snapshot || m_requested_seat >= 0 || seat < 0 || seat >= m_table.seats) return fx;
  m_requested_seat = seat;
  request_seat(fx);
  return fx;
}

// Unlike click_seat, this replaces a request that is still pending.
table_effects_t CTableModel::request_seat_at(int seat)
{
  table_effects_t fx;
  if (!m_has_snapshot || seat < 0 || seat >= m_table.seats) return fx;
  m_requested_seat = seat;
  request_seat(fx);
  return fx;
}

// Either sends the reservation for m_requested_seat or gives it up. Each path that gives up must
// reset the member to -1, or click_seat would stay blocked with no answer on its way. The login
// prompt comes after the seat tests, so it appears only for a seat that could be taken.
void CTableModel::request_seat(table_effects_t& fx)
{
  if (is_tournament_table(m_id)) {
    m_requested_seat = -1;
    return;
  }
  // The sign is tested first because a negative value must not index m_seats.
  if (m_requested_seat >= 0 && !m_seats[size_t(m_requested_seat)].state.is_free()) {
    m_requested_seat = -1;
    return;
  }
  if (m_my_seat >= 0) {
    m_requested_seat = -1;
    return;
  }
  if (!m_lobby.is_logged_in()) {
    fx.push_back({table_effect_kind::show_login});
    m_requested_seat = -1;
    return;
  }
  if (m_requested_seat < 0) return;
  send(fx, MSG_RESERVE_SEAT, m_requested_seat, false);
}

// Opens the buy-in for a seat directly, without sending a reservation first, and marks the effect
// as forced.
table_effects_t CTableModel::take_seat(int seat, money_t minimum)
{
  table_effects_t fx;
  if (!m_has_snapshot || seat < 0 || seat >= m_table.seats) return fx;
  // The waiting-list choice on the action buttons is withdrawn.
  fx = update_seat_buttons(false);
  // Recorded so that buy_in_answer can release it when the player declines.
  m_requested_seat = seat;
  table_effect_t e;
  e.kind = table_effect_kind::buy_in;
  e.seat = seat;
  e.value = -1;
  e.amount = minimum;
  e.force = true;
  fx.push_back(e);
  return fx;
}

// Turns the dialog's result into records to send. Negative chips mean that a seat is being taken;
// zero or more mean that chips are added to the own seat, where a cancelled dialog sends nothing.
table_effects_t CTableModel::buy_in_answer(int seat, money_t chips, int result, money_t amount,
                                           const wxString& password)
{
  table_effects_t fx;
  if (chips < 0) {
    // Taking a seat: the server always hears the answer, with the password.
    CRecordWriter w;
    w.append_text(password);
    table_effect_t e;
    e.kind = table_effect_kind::send;
    // The top bit is set in unsigned arithmetic because the constant does not fit a positive
    // int32_t.
    e.record.w[0] = int32_t(uint32_t(MSG_REQUEST_SEAT) | 0x80000000u);
    e.record.set_id(m_id);
    e.record.w[3] = seat;
    e.record.w[4] = result == kResultOk ? 1 : 0;
    e.record.w[5] = amount;
    e.payload.assign(w.data().begin(), w.data().end());
    fx.push_back(e);
    if (result == kResultFreeChips) send(fx, MSG_REQUEST_PLAY_CHIPS, 0, false);
    // After an acceptance the request stays pending, which keeps further clicks out. A refusal
    // releases it only if it is still for this seat, so an answer from an older dialog cannot
    // cancel a newer request.
    if (result != kResultOk && m_requested_seat == seat) m_requested_seat = -1;
    return fx;
  }
  // Adding chips.
  if (result == kResultOk)
    send(fx, MSG_ADD_MORE_MONEY, amount, false);
  else if (result == kResultFreeChips)
    send(fx, MSG_REQUEST_PLAY_CHIPS, 0, false);
  return fx;
}

table_effects_t CTableModel::add_chips()
{
  table_effects_t fx;
  if (m_my_seat < 0) return fx;
  const money_t chips = m_seats[size_t(m_my_seat)].state.chips;
  // With a maximum of 10000, a seat holding 10000 gets no dialog and one holding 9999 does;
  // fixed-limit tables skip this cap.
  if (m_table.limit != LIMIT_FIXED && chips >= m_table.max_buyin) return fx;
  table_effect_t e;
  e.kind = table_effect_kind::buy_in;
  e.seat = m_my_seat;
  e.value = chips;
  e.amount = 0;
  fx.push_back(e);
  return fx;
}

table_effects_t CTableModel::rebuy_button()
{
  table_effects_t fx;
  if (m_my_seat < 0) return fx;
  if (is_tournament_table(m_id)) {
    if (m_table.rebuy_kind <= 0) return fx;
    const seat_view_t& me = m_seats[size_t(m_my_seat)];
    // With an extra in the price, a player still in the running hand is refused; after folding, or
    // between hands, the offer goes through.
    if (m_table.rebuy_extra != 0 && me.dealt_in && !me.folded && m_banners.hand_running) {
      box(fx, _("Rebuys are allowed only at the end of the hand in knockout tourneys!"), _("Error"), kStyleErrorOk);
      return fx;
    }
    table_effect_t e;
    e.kind = table_effect_kind::offer_rebuy;
    e.value = 0;
    fx.push_back(e);
    return fx;
  }
  // At a play-money table a balance below 500 asks for new play chips instead of opening the
  // buy-in: 499 asks, 500 opens it.
  if (real_money() || m_lobby.play_money_balance() >= 500) return add_chips();
  send(fx, MSG_REQUEST_PLAY_CHIPS, 0, false);
  return fx;
}
