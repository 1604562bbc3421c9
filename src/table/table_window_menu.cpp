// The table window's mouse on the seats: the seat menu (right click), the
// note icon (left click), the note editor, and the chat and picture blocks.
#include "table/table_window.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "controls/popup_menu.h"
#include "scene/scene_bitmap.h"
#include "table/dlg_note.h"
#include "table/player_notes.h"
#include "table/seat_view.h"
#include "ui/modal_stack.h"

namespace {

// Pairs mouse presses with releases to find the seat meant, then opens its menu or its note, or
// asks for the seat. The press handlers store the point, and seat_at decides at the release. The
// seat a command is about travels in m_menu_seat, which must be set before seat_menu_command runs
// and goes back to -1 once used. Note texts are kept in m_notes, so a written note has to pass
// through note_changed before the seats show it.
constexpr int kSeatHot = 100;
// A hot id is a base plus the seat number: 103 is the picture or plate of seat 3, 503 its note
// icon.
constexpr int kNoteHot = 500;

}  // namespace

int CDlgTabl::seat_at(const wxPoint& up, const wxPoint& down, int base) const
{
  CMyScene& scene = const_cast<CDlgTabl*>(this)->get_scene();
  CSceneBitmap* s = scene.hit_test(up);
  // Press and release must hit the same sprite, so dragging from one seat to another does nothing.
  // The region within the sprite is taken from the release point alone.
  if (!s || s != scene.hit_test(down)) return -1;
  const int id = s->hot_id_at(wxPoint(up.x - s->x(), up.y - s->y()));
  // With base 100, ids 100 to 199 pass and 503 is refused. At a nine-seat table 109 gives seat 9,
  // which the last check turns into -1.
  if (id < base || id >= base + 100) return -1;
  const int seat = id - base;
  return seat < m_model.seat_count() ? seat : -1;
}

void CDlgTabl::OnRightDown(wxMouseEvent& event)
{
  // A press while the seat menu is open closes it (outside) or is the menu's.
  if (m_seat_popup && m_seat_popup->OnOtherDown(event)) {
    // Forgets the older press, so that the coming release is not paired with it.
    m_right_down = wxPoint(-1, -1);
    return;
  }
  m_right_down = event.GetPosition();
}

void CDlgTabl::OnRightUp(wxMouseEvent& event)
{
  const int seat = seat_at(event.GetPosition(), m_right_down, kSeatHot);
  m_right_down = wxPoint(-1, -1);
  // Not while the window builds itself again: the seats may move.
  if (seat >= 0 && !m_opening) open_seat_menu(seat, event.GetPosition());
}

void CDlgTabl::OnLeftDown(wxMouseEvent& event)
{
  if (m_seat_popup && m_seat_popup->OnLeftDown(event)) return;
  if (grip_pressed(event.GetPosition())) return;
  m_left_down = event.GetPosition();
  CTableTmpl::OnLeftDown(event);
}

void CDlgTabl::OnLeftUp(wxMouseEvent& event)
{
  // The open menu and then the grip have first claim on the release: what they take reaches
  // neither the seats nor the base class.
  if (m_seat_popup && m_seat_popup->OnLeftUp(event)) return;
  if (grip_released()) return;
  const int seat = seat_at(event.GetPosition(), m_left_down, kNoteHot);
  if (seat >= 0) {
    m_menu_seat = seat;
    seat_menu_command(ID_SEATMENU_NOTE);
    m_menu_seat = -1;
  } else if (const int free = seat_at(event.GetPosition(), m_left_down, kSeatHot); free >= 0) {
    // A click on a seat's picture or name plate asks for that seat.
    seat_clicked(free);
  }
  CTableTmpl::OnLeftUp(event);
}

void CDlgTabl::OnMouseLeave(wxMouseEvent& event)
{
  hover(wxPoint(-1, -1));
  CTableTmpl::OnMouseLeave(event);
}

void CDlgTabl::open_seat_menu(int seat, const wxPoint& at)
{
  if (seat < 0 || seat >= m_model.seat_count() || !m_lobby.is_logged_in()) return;
  const wxString login = m_lobby.login_name();
  const pokerSeatState& st = m_model.seat(seat).state;
  seat_menu_input_t in;
  in.logged_in = true;
  in.seat = seat;
  in.taken = !st.is_free() && !st.name.empty();
  in.my_seat = m_model.my_seat();
  in.small_view = is_small();
  // A free seat has no name to look up, so the note and block fields keep their defaults.
  if (in.taken) {
    in.has_note = !note_of(seat).empty();
    in.chat_blocked = m_lobby.settings_value(login + "_chat", st.name) == kBlocked;
    in.picture_blocked = m_lobby.settings_value(login + "_image", st.name) == kBlocked;
  }
  in.preferred_place = m_model.preferred_place();
  const std::vector<seat_menu_item_t> items = seat_menu_items(in);
  if (items.empty()) return;
  m_menu_seat = seat;
  // A chooser answers at once in place of the skinned menu, and its id counts only if it belongs
  // to an enabled item.
  if (m_menu_chooser) {
    const int id = m_menu_chooser(items, at);
    for (const seat_menu_item_t& item : items)
      if (item.id == id && item.enabled) seat_menu_command(id);
    m_menu_seat = -1;
    return;
  }
  // The skinned menu at the pointer: its choice comes back as a menu
  // command (OnSeatMenu), a press outside it forgets the seat.
  if (!m_seat_popup) {
    m_seat_popup = std::make_unique<CMyPopupMenu>(*this);
    m_seat_popup->on_dismiss([this] {
      m_menu_seat = -1;
      debug_print("table: seat menu closed\n");
    });
  }
  m_seat_popup->close();
  CMyMenu& menu = m_seat_popup->menu();
  menu.clear();
  for (const seat_menu_item_t& item : items) {
    // A negative id marks a separator.
    if (item.id < 0) {
      menu.append_separator();
      continue;
    }
    menu.append(item.id, item.label);
    if (!item.enabled) menu.enable(item.id, false);
  }
  // The menu covers the seat: its tool tip would stay over the menu until
  // the pointer moved.
  hide_tooltip();
  m_seat_popup->popup(at);
  debug_print("table: seat menu of seat %d open\n", seat);
  Refresh(false);
}

// reinit_window calls this first, because the seat the menu stands for may move in the new layout.
void CDlgTabl::close_seat_menu()
{
  if (!m_seat_popup || !m_seat_popup->is_open()) return;
  m_seat_popup->close();
  m_menu_seat = -1;
}

void CDlgTabl::OnSeatMenu(wxCommandEvent& event)
{
  const int id = event.GetId();
  if (m_menu_seat >= 0) seat_menu_command(id);
  m_menu_seat = -1;
}

void CDlgTabl::seat_menu_command(int id)
{
  // Checked again because the login may have ended while the menu was open.
  if (m_menu_seat < 0 || m_menu_seat >= m_model.seat_count() || !m_lobby.is_logged_in()) return;
  switch (id) {
    case ID_SEATMENU_NOTE: OnMenuNote(); break;
    case ID_SEATMENU_BLOCK_CHAT: OnMenuBlock(false); break;
    case ID_SEATMENU_BLOCK_PICTURE: OnMenuBlock(true); break;
    case ID_SEATMENU_SIT_HERE:
    case ID_SEATMENU_PREF_SEAT:
    case ID_SEATMENU_CLEAR_PREF_SEAT: OnMenuPlace(id); break;
    default: break;
  }
}

void CDlgTabl::OnMenuNote()
{
  const int seat = m_menu_seat;
  // Cleared before the modal editor runs, so a menu command arriving meanwhile finds no seat.
  m_menu_seat = -1;
  edit_note(seat);
}

void CDlgTabl::edit_note(int seat)
{
  if (seat < 0 || seat >= m_model.seat_count() || !m_lobby.is_logged_in()) return;
  const pokerSeatState& st = m_model.seat(seat).state;
  if (st.is_free() || st.name.empty() || seat == m_model.my_seat()) return;
  const wxString player = st.name;  // the seat may empty while the editor is open
  const wxString login = m_lobby.login_name();
  // The editor starts from the stored note, not from the copy in m_notes.
  CDlgNote dlg(this, cause_t::player, read_note(note_path(m_notes_root, login, player)));
  if (show_modal(&dlg, this) != wxID_OK) return;
  // A failed write leaves the cached text and the icons as they were.
  if (!write_note(m_notes_root, login, player, dlg.get_text())) return;
  note_changed(player);
  m_lobby.note_changed(player);
}

void CDlgTabl::OnMenuBlock(bool picture)
{
  const int seat = m_menu_seat;
  const pokerSeatState& st = m_model.seat(seat).state;
  if (st.is_free() || st.name.empty() || seat == m_model.my_seat()) return;
  // Blocks are stored per login and kind with the player's name as key: login "ann" uses
  // "ann_chat" and "ann_image".
  const wxString section = m_lobby.login_name() + (picture ? "_image" : "_chat");
  m_lobby.set_settings_value(section, st.name, toggled_block_value(m_lobby.settings_value(section, st.name)));
  m_menu_seat = -1;
  if (picture) draw_seat(seat);
}

void CDlgTabl::OnMenuPlace(int id)
{
  if (m_model.my_seat() < 0 || is_small()) return;
  const int seat = m_menu_seat;
  m_menu_seat = -1;
  if (id == ID_SEATMENU_CLEAR_PREF_SEAT)
    m_model.forget_preferred_place();
  else
    apply(m_model.move_own_seat_to(seat, id == ID_SEATMENU_PREF_SEAT));
}

wxString CDlgTabl::note_of(int seat)
{
  if (seat < 0 || seat >= m_model.seat_count() || !m_lobby.is_logged_in()) return wxString();
  const pokerSeatState& st = m_model.seat(seat).state;
  if (st.is_free() || st.name.empty()) return wxString();
  const wxString login = m_lobby.login_name();
  // The line break keeps login and name apart: "ab" with "c" and "a" with "bc" give different
  // keys.
  const wxString key = login + '\n' + st.name;
  auto it = m_notes.find(key);
  // An empty note is cached too, so a player without one is not looked up again at each drawing.
  if (it == m_notes.end()) it = m_notes.emplace(key, read_note(note_path(m_notes_root, login, st.name))).first;
  return it->second;
}

void CDlgTabl::note_changed(const wxString& player)
{
  // Erased before the drawing, since note_of would otherwise return the old text.
  m_notes.erase(m_lobby.login_name() + '\n' + player);
  for (int i = 0; i < m_model.seat_count(); ++i) {
    const pokerSeatState& st = m_model.seat(i).state;
    if (!st.is_free() && st.name == player) draw_seat(i);
  }
  flush_damage();
}

void CDlgTabl::draw_note_icon(int seat)
{
  if (!backdrop_ready() || seat >= m_model.seat_count()) return;
  m_seats[size_t(seat)]->show_note_icon(!note_of(seat).empty());
}
