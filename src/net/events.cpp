/*
 * Defines the two events and how their owned bytes are resized or copied; an empty vector stands
 * for no bytes.
 */
#include "net/events.h"

wxDEFINE_EVENT(wxEVT_POKER, wxPokerEvent);
wxDEFINE_EVENT(wxEVT_SERVER, wxServerEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxPokerEvent, wxEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxServerEvent, wxEvent);

// The code is stored as the event id, which is what EVT_POKER entries match.
wxPokerEvent::wxPokerEvent(int code) : wxMyEventBase(code, wxEVT_POKER) {}

void wxPokerEvent::resize_blob(int n)
{
  if (n <= 0) {
    m_blob.clear();
    m_blob.shrink_to_fit();
    return;
  }
  m_blob.resize(size_t(n), 0);
}

wxServerEvent::wxServerEvent() : wxMyEventBase(0, wxEVT_SERVER) {}

wxServerEvent::wxServerEvent(const tableEventOut& header, const char* payload, int size)
    : wxMyEventBase(0, wxEVT_SERVER), m_record(header)
{
  if (size > 0 && payload) m_payload.assign(payload, payload + size);
}

void wxServerEvent::set_record(const tableEventOut& header, const char* payload, int size)
{
  m_record = header;
  // Without the else branch, an earlier payload would stay under the new header.
  if (size > 0 && payload) m_payload.assign(payload, payload + size);
  else m_payload.clear();
}
