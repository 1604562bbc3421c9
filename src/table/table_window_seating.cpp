// The table window's part of seating, buy-in and the tournament records:
// the seat click, the buy-in dialog and the boxes the records ask for (run
// after the record is released), the tournament banners, the close timer
// (8) and the rebuy countdown (9).
#include "table/table_window.h"

#include <wx/intl.h>
#include <wx/timer.h>

#include <cstring>

#include "common/debug.h"
#include "common/scoped_flag.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "scene/scene_bitmap.h"
#include "table/dlg_buyin.h"
#include "ui/modal_stack.h"
#include "ui/render_text.h"

namespace {

constexpr int kLayerBanner = 6;

}  // namespace

void CDlgTabl::init_seating()
{
  m_buyin_runner = [](CDlgTabl& table, money_t chips, money_t minimum, money_t& amount, wxString& password) {
    const money_t balance =
        table.m_model.real_money() ? table.m_lobby.real_money_balance() : table.m_lobby.play_money_balance();
    // Opened by the player's click on a seat or answer to a box.
    CDlgBuyIn dialog(&table, cause_t::player, table.m_model.table(), chips, minimum, balance);
    table.m_buyin_dialog = &dialog;
    const int result = show_modal(&dialog, &table);
    table.m_buyin_dialog = nullptr;
    amount = dialog.chosen_amount();
    password = dialog.password();
    return result;
  };
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { rebuy_clicked(); }, ID_TBL_BUYIN);
  // The lobby asks an open table to add chips (bound last: seen first).
  Bind(wxEVT_POKER, [this](wxPokerEvent& e) {
    if (e.get_code() == POKER_EVT_BUYIN && !m_leaving)
      apply(m_model.add_chips());
    else
      e.Skip();
  });
}

void CDlgTabl::release_record()
{
  if (!m_current) return;
  wxServerEvent* event = m_current;
  m_current = nullptr;
  queue().done(*event);
}

void CDlgTabl::seat_clicked(int seat)
{
  if (!m_leaving) apply(m_model.click_seat(seat));
}

void CDlgTabl::take_seat(int seat, int minimum)
{
  if (!m_leaving) apply(m_model.take_seat(seat, minimum));
}

void CDlgTabl::rebuy_clicked()
{
  if (!m_leaving) apply(m_model.rebuy_button());
}

wxTimer* CDlgTabl::close_timer() const
{
  auto it = m_timers.find(TBL_TIMER_CLOSE);
  return it == m_timers.end() ? nullptr : it->second.get();
}

wxTimer* CDlgTabl::countdown_timer() const
{
  auto it = m_timers.find(TBL_TIMER_REBUY);
  return it == m_timers.end() ? nullptr : it->second.get();
}

void CDlgTabl::run_effect(const table_effect_t& e)
{
  switch (e.kind) {
    case table_effect_kind::message_box:
      // A record's box is the room's: it runs no loop of its own.
      m_ask(e.text, e.caption, e.value, 0, m_in_record ? cause_t::room : cause_t::player, [](int) {});
      break;
    case table_effect_kind::buy_in: {
      if (m_buyin_open && e.force && e.seat == m_buyin_seat_taken) {
        // The open dialog takes that very seat: its answer is the offer's.
        debug_print("table: buy-in for seat %d open already\n", e.seat);
        break;
      }
      if (m_buyin_open && e.force) {
        // The player took a seat from the waiting list while this dialog
        // was open: it ends as cancelled (its own answer still goes to the
        // room) and the offered seat's dialog opens after it.
        m_next_buyin = e;
        if (m_buyin_dialog) m_buyin_dialog->EndModal(wxID_CANCEL);
        debug_print("table: the open buy-in gives way to seat %d\n", e.seat);
        break;
      }
      if (m_buyin_open) {
        debug_print("table: buy-in dialog already open\n");
        break;
      }
      money_t amount = 0;
      wxString password;
      int result;
      {
        const scoped_flag_t open(m_buyin_open);
        m_buyin_seat_taken = e.value < 0 ? e.seat : -1;
        result = m_buyin_runner(*this, e.value, e.amount, amount, password);
        m_buyin_seat_taken = -1;
      }
      // The window may have been asked to close while the dialog ran.
      if (!m_leaving) apply(m_model.buy_in_answer(e.seat, e.value, result, amount, password));
      for (size_t i = 0; i < password.length(); ++i) password[i] = ' ';
      if (m_next_buyin) {
        const table_effect_t next = *m_next_buyin;
        m_next_buyin.reset();
        if (!m_leaving) run_effect(next);
      }
      break;
    }
    case table_effect_kind::offer_rebuy: offer_rebuy(e.value, e.force); break;
    case table_effect_kind::request_seat: apply(m_model.request_seat_at(e.seat)); break;
    case table_effect_kind::show_login: {
      wxPokerEvent show(POKER_EVT_SHOW_LOGIN);
      const uint64_t id = get_id();
      show.resize_blob(int(sizeof id));
      std::memcpy(show.get_blob(), &id, sizeof id);
      main_frame_post(show);
      break;
    }
    case table_effect_kind::banner: draw_banner(e); break;
    case table_effect_kind::close_timer: start_close_timer(e.value, e.force); break;
    case table_effect_kind::countdown:
      if (wxTimer* t = countdown_timer()) {
        if (!e.value)
          t->Stop();
        else if (!t->IsRunning())
          t->Start(1000, wxTIMER_CONTINUOUS);
      }
      break;
    default: break;
  }
}

void CDlgTabl::draw_banner(const table_effect_t& e)
{
  if (e.value < 0 || e.value >= int32_t(m_banner_sprites.size())) return;
  CSceneBitmap*& sprite = m_banner_sprites[size_t(e.value)];
  drop(sprite);
  const auto show = banner_show(e.category);
  if (e.text.empty() || !backdrop_ready()) return;
  text_style_t style("table");
  if (banner_id(e.value) == banner_id::break_time) {
    style.hspace = style.vspace = 10;
    style.spacing_in_pixels = true;
  }
  sprite = new CSceneBitmap(&get_scene());
  render_text(sprite, false, e.text, style);
  sprite->set_layer(kLayerBanner);
  // Centred on the table's banner point (scaled by the sprite's placement).
  const wxPoint at = skin_pos(skin_section(), "pos_banner", wxPoint(0, 0));
  if (show == banner_show::timed)
    sprite->show_timed_centred(e.amount, at.x, at.y, true, 0);
  else if (show == banner_show::shown)
    sprite->show_centred_at(at.x, at.y, true);
}
