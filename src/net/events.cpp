#include "net/events.h"

#include <cstring>

#include "common/debug.h"

wxDEFINE_EVENT(wxEVT_POKER, wxPokerEvent);
wxDEFINE_EVENT(wxEVT_SERVER, wxServerEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxPokerEvent, wxEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxServerEvent, wxEvent);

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
  if (size > 0 && payload) {
    m_payload = new char[size_t(size)];
    std::memcpy(m_payload, payload, size_t(size));
    m_size = size;
  }
}

wxServerEvent::wxServerEvent(const wxServerEvent& other)
    : wxMyEventBase(other), m_record(other.m_record)
{
  copy_payload_from(other);
}

wxServerEvent& wxServerEvent::operator=(const wxServerEvent& other)
{
  if (this == &other) return *this;
  wxMyEventBase::operator=(other);
  m_record = other.m_record;
  free_payload();
  copy_payload_from(other);
  return *this;
}

wxServerEvent::~wxServerEvent() { free_payload(); }

void wxServerEvent::set_record(const tableEventOut& header, char* payload, int size)
{
  free_payload();
  m_record = header;
  // No payload without a size: an empty block is not taken (it stays the
  // caller's).
  if (payload && size > 0) {
    m_payload = payload;
    m_size = size;
  }
}

void wxServerEvent::detach_payload()
{
  m_payload = nullptr;
  m_size = 0;
}

void wxServerEvent::free_payload()
{
  delete[] m_payload;
  m_payload = nullptr;
  m_size = 0;
}

void wxServerEvent::copy_payload_from(const wxServerEvent& other)
{
  // A payload exists only with a size above 0.
  MV_ASSERT(!other.m_payload || other.m_size > 0);
  if (!other.m_payload) return;
  m_payload = new char[size_t(other.m_size)];
  std::memcpy(m_payload, other.m_payload, size_t(other.m_size));
  m_size = other.m_size;
}
