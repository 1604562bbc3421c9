// The updater's notification event: the download thread builds one on its
// own stack and posts a clone to the window; every clone owns a deep copy
// of the blob, so no block is ever shared between threads.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <string>

#include "net/events.h"

namespace upd {

// Notification codes (the event id).
enum upd_event_code {
  UPD_EVT_ERROR = 1,      // text: why the download thread gave up, value: its upd_failure
  UPD_EVT_PROGRESS = 2,   // value: bytes so far, total: bytes expected, text: remote path
  UPD_EVT_FILE_DONE = 3,  // blob: the held bytes of an in-memory download (none otherwise)
};

// What made the download thread give up (the value of UPD_EVT_ERROR).
enum upd_failure : int {
  UPD_FAIL_SERVERS = 0,  // no server delivered: unreachable, HTTP errors, time-outs, too slow
  UPD_FAIL_TLS = 1,      // the TLS handshake or the certificate check failed
  UPD_FAIL_DAMAGED = 2,  // what arrived was damaged, too large or not the listed file
  UPD_FAIL_STORAGE = 3,  // a download could not be written into the installation
  UPD_FAIL_START = 4,    // the download machinery could not start
};

class wxPokerEvent : public wxMyEventBase {
public:
  explicit wxPokerEvent(int code = 0);
  wxPokerEvent(const wxPokerEvent& other);
  wxPokerEvent& operator=(const wxPokerEvent& other);
  ~wxPokerEvent() override;

  wxEvent* Clone() const override { return new wxPokerEvent(*this); }

  intptr_t get_data() const { return m_data; }
  void set_data(intptr_t data) { m_data = data; }
  // 64-bit: byte counts of large files.
  int64_t get_value() const { return m_value; }
  void set_value(int64_t value) { m_value = value; }
  int64_t get_total() const { return m_total; }
  void set_total(int64_t total) { m_total = total; }

  // The owned block; null when there is none.
  char* get_blob() const { return m_blob; }
  int get_blob_size() const { return m_blob_size; }
  // n bytes, keeping what the blob held; n <= 0 frees it.
  void resize_blob(int n);
  // The text with its terminating zero (an empty text gives one byte).
  void set_text(const std::string& text);
  // The blob up to its terminating zero.
  std::string get_text() const;
  // Raw bytes (a held download); a terminating zero is added after them.
  void set_bytes(const char* data, size_t size);
  void free_blob();

private:
  intptr_t m_data = 0;
  int64_t m_value = 0;
  int64_t m_total = 0;
  char* m_blob = nullptr;
  int m_blob_size = 0;
};

wxDECLARE_EVENT(wxEVT_UPD, wxPokerEvent);

}  // namespace upd
