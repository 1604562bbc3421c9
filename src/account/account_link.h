// What the account dialogs need of the program: send one record over the
// game-server connection and show a skinned box. The program's link uses
// connect_send and my_message_box; tests give their own. GUI thread only.
#pragma once

#include "account/cashier_requests.h"

#include <wx/string.h>

class CMyBase;

class CAccountLink {
public:
  virtual ~CAccountLink() = default;
  // False when nothing was sent (not connected).
  virtual bool send(const cashier_request_t& request) = 0;
  // A modal box over `owner`; returns its end code.
  virtual int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) = 0;
};

// The link of the running program.
CAccountLink& server_account_link();
