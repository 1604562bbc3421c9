// What the account dialogs (profile change, forgotten password, activation
// resend, birth date, player picture) need of the lobby: the account's name
// and address, the server clock, the connection and the message box. The
// lobby implements it; tests give a fake that records what is sent and
// answers the boxes. GUI thread only.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

class CMyBase;

class CAccountHost {
public:
  virtual ~CAccountHost() = default;
  // The logged-in player's name and the account's e-mail address.
  virtual wxString login_name() const = 0;
  virtual wxString email() const = 0;
  // A changed e-mail address of the player (the open cashier shows it too).
  virtual void set_email(const wxString& address) = 0;
  // Server clock, seconds since 1970; 0 before the first version record.
  virtual int32_t server_time() const = 0;
  // Sends one record; false when nothing was sent (not connected).
  virtual bool send(const tableEventIn& header, const std::vector<uint8_t>& payload) = 0;
  // A modal box over `owner`; returns the pressed button's code.
  virtual int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) = 0;
};

// Box styles of the account dialogs: an OK button with the information or
// the error icon.
inline constexpr int kAccountBoxInfo = 4;
inline constexpr int kAccountBoxError = 516;
