/*
 * Keeps the event's payload: three numbers and one malloc'd block that belongs to a single event.
 * Copying, which Clone() relies on, duplicates the block, and both the text and the byte setter go
 * through resize_blob().
 */
#include "updater/upd_event.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace upd {

wxDEFINE_EVENT(wxEVT_UPD, wxPokerEvent);

wxPokerEvent::wxPokerEvent(int code) : wxMyEventBase(code, wxEVT_UPD) {}

// The member initialisers have already made m_blob null, so the assignment finds nothing to free.
wxPokerEvent::wxPokerEvent(const wxPokerEvent& other) : wxMyEventBase(other) { *this = other; }

wxPokerEvent& wxPokerEvent::operator=(const wxPokerEvent& other)
{
  if (this == &other) return *this;
  wxMyEventBase::operator=(other);
  m_data = other.m_data;
  m_value = other.m_value;
  m_total = other.m_total;
  free_blob();
  if (other.m_blob) {
    m_blob = static_cast<char*>(std::malloc(size_t(other.m_blob_size)));
    if (!m_blob) throw std::bad_alloc();
    std::memcpy(m_blob, other.m_blob, size_t(other.m_blob_size));
    m_blob_size = other.m_blob_size;
  }
  return *this;
}

wxPokerEvent::~wxPokerEvent() { free_blob(); }

void wxPokerEvent::resize_blob(int n)
{
  if (n <= 0) {
    free_blob();
    return;
  }
  char* p = static_cast<char*>(std::realloc(m_blob, size_t(n)));
  // A failed realloc keeps the old block, so m_blob is still valid when this throws.
  if (!p) throw std::bad_alloc();
  // Growing from 4 to 10 bytes clears bytes 4 to 9.
  if (n > m_blob_size) std::memset(p + m_blob_size, 0, size_t(n - m_blob_size));
  m_blob = p;
  m_blob_size = n;
}

void wxPokerEvent::set_text(const std::string& text) { set_bytes(text.data(), text.size()); }

std::string wxPokerEvent::get_text() const
{
  if (!m_blob) return std::string();
  return std::string(m_blob, strnlen(m_blob, size_t(m_blob_size)));
}

void wxPokerEvent::set_bytes(const char* data, size_t size)
{
  // The size plus its terminating zero must fit in an int.
  if (size >= size_t(INT32_MAX)) throw std::bad_alloc();
  resize_blob(int(size) + 1);
  if (size) std::memcpy(m_blob, data, size);
  m_blob[size] = 0;
}

void wxPokerEvent::free_blob()
{
  std::free(m_blob);
  m_blob = nullptr;
  m_blob_size = 0;
}

}  // namespace upd
