// Link targets: what a click on a hot region with a target text does.
//   "trny:<number>"  open the tournament window (id = number << 10)
//   "hand:<digits>"  the hand in the web hand history, when logged in
//   "sbcmd:<number>" POKER_EVT_SBCMD with that value to the clicked window
//   "http://..." / "https://..." the default browser (through open_url)
// Anything else is ignored. GUI thread only.
//
// The hand-history address carries the player's session id: it never goes
// to the debug output, and the hand id must be digits only (a target from
// mark-up cannot add parameters to it).
#pragma once

#include "net/events.h"

#include <wx/string.h>

#include <cstdint>

// What a link needs of the lobby window (CDlgLobby implements it).
class CLinkServices {
public:
  // Brings the table or tournament window forward, or asks the server to
  // open it; 0 does nothing.
  virtual void open_table(uint64_t id) = 0;
  virtual bool is_logged_in() const = 0;
  virtual int32_t get_user_id() const = 0;
  virtual uint64_t get_session_id() const = 0;

protected:
  ~CLinkServices() = default;
};

// The window that owns the clicked region: queues a copy of the event to
// itself (wxQueueEvent), so it is handled after the click.
class CEventPoster {
public:
  virtual void post_event(const wxPokerEvent& event) = 0;

protected:
  ~CEventPoster() = default;
};

// Follows `target`. `lobby` may be null (no main frame): tournament and hand
// links then do nothing. `backend` is the back-end address
// (backend_address()); addresses open through open_url.
void handle_target(const wxString& target, CLinkServices* lobby, CEventPoster& window, const wxString& backend);

// The hand-history page of a hand, or empty when the hand id is not a
// non-empty run of digits.
wxString hand_history_address(const wxString& backend, int32_t user_id, uint64_t session_id,
                              const wxString& hand_id);
