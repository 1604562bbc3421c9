// The lobby's room services beside the lists: player pictures, the
// player's presence at tables, the waiting lists (the Join waitlist button,
// the server's answers and its table offers), seats reserved from a waiting
// list, and the find-player dialog.
#include "lobby_window.h"

#include "common/debug.h"
#include "controls/list_ctrl.h"
#include "controls/menu_cover.h"
#include "controls/msg_box.h"
#include "lobby/dlg_find_player.h"
#include "lobby/dlg_waitlist.h"
#include "lobby/record_dispatch.h"
#include "lobby/user_list.h"
#include "lobby/waitlist.h"
#include "net/msg_ids.h"
#include "ui/keyboard_owner.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"

#include <wx/intl.h>

bool CDlgLobby::get_player_image(int32_t user_id, int32_t picture_id, wxImage& image)
{
  return m_pictures->get_player_image(user_id, picture_id, image);
}

void CDlgLobby::upload_player_picture(const wxImage& picture) { m_pictures->upload(picture); }

table_presence_t* CDlgLobby::get_table_presence(uint64_t id)
{
  return m_presence.get_table_presence(id, find_table(id), is_logged_in(), get_login_name());
}

std::optional<seat_offer_t> CDlgLobby::take_seat_reservation(uint64_t table_id)
{
  return m_seat_offers.take_seat_reservation(table_id);
}

bool CDlgLobby::relay_room_record(const tableEventOut& h, const char* p, uint32_t n)
{
  switch (h.msg()) {
  case MSG_WAITLIST_JOINED:
  case MSG_WAITLIST_LEFT:
  case MSG_WAITLIST_JOIN_FAILED:
  case MSG_WAITLIST_LEAVE_FAILED: OnSrv_WaitListState(h); return true;
  case MSG_WAIT_FOR_TABLE: OnSrv_waitfortable(h, p, n); return true;
  case MSG_REQUEST_SEAT_WAITING: OnSrv_requestSeatWaiting(h); return true;
  default: return m_pictures->relay(h, p, n);
  }
}

void CDlgLobby::send_waitlist_event(uint64_t table_id, int value)
{
  auto* window = dynamic_cast<CTableTmpl*>(find_table_window(table_id));
  if (!window) return;
  wxPokerEvent event(POKER_EVT_WAITLIST);
  event.set_value(value);
  window->GetEventHandler()->ProcessEvent(event);
}

// --- waiting lists ---------------------------------------------------------------

// Button 101 (Join waitlist), shown on the cash lists while a table is
// selected.
void CDlgLobby::OnBtnJoinWaitList()
{
  const int list = current_list();
  const CMyListCtrl* l = m_table_lists[size_t(list - 1)];
  const int row = l ? l->get_selection() : -1;
  const auto* row_table = row >= 0 ? static_cast<const lobby_table_t*>(l->get_item_data(row)) : nullptr;
  if (!row_table) return;
  const lobby_table_t table = *row_table;  // the dialog and the records work on a copy
  table_presence_t* presence = get_table_presence(table.id);
  const int state = presence->state;
  CDlgWaitList dialog(this, cause_t::player, table, is_logged_in(), state, int(table.waiting_list.size()));
  debug_print("lobby: waitlist dialog\n");
  const int result = show_modal(&dialog, this);
  if (result == kWaitThisTable) {
    presence = get_table_presence(table.id);
    presence->request_sent = true;
    send(waitlist_record(table.id, state), {});
    send_waitlist_event(table.id, 0);
  } else if (result == kWaitByCriteria) {
    send(pack_criteria(criteria_for_table(table, dialog.get_min_players(), dialog.get_list_value(),
                                          dialog.get_extra())),
         {});
  }
}

// Records 1062 (joined), 1063 (left), 20056 and 20057 (join or leave
// refused): words 1-2 the table id.
void CDlgLobby::OnSrv_WaitListState(const tableEventOut& h)
{
  table_presence_t* presence = get_table_presence(h.id());
  if (h.msg() == MSG_WAITLIST_JOINED) presence->state = 2;
  else if (h.msg() == MSG_WAITLIST_LEFT) presence->state = 0;
  send_waitlist_event(h.id(), 1);
}

// Record 1094: a table that matches the player's criteria has a seat;
// header bytes 15-22 the offered table's id. One offer is shown at a time;
// an offer of another table meanwhile is shown after it.
void CDlgLobby::OnSrv_waitfortable(const tableEventOut& h, const char*, uint32_t) { ask_table_offer(h); }

// The dialog runs no loop of its own: the answer the player gives meanwhile
// in another dialog acts at once, and this one's answer acts when given.
void CDlgLobby::ask_table_offer(std::optional<tableEventOut> offer)
{
  for (; offer && !m_closing; offer = m_wait_offers.next_offer()) {
    const auto table = m_wait_offers.on_offer(*offer, m_table_map);
    if (!table) {
      if (m_wait_offers.offer_open()) {
        debug_print("lobby: table offer waits its turn\n");
        return;
      }
      debug_print("lobby: table offer dropped\n");
      continue;
    }
    auto* dialog = new CDlgWaitEnd(this, cause_t::room, *table);
    debug_print("lobby: table offer\n");
    ask_modal(dialog, this, [this, asked = *offer](int result) {
      if (const auto answer = m_wait_offers.on_answer(result, asked)) {
        if (answer->w[0] == MSG_JOIN_TABLE) note_player_opens(answer->id());
        send(*answer, {});
      }
      // The next offer once this dialog has gone.
      CallAfter([this] {
        if (!m_closing) ask_table_offer(m_wait_offers.next_offer());
      });
    });
    return;
  }
}

// Record 54: words 1-2 the table id, 3 the seat index, 4 the minimum buy-in.
// A seat is reserved for the player from the table's waiting list. Offers
// are asked one after the other: one that comes while another is asked
// waits for its turn. The box runs no loop of its own: the answer acts the
// moment the player gives it, whatever other box is open. An offer of a
// seat outside the table, or one more than the queue holds, is refused as
// it comes.
void CDlgLobby::OnSrv_requestSeatWaiting(const tableEventOut& h)
{
  const lobby_table_t* table = find_table(h.id());
  if (!table) return;
  const seat_offer_t offer{h.id(), h.w[3], h.w[4]};
  const auto id = static_cast<unsigned long long>(offer.table_id);
  switch (m_seat_questions.add(offer, table->max_seats)) {
  case seat_offer_arrival_t::queued: break;
  case seat_offer_arrival_t::repeat:
    debug_print("lobby: seat offer %llX seat %d again: asked once\n", id, int(offer.seat));
    return;
  case seat_offer_arrival_t::no_such_seat:
    debug_print("lobby: seat offer %llX seat %d refused: the table has %d seats\n", id, int(offer.seat),
                int(table->max_seats));
    return;
  case seat_offer_arrival_t::full:
    debug_print("lobby: seat offer %llX seat %d refused: %zu offers wait\n", id, int(offer.seat),
                m_seat_questions.waiting());
    return;
  }
  if (m_seat_questions.asking()) {
    debug_print("lobby: seat offer %llX seat %d waits its turn\n",
                static_cast<unsigned long long>(offer.table_id), int(offer.seat));
    return;
  }
  ask_next_seat_offer();
}

void CDlgLobby::ask_next_seat_offer()
{
  if (m_closing) {
    m_seat_questions.clear();
    return;
  }
  if (const auto next = m_seat_questions.start_next()) ask_seat_offer(*next);
}

void CDlgLobby::ask_seat_offer(const seat_offer_t& offer)
{
  // The row may have gone while the offer waited (a reconnect empties the
  // lists): the question is still asked, without the table's name.
  const lobby_table_t* table = find_table(offer.table_id);
  const notice_box_t box = seat_offer_box(table ? markup_to_plain(table->name) : wxString());
  CMyBase* owner = this;
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(offer.table_id))) {
    // The table comes up under the question; the keyboard stays where the
    // player types.
    window->bring_to_front(cause_t::room);
    owner = window;
  }
  debug_print("lobby: seat offer %llX seat %d asked\n", static_cast<unsigned long long>(offer.table_id),
              int(offer.seat));
  ask_message_box(owner, box.text, box.caption, int(MB_YES_RESULTS | MB_ICON_ASK), cause_t::room,
                  [this, offer, over_window = owner != this](int answer) {
                    on_seat_offer_answer(offer, answer == wxID_YES, over_window);
                    m_seat_questions.answered();
                    // The next offer once this box has gone.
                    CallAfter([this] { ask_next_seat_offer(); });
                  });
}

void CDlgLobby::on_seat_offer_answer(const seat_offer_t& offer, bool yes, bool over_window)
{
  // Closing: the box was cancelled, not answered.
  if (m_closing) return;
  debug_print("lobby: seat offer %llX seat %d answered %s\n", static_cast<unsigned long long>(offer.table_id),
              int(offer.seat), yes ? "yes" : "no");
  // Answered: the player no longer waits at the table.
  get_table_presence(offer.table_id)->state = 0;
  if (!yes) {
    // Declined over the table's window, the room hears it. Asked without
    // one, nothing goes: the room keeps or times out its reservation.
    if (over_window) send(seat_decline_record(offer.table_id, offer.seat), seat_decline_payload());
    return;
  }
  // The window may have opened or closed while the box was up.
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(offer.table_id))) {
    window->take_seat(offer.seat, offer.min_buyin);
    return;
  }
  m_seat_offers.add(offer);
  open_table(offer.table_id);
}

// --- find player ----------------------------------------------------------------------

// Menu 503.
void CDlgLobby::OnMenuFindPlayer()
{
  CDlgFindPlayer dialog(this, cause_t::player, *this);
  debug_print("lobby: find player dialog\n");
  show_modal(&dialog, this);
}

// --- the open menu above the lists -----------------------------------------------------

void CDlgLobby::update_menu_cover()
{
  const wxRect r = open_menu_rect(m_menu_bar);
  if (r.IsEmpty() && !m_menu_cover) return;
  if (!m_menu_cover) m_menu_cover = new CMenuCover(*this, this);
  const std::vector<wxRect> parts = open_menu_rects(m_menu_bar);
  if (!r.IsEmpty() && (r != m_menu_cover->covered() || parts != m_menu_cover->parts())) {
    wxString list;
    for (const wxRect& p : parts) list += wxString::Format("%d,%d,%d,%d;", p.x, p.y, p.width, p.height);
    debug_print("lobby: menu cover at %d,%d,%d,%d parts %s\n", r.x, r.y, r.width, r.height,
                static_cast<const char*>(list.utf8_str()));
  }
  m_menu_cover->cover(r, parts);
}
