// The records a tournament table receives about its tournament (moves,
// level clock and level changes, the end, breaks, hand-by-hand play, the
// pause, rebuys, finishing places) and the two that also reach cash tables
// (the sit-out time-out and the wait for players who add chips), with the
// banners they leave on the table.
#include "table/table_model.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "table/record_words.h"
#include "table/tourney_table_texts.h"

namespace {

constexpr int kStyleInfoOk = 2052;
constexpr int kStyleErrorOk = 516;
constexpr int kStyleWarnOk = 260;
constexpr int kStyleOk = 4;

constexpr int kMovedCloseMs = 60000;
constexpr int kClosedCloseMs = 300000;
constexpr int kTableClosedCloseMs = 60000;
constexpr int kLevelBannerSeconds = 5;
constexpr int kNoticeSeconds = 3;

}  // namespace

void CTableModel::show_banner(table_effects_t& fx, banner_id id)
{
  // The effect carries the banner as it stands now: a timed show is a
  // one-time event, not a state a later redraw repeats.
  const table_banner_t& b = m_banners.get(id);
  table_effect_t e;
  e.kind = table_effect_kind::banner;
  e.value = int32_t(id);
  e.text = b.text;
  e.category = int32_t(b.show);
  e.amount = b.seconds;
  fx.push_back(e);
}

bool CTableModel::handle_tourney(table_effects_t& fx, int msg, const tableEventOut& h, const void* p, size_t n)
{
  const bool tournament = is_tournament_table(m_id);
  switch (msg) {
    case MSG_TABLE_MOVED: {
      // 1074: w3, w4 the new table's id (low, high); w5 non-zero: confirm with 1075.
      if (h.w[5] != 0) send(fx, MSG_TO_MY_TABLE, 0, false);
      const uint64_t to = uint64_t(uint32_t(h.w[3])) | uint64_t(uint32_t(h.w[4])) << 32;
      box(fx, table_moved_text(to), _("Tourney Info"), kStyleInfoOk);
      table_effect_t t;
      t.kind = table_effect_kind::close_timer;
      t.value = kMovedCloseMs;
      fx.push_back(t);
      return true;
    }
    case MSG_TOURNEY_TIMES:
      // 1069: w5 minutes to the next level, w6 to the next break.
      m_table.minutes_to_level = h.w[5];
      m_table.minutes_to_break = h.w[6];
      fx.push_back({table_effect_kind::info});
      return true;
    case MSG_LIMITS_UP: {
      // 1076: P = the new running level and the next one (2 x 28 bytes).
      CPayloadReader r(p, n);
      auto running = read_level_info(r, 0);
      auto next = read_level_info(r, kLevelInfoSize);
      if (!running || !next) {
        debug_print("table: level change of %zu bytes dropped\n", n);
        return true;
      }
      m_level = *running;
      m_next_level = *next;
      const limits_up_t texts = limits_up_texts(m_table, m_level);
      m_banners.centre = table_banner_t{texts.banner, banner_show::hidden, 0};
      m_banners.centre_pending = true;
      show_banner(fx, banner_id::centre);
      dealer(fx, texts.dealer, 2);
      fx.push_back({table_effect_kind::title});
      fx.push_back({table_effect_kind::info});
      return true;
    }
    case MSG_TOURNEY_CLOSED: {
      // 1078: w3 1 finished, 2 cancelled, else this table closed.
      m_banners.centre = table_banner_t{tourney_closed_text(h.w[3]), banner_show::shown, 0};
      m_banners.centre_pending = false;
      m_banners.break_time = m_banners.hand_by_hand = m_banners.notice = table_banner_t();
      m_banners.countdown = false;
      for (banner_id id : {banner_id::centre, banner_id::break_time, banner_id::hand_by_hand, banner_id::notice})
        show_banner(fx, id);
      table_effect_t c;
      c.kind = table_effect_kind::countdown;
      c.value = 0;
      fx.push_back(c);
      table_effect_t t;
      t.kind = table_effect_kind::close_timer;
      t.value = h.w[3] != 0 ? kClosedCloseMs : kTableClosedCloseMs;
      t.force = true;  // repeating while the player stays
      fx.push_back(t);
      return true;
    }
    case MSG_TOURNEY_BREAK:
      // 1097: w3 break minutes, w4 break seconds (the rebuy time left).
      if (!m_banners.hand_running) m_banners.break_flag = true;
      m_table.break_seconds = h.w[4];
      m_table.break_state = h.w[3];
      show_break_banner(fx, h.w[3]);
      fx.push_back({table_effect_kind::info});
      return true;
    case MSG_HAND_BY_HAND: {
      // 1098: w3 bit 0 hand-by-hand play on / off.
      if (h.w[3] & 1)
        m_table.flags |= TABLE_HAND_BY_HAND;
      else
        m_table.flags &= uint8_t(~TABLE_HAND_BY_HAND);
      m_banners.notice = table_banner_t{(h.w[3] & 1) ? _("Tourney will be played hand-by-hand.")
                                                     : _("Hand-by-hand mode ended. Resuming normal play."),
                                        banner_show::timed, kNoticeSeconds};
      show_banner(fx, banner_id::notice);
      show_hand_by_hand_banner(fx);
      return true;
    }
    case MSG_TABLE_PAUSED:
      // 1101: w3 bit 0 paused / running.
      if (h.w[3] & 1)
        m_table.flags |= TABLE_PAUSED;
      else
        m_table.flags &= uint8_t(~TABLE_PAUSED);
      fx.push_back({table_effect_kind::info});
      return true;
    case MSG_REBUY_PHASE:
      // 1118: w3 the new rebuy kind.
      m_table.rebuy_kind = h.w[3];
      return true;
    case MSG_REBUY_RESULT: {
      // 1119: w3 result (0 done, -1, -2, -4, -5, -6 refused), w4 chips received.
      const money_t own = m_my_seat >= 0 ? m_seats[size_t(m_my_seat)].state.chips : 0;
      auto r = rebuy_result_text(h.w[3], h.w[4], m_table, own);
      if (!r) return true;
      if (r->done) {
        box(fx, r->text, r->caption, kStyleOk);
        dealer(fx, r->text, 1);
      } else {
        box(fx, r->text, r->caption, kStyleErrorOk);
      }
      return true;
    }
    case MSG_SITOUT_TIMEOUT: {
      // 1095: w3 the player's own seat, w4 minutes left (0: removed).
      auto seat = header_seat(h, 3, m_table.seats);
      if (!seat || *seat != m_my_seat) {
        debug_print("table: sit-out time-out for seat %d (own seat %d) ignored\n", int(h.w[3]), m_my_seat);
        return true;
      }
      box(fx, sitout_timeout_text(name_of(*seat), h.w[4]), _("Information"), h.w[4] > 0 ? kStyleWarnOk : kStyleErrorOk);
      return true;
    }
    case MSG_WAIT_FOR_REBUYS: {
      // 64: w3 seconds, w6 non-zero: offer the player a rebuy.
      if (tournament) {
        if (m_table.rebuy_kind <= 0) return true;
        dealer(fx, wxString::Format(wxPLURAL("Waiting %d second for players to rebuy...",
                                             "Waiting %d seconds for players to rebuy...", unsigned(std::max<int32_t>(h.w[3], 0))),
                                    int(h.w[3])),
               2);
        if (m_my_seat >= 0 && h.w[6] != 0) {
          table_effect_t e;
          e.kind = table_effect_kind::offer_rebuy;
          e.value = std::max<int32_t>(h.w[3], 0);
          e.force = true;  // the room asks, not the player's click
          fx.push_back(e);
        }
        return true;
      }
      dealer(fx, wxString::Format(wxPLURAL("Waiting %d second for players to add money...",
                                           "Waiting %d seconds for players to add money...", unsigned(std::max<int32_t>(h.w[3], 0))),
                                  int(h.w[3])),
             2);
      if (m_my_seat >= 0 && m_seats[size_t(m_my_seat)].state.chips < m_table.small_bet) {
        table_effects_t more = add_chips();
        fx.insert(fx.end(), more.begin(), more.end());
      }
      return true;
    }
    case MSG_PLAYER_FINISHED: {
      // 1073: packed header (seat, place, prize, won tourney, prize kind).
      const player_finished_t f = decode_player_finished(h);
      if (f.seat < 0 || f.seat >= m_table.seats) {
        debug_print("table: finishing place of seat %d dropped\n", int(f.seat));
        return true;
      }
      const finished_texts_t texts = player_finished_texts(f, name_of(f.seat));
      dealer(fx, texts.dealer, 2);
      history(texts.history);
      if (f.seat == m_my_seat) box(fx, texts.box, _("Thank you!"), kStyleOk);
      return true;
    }
    default: return false;
  }
}

void CTableModel::show_break_banner(table_effects_t& fx, int32_t minutes)
{
  m_banners.hand_by_hand = table_banner_t();
  m_banners.waiting_first_hand = false;
  m_banners.break_minutes_shown = minutes;
  show_banner(fx, banner_id::hand_by_hand);
  bool countdown = false;
  const wxString text = break_banner_text(minutes, m_table, is_tournament_table(m_id), countdown);
  if (minutes > 0 && is_tournament_table(m_id) && m_table.rebuy_kind != 0 && m_table.rebuy_kind != 1)
    m_table.break_seconds = 0;  // the add-on period has no countdown
  if (minutes == 0) m_banners.break_flag = false;
  m_banners.break_time =
      table_banner_t{text, m_banners.break_flag ? banner_show::shown : banner_show::hidden, 0};
  show_banner(fx, banner_id::break_time);
  if (countdown != m_banners.countdown) {
    m_banners.countdown = countdown;
    table_effect_t c;
    c.kind = table_effect_kind::countdown;
    c.value = countdown ? 1 : 0;
    fx.push_back(c);
  }
}

void CTableModel::show_hand_by_hand_banner(table_effects_t& fx)
{
  m_banners.hand_by_hand = table_banner_t();
  if (m_table.flags & TABLE_HAND_BY_HAND)
    m_banners.hand_by_hand =
        table_banner_t{_("Tournament is now played hand-by-hand.\nWaiting for other tables to finish."),
                       m_banners.waiting_first_hand ? banner_show::shown : banner_show::hidden, 0};
  show_banner(fx, banner_id::hand_by_hand);
}

table_effects_t CTableModel::tick_countdown()
{
  table_effects_t fx;
  if (!m_banners.countdown) return fx;
  if (m_table.break_seconds >= 1) --m_table.break_seconds;
  show_break_banner(fx, m_banners.break_minutes_shown);
  return fx;
}

void CTableModel::tourney_snapshot(table_effects_t& fx)
{
  m_banners.hand_running = m_table.stage != STAGE_NONE;
  m_banners.break_flag = false;
  show_break_banner(fx, m_table.break_state);
  if (m_table.break_state != 0 && !m_banners.hand_running) {
    m_banners.break_flag = true;
    m_banners.break_time.show = m_banners.break_time.text.empty() ? banner_show::hidden : banner_show::shown;
    show_banner(fx, banner_id::break_time);
  }
  m_banners.waiting_first_hand = !m_banners.break_flag && !m_banners.hand_running;
}

void CTableModel::tourney_new_hand(table_effects_t& fx)
{
  m_banners.hand_running = true;
  m_banners.waiting_first_hand = false;
  if (!m_banners.break_time.text.empty() || !m_banners.hand_by_hand.text.empty()) {
    m_banners.break_time = m_banners.hand_by_hand = table_banner_t();
    show_banner(fx, banner_id::break_time);
    show_banner(fx, banner_id::hand_by_hand);
  }
  m_banners.break_flag = false;
  if (m_banners.countdown) {
    m_banners.countdown = false;
    table_effect_t c;
    c.kind = table_effect_kind::countdown;
    c.value = 0;
    fx.push_back(c);
  }
  if (m_banners.centre_pending) {
    m_banners.centre_pending = false;
    m_banners.centre.show = banner_show::timed;
    m_banners.centre.seconds = kLevelBannerSeconds;
    show_banner(fx, banner_id::centre);
    // The sprite hides itself; a later redraw must not bring it back.
    m_banners.centre.show = banner_show::hidden;
  }
}

void CTableModel::tourney_hand_end(table_effects_t& fx)
{
  m_banners.hand_running = false;
  if (!m_banners.break_time.text.empty() && m_banners.break_minutes_shown != 0 && !m_banners.break_flag) {
    m_banners.break_flag = true;
    m_banners.break_time.show = banner_show::shown;
    show_banner(fx, banner_id::break_time);
  } else if ((m_table.flags & TABLE_HAND_BY_HAND) && !m_banners.waiting_first_hand) {
    m_banners.waiting_first_hand = true;
    show_hand_by_hand_banner(fx);
  }
}
