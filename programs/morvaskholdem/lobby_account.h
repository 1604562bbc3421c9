// The lobby's side of the account dialogs (profile change, forgotten
// password, activation resend, birth date and phone, player picture): what
// they need of the lobby, and the menu commands and the login step that
// open them. GUI thread only.
#pragma once

#include "account/account_host.h"

#include <wx/image.h>

#include <functional>

class CDlgLobby;

class CLobbyAccount : public CAccountHost {
public:
  explicit CLobbyAccount(CDlgLobby& lobby) : m_lobby(lobby) {}

  // --- CAccountHost -----------------------------------------------------------
  wxString login_name() const override;
  wxString email() const override;
  void set_email(const wxString& address) override;
  int32_t server_time() const override;
  bool send(const tableEventIn& header, const std::vector<uint8_t>& payload) override;
  int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) override;

private:
  CDlgLobby& m_lobby;
};

// Where the picture framed in the player picture dialog goes once the player
// pressed OK (the lobby's upload). Unset: the picture is dropped with a
// debug line.
using picture_upload_t = std::function<void(const wxImage&)>;
