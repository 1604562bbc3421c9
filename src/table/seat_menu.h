// The seat menu of a table window (a right click on a seat): the note on
// the player, blocking the player's chat and picture, and moving the own
// place at the table. Which items it holds is decided here, without a
// window; the block lists are settings sections of the logged-in player.
#pragma once

#include <wx/string.h>

#include <vector>

// Menu ids of the seat menu.
enum : int {
  ID_SEATMENU_NOTE = 410,
  ID_SEATMENU_BLOCK_CHAT = 412,
  ID_SEATMENU_BLOCK_PICTURE = 413,
  ID_SEATMENU_SIT_HERE = 415,
  ID_SEATMENU_PREF_SEAT = 417,
  ID_SEATMENU_CLEAR_PREF_SEAT = 418,
};

struct seat_menu_item_t {
  int id = -1;  // -1: a separator
  wxString label;
  bool enabled = true;
};

// What the menu depends on.
struct seat_menu_input_t {
  bool logged_in = false;
  int seat = -1;             // the clicked seat
  bool taken = false;        // a player sits there
  int my_seat = -1;          // -1: the player watches
  bool small_view = false;
  bool has_note = false;
  bool chat_blocked = false;
  bool picture_blocked = false;
  int preferred_place = -1;  // -1: none set
};

// The items in order; empty: no menu.
std::vector<seat_menu_item_t> seat_menu_items(const seat_menu_input_t& in);

// Block list values: "blocked", and "on" (not blocked; a missing key too).
inline const char* const kBlocked = "blocked";
inline const char* const kNotBlocked = "on";
// The value a toggle writes after `current`.
wxString toggled_block_value(const wxString& current);
