// Typed characters reach the active top-level window first: the program's
// event filter hands every wxEVT_CHAR to it as POKER_EVT_KEY (data: the key
// event, for the time of the call). A table window moves such keys into its
// chat edit; a window that does not handle the event leaves the key to the
// focused control. GUI thread only.
#pragma once

class wxEvent;
class wxWindow;

// The filter's answer for one event: wxEventFilter::Event_Processed when
// `active` kept the key, else Event_Skip (also for every other event type
// and when no window is active).
int offer_typed_key(wxEvent& event, wxWindow* active);
// The same for the window the program finds active (what its event filter
// uses).
int offer_typed_key(wxEvent& event);
