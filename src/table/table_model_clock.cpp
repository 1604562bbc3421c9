// The table model's action clock (record 1088 and its countdown) and time
// banks (record 1089 and its countdown; button 204 asks for the own one).
#include "table/table_model.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "net/msg_ids.h"
#include "table/seat_records.h"
#include "table/table_offers.h"
#include "ui/markup.h"

namespace {

// The clock's format as shipped; a translation that does not hold exactly
// one "%02d" falls back to it.
const char* const kClockFormat = "Time left:\n[w20 %02d] secs";

// Counting every '%' also turns down a text with a second specifier or an escaped "%%", so
// clock_text passes Format a text that takes exactly the one integer it supplies.
bool one_number(const wxString& format)
{
  return format.Freq('%') == 1 && format.Find("%02d") != wxNOT_FOUND;
}

}  // namespace

// Empty while no clock runs, which is how the display learns that there is nothing to draw. With 7
// seconds left the shipped format gives "Time left:\n[w20 07] secs".
wxString CTableModel::clock_text() const
{
  if (m_clock_seconds < 1 || m_clock_format.empty()) return wxString();
  const wxString format = one_number(m_clock_format) ? m_clock_format : wxString(kClockFormat);
  return wxString::Format(format, int(m_clock_seconds));
}

// Adds an effect only when a clock was running, so repeated calls cause no extra redraws.
void CTableModel::clock_off(table_effects_t& fx)
{
  if (m_clock_seconds <= 0) return;
  m_clock_seconds = 0;
  fx.push_back({table_effect_kind::clock});
}

// The effect goes out even when the count reaches or already stands at 0: at the step from 1 to 0
// clock_text turns empty, and the display has to be told.
table_effects_t CTableModel::clock_tick()
{
  table_effects_t fx;
  if (m_clock_seconds > 0) --m_clock_seconds;
  fx.push_back({table_effect_kind::clock});
  return fx;
}

// 1088 MSG_TIME_WARNING: w3 seat, w4 seconds to act.
void CTableModel::on_time_warning(table_effects_t& fx, const tableEventOut& h)
{
  auto t = decode_time_warning(h, m_table.seats);
  if (!t) return;
  if (t->seconds <= 0) {  // no clock to run
    clock_off(fx);
    return;
  }
  const seat_view_t& v = m_seats[size_t(t->seat)];
  // The name goes into a dealer line that carries markup, so its own characters must not be read
  // as such.
  const wxString name = escape_markup(v.state.name);
  if (t->seat == m_my_seat) {
    // The numbered arguments let a translation put the name and the seconds in another order.
    dealer(fx, wxString::Format(wxPLURAL("%1$s, it's your turn. You have %2$d second to act...",
                                         "%1$s, it's your turn. You have %2$d seconds to act...", unsigned(std::max<int32_t>(t->seconds, 0))),
                                name, int(t->seconds)),
           1);
    // With nothing left in the bank there is no button to offer. m_time_bank_seat stays as it is,
    // so this shows the bank without starting its countdown; that waits for record 1089.
    if (v.state.time_bank > 0) {
      m_own_time_bank = true;
      m_time_bank_button = true;
      fx.push_back({table_effect_kind::time_bank, t->seat});
      fx.push_back({table_effect_kind::buttons});
    }
    sound(fx, "timeout.wav", true);
  } else {
    dealer(fx, wxString::Format(wxPLURAL("%1$s has %2$d second to act...", "%1$s has %2$d seconds to act...",
                                         unsigned(std::max<int32_t>(t->seconds, 0))),
                                name, int(t->seconds)),
           2);
  }
  m_clock_seconds = t->seconds;
  m_clock_format = _("Time left:\n[w20 %02d] secs");
  table_effect_t e{table_effect_kind::clock};
  e.force = true;  // the countdown starts
  fx.push_back(e);
}

// The own bank is shown through a flag that own_time_bank_text reads, another player's as the
// status text of the seat. The seat indexes m_seats unchecked, so callers test its range first.
void CTableModel::show_time_bank(table_effects_t& fx, int seat)
{
  seat_view_t& v = m_seats[size_t(seat)];
  if (seat == m_my_seat)
    m_own_time_bank = true;
  else
    v.status = minutes_seconds_text(v.state.time_bank);
  fx.push_back({table_effect_kind::time_bank, seat});
  fx.push_back({table_effect_kind::seat, seat});
}

// 1089 MSG_TIME_BANK: w3 seat, w4 non-zero while it runs, w5 seconds left.
void CTableModel::on_time_bank(table_effects_t& fx, const tableEventOut& h)
{
  // The seat comes straight from the record and is used as an index below, hence the range test.
  const int seat = h.w[3];
  if (seat < 0 || seat >= m_table.seats) {
    debug_print("table: time bank of seat %d dropped\n", seat);
    return;
  }
  seat_view_t& v = m_seats[size_t(seat)];
  v.state.time_bank = h.w[5];
  m_clock_seconds = 0;  // the clock goes away
  fx.push_back({table_effect_kind::clock});
  show_time_bank(fx, seat);
  if (h.w[4] != 0) {
    // From here time_bank_tick counts this seat down. The button goes because the bank it asks for
    // is already running.
    m_time_bank_seat = seat;
    if (seat == m_my_seat && m_time_bank_button) {
      m_time_bank_button = false;
      fx.push_back({table_effect_kind::buttons});
    }
  } else {
    // This must follow show_time_bank, which has just set the flag or the status again. The seat
    // -1 makes later ticks do nothing.
    m_time_bank_seat = -1;
    m_own_time_bank = false;
    v.status.clear();
    fx.push_back({table_effect_kind::time_bank, seat});
  }
}

// Counts down locally between records; the next 1089 overwrites the value with its own. At 0 the
// bank stays shown until a record ends it.
table_effects_t CTableModel::time_bank_tick()
{
  table_effects_t fx;
  const int seat = m_time_bank_seat;
  if (seat < 0 || seat >= m_table.seats) return fx;
  seat_view_t& v = m_seats[size_t(seat)];
  if (v.state.time_bank > 0) --v.state.time_bank;
  show_time_bank(fx, seat);
  return fx;
}

wxString CTableModel::own_time_bank_text() const
{
  if (!m_own_time_bank || m_my_seat < 0) return wxString();
  return "[w0035" + minutes_seconds_text(m_seats[size_t(m_my_seat)].state.time_bank) + "]";
}

// Only asks: the flags and the countdown change when on_time_bank handles a 1089 record.
table_effects_t CTableModel::request_time_bank()
{
  table_effects_t fx;
  if (!m_has_snapshot) return fx;
  send(fx, MSG_TIME_BANK, 0, false);
  return fx;
}
