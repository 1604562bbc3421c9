// The lobby's part for the tournament windows: record 1064 of a tourney
// without a window opens one; record 1072 teaches the shared table cache
// before it goes on; records 67 and 1072, which carry a table id, go to the
// window of the table's tourney. GUI thread only.
#pragma once

#include "net/events.h"

class CDlgTLobby;

// True when the record was taken (the lobby routes it no further).
bool route_tourney_record(wxServerEvent& event);

// Opens the window of a record 1064; null when the record is too short to
// hold a tourney (no window then).
CDlgTLobby* open_tourney_window(uint64_t tourney_id, const void* payload, size_t size);
