/*
 * Builds the seat menu in two groups, one about another player in the clicked seat and one about
 * the user's own place, and works out the value a block toggle writes.
 */
#include "table/seat_menu.h"

#include <wx/intl.h>

std::vector<seat_menu_item_t> seat_menu_items(const seat_menu_input_t& in)
{
  std::vector<seat_menu_item_t> items;
  if (!in.logged_in || in.seat < 0) return items;
  // A watcher has my_seat -1, so no seat counts as own.
  const bool own = in.my_seat >= 0 && in.seat == in.my_seat;
  if (in.taken && !own) {
    items.push_back({ID_SEATMENU_NOTE, in.has_note ? _("Edit player note") : _("Make a note on this player")});
    items.push_back(
        {ID_SEATMENU_BLOCK_CHAT, in.chat_blocked ? _("Enable player chat") : _("Disable player chat")});
    items.push_back({ID_SEATMENU_BLOCK_PICTURE,
                     in.picture_blocked ? _("Enable player image") : _("Disable player image")});
  }
  if (!in.small_view && in.my_seat >= 0) {
    // A separator is needed only when the player group came first.
    if (!items.empty()) items.push_back({-1, wxString()});
    if (!own) items.push_back({ID_SEATMENU_SIT_HERE, _("Sit here")});
    items.push_back({ID_SEATMENU_PREF_SEAT, _("Set as my preferred seat")});
    items.push_back({ID_SEATMENU_CLEAR_PREF_SEAT, _("Forget my preferred seat"), in.preferred_place >= 0});
  }
  return items;
}

wxString toggled_block_value(const wxString& current)
{
  // Any value other than kBlocked, an empty one included, becomes kBlocked.
  return current == kBlocked ? kNotBlocked : kBlocked;
}

