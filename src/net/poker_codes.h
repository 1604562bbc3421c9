// The notification codes of wxPokerEvent (net/events.h), in a header of
// their own so that plain code can name them without the toolkit.
#pragma once

// Notification codes of wxPokerEvent (the event id is the code).
enum {
  POKER_EVT_MODAL_DONE = 1,      // a window's last modal child ended; posted to itself
  POKER_EVT_SHOW_LOGIN = 2,      // lobby runs the login dialog; blob: optional 8-byte window id
  POKER_EVT_CONNECTED = 3,       // connection thread: handshake done
  POKER_EVT_DISCONNECTED = 4,    // connection thread: at start and on every broken link
  POKER_EVT_LOGGED_IN = 5,       // lobby to table/tournament windows (processed)
  POKER_EVT_DIE_NOW = 6,         // modal stack empty while closing; lobby shuts down
  POKER_EVT_LANGUAGE = 7,        // lay out again (through the record queue)
  POKER_EVT_TIMER = 8,           // timer thread; value: the timer id
  POKER_EVT_AUTOCOMPLETE = 9,    // combo box to itself after a typed key
  POKER_EVT_WAITLIST = 10,       // lobby to a table window; value 0 or 1
  POKER_EVT_CLOSE = 11,          // table/tournament window closes
  POKER_EVT_BUYIN = 12,          // table window opens the buy-in dialog
  POKER_EVT_BROADCAST = 13,      // value: flag word; blob: NUL-terminated text
  POKER_EVT_SHOW_DONE = 14,      // a sprite's timed display ended; value: its user value
  POKER_EVT_HTTP = 15,           // HTTP thread; value: request id; object: the response
  POKER_EVT_SBCMD = 16,          // "sbcmd:" link; value: the number
  POKER_EVT_KEY = 17,            // character event (processed); data: the wxKeyEvent*
};
inline constexpr int kPokerEventCodeCount = 17;
