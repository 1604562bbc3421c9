/*
 * Wraps a typed character in a program event and lets the active window's handlers decide whether
 * the focused control still gets it.
 */
#include "ui/typed_keys.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include "net/events.h"

int offer_typed_key(wxEvent& event, wxWindow* active)
{
  if (event.GetEventType() != wxEVT_CHAR || !active) return wxEventFilter::Event_Skip;
  wxPokerEvent key(POKER_EVT_KEY);
  // The pointer holds only because ProcessEvent runs synchronously; a handler must not keep it.
  key.set_data(reinterpret_cast<intptr_t>(&event));
  key.SetEventObject(active);
  key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
  return active->GetEventHandler()->ProcessEvent(key) ? wxEventFilter::Event_Processed : wxEventFilter::Event_Skip;
}

int offer_typed_key(wxEvent& event) { return offer_typed_key(event, wxGetActiveWindow()); }
