// The program's own toolkit events: wxServerEvent carries one game-server
// record, wxPokerEvent one internal notification. Threads post copies with
// wxQueueEvent(handler, event.Clone()); every block an event owns is held in
// a standard container, duplicated by the copy and freed with the event, also
// when it is dropped.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "net/poker_codes.h"
#include "net/records.h"


// Common base: the pending flag tells a record queue that a window still
// holds the event; the hand-over number (0 = never handed over) names the one
// hand-over it came from, so that a queue releases each hand-over once even
// when the handler releases several copies. Copies carry both.
class wxMyEventBase : public wxEvent {
public:
  wxMyEventBase(int id, wxEventType type) : wxEvent(id, type) {}
  wxMyEventBase(const wxMyEventBase& other) = default;
  wxMyEventBase& operator=(const wxMyEventBase& other) = default;

  void set_pending(bool pending) { m_pending = pending; }
  bool is_pending() const { return m_pending; }

  void set_handover(uint64_t number) { m_handover = number; }
  uint64_t get_handover() const { return m_handover; }

  wxEvent* Clone() const override = 0;

private:
  bool m_pending = false;
  uint64_t m_handover = 0;
};

class wxPokerEvent : public wxMyEventBase {
public:
  explicit wxPokerEvent(int code = 0);
  wxPokerEvent(const wxPokerEvent& other) = default;
  wxPokerEvent& operator=(const wxPokerEvent& other) = default;

  wxEvent* Clone() const override { return new wxPokerEvent(*this); }

  int get_code() const { return GetId(); }

  // Pointer-sized word: an integer, or a pointer the event does not own
  // (only for events that are processed at once, never posted).
  intptr_t get_data() const { return m_data; }
  void set_data(intptr_t data) { m_data = data; }

  int32_t get_value() const { return m_value; }
  void set_value(int32_t value) { m_value = value; }

  // Owned bytes, duplicated with the event; null when there are none.
  char* get_blob() { return m_blob.empty() ? nullptr : m_blob.data(); }
  const char* get_blob() const { return m_blob.empty() ? nullptr : m_blob.data(); }
  int get_blob_size() const { return int(m_blob.size()); }
  // Gives the blob n bytes, keeping what it held (new bytes are zero);
  // n <= 0 removes it.
  void resize_blob(int n);

  // A result object shared by the copies of one event (the HTTP response):
  // freed with the last copy, so a dropped event leaks nothing.
  template <class T>
  void set_object(std::shared_ptr<const T> object)
  {
    m_object = std::move(object);
  }
  template <class T>
  const T* get_object() const
  {
    return static_cast<const T*>(m_object.get());
  }

private:
  intptr_t m_data = 0;
  int32_t m_value = 0;
  std::vector<char> m_blob;
  std::shared_ptr<const void> m_object;

  wxDECLARE_DYNAMIC_CLASS(wxPokerEvent);
};

class wxServerEvent : public wxMyEventBase {
public:
  wxServerEvent();
  // Copies the header; copies the payload when size > 0 and payload is set,
  // otherwise the event has no payload.
  wxServerEvent(const tableEventOut& header, const char* payload, int size);
  wxServerEvent(const wxServerEvent& other) = default;
  wxServerEvent& operator=(const wxServerEvent& other) = default;

  wxEvent* Clone() const override { return new wxServerEvent(*this); }

  const tableEventOut* get_record() const { return &m_record; }
  tableEventOut* get_record() { return &m_record; }
  // The payload (owned by the event, lives as long as it), null when none.
  const char* get_payload() const { return m_payload.empty() ? nullptr : m_payload.data(); }
  int get_payload_size() const { return int(m_payload.size()); }

  // Copies the header and the payload bytes (size <= 0 or null: none) in
  // place of what the event held. The event never takes the caller's block:
  // whoever allocated it frees it.
  void set_record(const tableEventOut& header, const char* payload, int size);
  // Drops the event's payload. The block given to set_record stays the
  // caller's, before and after.
  void detach_payload() { m_payload.clear(); }

private:
  tableEventOut m_record;
  std::vector<char> m_payload;

  wxDECLARE_DYNAMIC_CLASS(wxServerEvent);
};

wxDECLARE_EVENT(wxEVT_POKER, wxPokerEvent);
wxDECLARE_EVENT(wxEVT_SERVER, wxServerEvent);

typedef void (wxEvtHandler::*wxPokerEventFunction)(wxPokerEvent&);
typedef void (wxEvtHandler::*wxServerEventFunction)(wxServerEvent&);
#define wxPokerEventHandler(func) wxEVENT_HANDLER_CAST(wxPokerEventFunction, func)
#define wxServerEventHandler(func) wxEVENT_HANDLER_CAST(wxServerEventFunction, func)

// Static event-table entries: one notification code, or every server record.
#define EVT_POKER(code, func) wx__DECLARE_EVT1(wxEVT_POKER, code, wxPokerEventHandler(func))
#define EVT_SERVER(func) wx__DECLARE_EVT0(wxEVT_SERVER, wxServerEventHandler(func))
