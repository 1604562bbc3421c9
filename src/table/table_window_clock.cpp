// The table window's own clock work: the action clock and the time bank
// (sprites and their countdown timers), the broadcast banner, the close
// timer, and the lobby's notifications to the window.
#include "table/table_window.h"

#include <wx/intl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>

#include "common/debug.h"
#include "controls/chat_list_box.h"
#include "controls/notice_gate.h"
#include "net/events.h"
#include "net/timer_thread.h"
#include "platform/quiet_timer.h"
#include "scene/scene_bitmap.h"
#include "table/table_offers.h"
#include "ui/render_text.h"

namespace {

constexpr int kLayerBanner = 6;

}  // namespace

bool CDlgTabl::timer_running(int id) const
{
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->IsRunning();
}

void CDlgTabl::OnTimer(wxTimerEvent& event) { timer_tick(event.GetId()); }

void CDlgTabl::timer_tick(int id)
{
  if (m_leaving) return;
  switch (id) {
    case TBL_TIMER_CLOSE: request_close(cause_t::room); break;
    case TBL_TIMER_REBUY: apply(m_model.tick_countdown()); break;
    case TBL_TIMER_BANNER: drop_banner(); break;
    case TBL_TIMER_COUNTDOWN: countdown_tick(); break;
    case TBL_TIMER_TIME_BANK: apply(m_model.time_bank_tick()); break;
    case TBL_TIMER_CLOCK: apply(m_model.clock_tick()); break;
    case TBL_TIMER_CHAT: flush_chat(); break;
    default: break;
  }
}

void CDlgTabl::start_close_timer(int ms, bool repeating)
{
  m_timers[TBL_TIMER_CLOSE]->Start(std::max(ms, 1), repeating ? wxTIMER_CONTINUOUS : wxTIMER_ONE_SHOT);
}

void CDlgTabl::show_clock(bool restart)
{
  drop(m_clock_sprite);
  const wxString text = m_model.clock_text();
  wxTimer& timer = *m_timers[TBL_TIMER_CLOCK];
  if (text.empty()) {
    timer.Stop();
    return;
  }
  if (restart || !timer.IsRunning()) timer.Start(1000, wxTIMER_CONTINUOUS);
  if (!backdrop_ready()) return;
  text_style_t style("timeout");
  m_clock_sprite = new CSceneBitmap(&get_scene());
  render_text(m_clock_sprite, false, text, style);
  m_clock_sprite->set_layer(kLayerBanner);
  const wxPoint p = skin_pos("table", "pos_timeout", wxPoint(0, 0));
  // The point is the sprite's bottom-left corner.
  m_clock_sprite->show_at_bottom_left(p.x, p.y, false);
}

void CDlgTabl::show_time_bank()
{
  drop(m_time_bank);
  wxTimer& timer = *m_timers[TBL_TIMER_TIME_BANK];
  if (m_model.time_bank_seat() >= 0) {
    if (!timer.IsRunning()) timer.Start(1000, wxTIMER_CONTINUOUS);
  } else {
    timer.Stop();
  }
  const wxString text = m_model.own_time_bank_text();
  if (text.empty() || !backdrop_ready()) return;
  text_style_t style("timebank");
  m_time_bank = new CSceneBitmap(&get_scene());
  render_text(m_time_bank, false, text, style);
  m_time_bank->set_layer(kLayerBanner);
  const wxPoint p = skin_pos("table", "pos_timebank", wxPoint(0, 0));
  m_time_bank->show_at_bottom_centre(p.x, p.y, false);
}

void CDlgTabl::drop_banner()
{
  m_timers[TBL_TIMER_BANNER]->Stop();
  drop(m_banner);
  flush_damage();
}

void CDlgTabl::show_broadcast(const wxString& text, int32_t flags)
{
  wxString banner;
  int seconds = 0;
  for (const table_effect_t& e : m_model.broadcast(text, flags, banner, seconds))
    if (e.kind == table_effect_kind::chat_line) m_burst.lines.push_back(chat_entry_t{e.text, e.category});
  // Only the last banner of a burst would ever be seen.
  m_burst.banner = banner;
  m_burst.seconds = seconds;
  m_burst.any = true;
  if (m_burst.scheduled) return;
  m_burst.scheduled = true;
  // In a flood (the last drawing, a moment ago, laid out several lines) the
  // next is drawn a chat frame later, in a pass of the main loop of its own.
  const int64_t now = int64_t(get_tick_count64());
  if (m_burst.drawn_lines > 1 && now - m_burst.drawn_ms < kChatFrameMs) {
    m_broadcast_timer->start_once(int(kChatFrameMs - (now - m_burst.drawn_ms)));
    return;
  }
  // Queued behind the broadcasts already waiting: drawn once they are all in.
  CallAfter(&CDlgTabl::flush_broadcasts);
}

void CDlgTabl::flush_chat()
{
  m_timers[TBL_TIMER_CHAT]->Stop();
  if (!m_burst.lines.empty()) {
    std::vector<chat_entry_t> lines;
    lines.swap(m_burst.lines);
    add_chat_lines(lines);
  }
  show_chat_when_due();
}

void CDlgTabl::show_chat_when_due()
{
  if (!m_chat_box || !m_chat_box->changes_waiting()) return;
  const int64_t now = int64_t(get_tick_count64());
  const int64_t wait = m_chat_shown_ms + kChatPaintMs - now;
  if (wait > 0) {
    // The timer brings in the lines that come meanwhile and draws them all.
    if (!m_timers[TBL_TIMER_CHAT]->IsRunning()) m_timers[TBL_TIMER_CHAT]->StartOnce(int(wait));
    return;
  }
  m_chat_shown_ms = now;
  m_chat_box->show_changes();
}

void CDlgTabl::flush_broadcasts()
{
  m_burst.scheduled = false;
  if (m_leaving || !m_burst.any) return;
  m_burst.any = false;
  m_broadcast_timer->stop();
  m_burst.drawn_lines = m_burst.lines.size();
  m_burst.drawn_ms = int64_t(get_tick_count64());
  flush_chat();
  drop_banner();
  const wxString banner = m_burst.banner;
  m_burst.banner.clear();
  if (banner.empty() || !backdrop_ready()) return;
  text_style_t style("table");
  m_banner = new CSceneBitmap(&get_scene());
  render_text(m_banner, false, banner, style);
  m_banner->set_layer(kLayerBanner);
  const wxPoint p = skin_pos(skin_section(), "pos_banner", wxPoint(0, 0));
  m_banner->show_centred_at(p.x, p.y, false);
  if (m_burst.seconds > 0) m_timers[TBL_TIMER_BANNER]->StartOnce(int(std::min(m_burst.seconds, 2000000)) * 1000);
  flush_damage();
}

void CDlgTabl::offer_rebuy(int seconds, bool from_room)
{
  if (!from_room) {
    ask_rebuy(m_model.rebuy_offer(seconds));
    return;
  }
  // The room's offer. While a box of its kind is open (the player's own
  // Rebuy question) it waits and is asked after it, for the time it has
  // left then; it is never answered for the player.
  const offer_box_t probe = m_model.rebuy_offer(seconds);
  const int64_t until = m_clock() + int64_t(seconds) * 1000;
  wxWeakRef<CDlgTabl> self(this);
  gated_room_question(this, probe.caption, probe.style, probe.text, [self, seconds, until] {
    if (!self || self->m_leaving) return;
    int left = seconds;
    if (seconds > 0) {
      const int64_t ms = until - self->m_clock();
      if (ms <= 0) {
        debug_print("table: the room's rebuy offer ran out while another box was open\n");
        return;
      }
      left = int(std::min<int64_t>((ms + 999) / 1000, seconds));
    }
    self->ask_rebuy(self->m_model.rebuy_offer(left));
  });
}

void CDlgTabl::ask_rebuy(const offer_box_t& box)
{
  const int answer = m_ask(box.text, box.caption, box.style, box.seconds, cause_t::room);
  // The window may have started leaving while the box was open.
  if (m_leaving || !box.asks || answer != 5103) return;
  apply(m_model.take_rebuy());
}

void CDlgTabl::OnPoker(wxPokerEvent& e)
{
  switch (e.get_code()) {
    case POKER_EVT_CLOSE: leave(); break;  // the lobby closes every table at its exit
    case POKER_EVT_MODAL_DONE:
      if (m_leave_pending) {
        m_leave_pending = false;
        set_notify_at_zero(false);
        leave();
      } else {
        e.Skip();  // another wait of the window's may want it
      }
      break;
    case POKER_EVT_BROADCAST: {
      const char* blob = e.get_blob();
      const int n = e.get_blob_size();
      if (!blob || n <= 0) break;
      show_broadcast(wxString::FromUTF8(blob, strnlen(blob, size_t(n))), e.get_value());
      break;
    }
    case POKER_EVT_SHOW_DONE: apply(m_model.show_done(e.get_value())); break;
    case POKER_EVT_LOGGED_IN:
      enable_history_button();
      apply(m_model.logged_in());
      break;
    case POKER_EVT_LANGUAGE: OnLanguageChanged(e); break;
    case POKER_EVT_TIMER:  // the animations' ticks from the timer service
      if (e.get_value() >= ANIM_DEAL && e.get_value() <= ANIM_AWARD) anim_step(e.get_value());
      break;
    case POKER_EVT_WAITLIST: apply(m_model.update_seat_buttons(e.get_value() != 0)); break;
    case POKER_EVT_KEY: OnKey(e); break;
    default: e.Skip(); break;
  }
}
