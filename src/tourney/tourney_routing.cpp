/*
 * Takes server records for tournament windows and queues them on the window found by id. A tourney
 * record without a window opens one, while records that carry a table id are first mapped to their
 * tourney. A true result means the record was taken, even when no window was there to receive it.
 */
#include "tourney/tourney_routing.h"

#include "common/debug.h"
#include "net/main_frame.h"
#include "net/msg_ids.h"
#include "tourney/dlg_tlobby.h"
#include "tourney/tourney_lobby_link.h"
#include "ui/keyboard_owner.h"
#include "ui/my_base.h"
#include "ui/record_routing.h"

#include <wx/intl.h>

namespace {

// Null both when no window has the id and when it belongs to another kind of window.
CDlgTLobby* tourney_window(uint64_t id) { return dynamic_cast<CDlgTLobby*>(find_table_window(id)); }

// A table id is the tourney id + index + 1, so clearing these bits leads back to the tourney:
// table index 4 of tourney 0x1400 is 0x1405, which masks to 0x1400.
constexpr uint64_t kTableBits = 0x3ff;

}  // namespace

CDlgTLobby* open_tourney_window(uint64_t tourney_id, const void* payload, size_t size)
{
  tourney_record_t record;
  // This decoding only tests the size; the window is given the raw payload.
  if (decode_tourney_record(payload, size, record) == tourney_decode_t::too_short) return nullptr;
  auto* window = new CDlgTLobby(tourney_id, payload, size, take_opening_cause(tourney_id));
  register_table_window(window);
  if (!window->Create(nullptr, wxID_ANY, _("Tourney Lobby"), wxDefaultPosition, wxDefaultSize,
                      wxDEFAULT_FRAME_STYLE, "frame")) {
    // The window was registered before Create, so it has to leave the registry before it is
    // deleted, or lookups would find a dangling pointer.
    unregister_table_window(window);
    delete window;
    return nullptr;
  }
  return window;
}

bool route_tourney_record(wxServerEvent& event)
{
  const tableEventOut* rec = event.get_record();
  if (!rec) return false;
  switch (rec->msg()) {
    case MSG_TOURNEY_INFO:
      if (CDlgTLobby* w = tourney_window(rec->id())) {
        w->enqueue(event);
      } else if (open_tourney_window(rec->id(), event.get_payload(), size_t(event.get_payload_size()))) {
        // The new tournament window takes the player's attention: the lobby
        // steps aside (unless one of its dialogs runs).
        if (auto* lobby = dynamic_cast<CMyBase*>(get_main_frame())) {
          debug_print("lobby: minimised for tourney %llX\n", static_cast<unsigned long long>(rec->id()));
          lobby->minimize();
        }
      }
      return true;
    case MSG_TABLE_USERS:
      if (CTourneyLobby* lobby = tourney_lobby())
        lobby->get_table_users_cache().update_tuser_list(*rec, event.get_payload(), size_t(event.get_payload_size()));
      if (CDlgTLobby* w = tourney_window(rec->id() & ~kTableBits)) w->enqueue(event);
      return true;
    case MSG_FIND_TUSER:
      if (CDlgTLobby* w = tourney_window(rec->id() & ~kTableBits)) w->enqueue(event);
      return true;
    default: return false;
  }
}
