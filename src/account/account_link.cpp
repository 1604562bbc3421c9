/*
 * Connects the account dialogs to the running program: a request goes out through connect_send as
 * header plus payload bytes, and boxes open through my_message_box, marked as caused by the
 * player.
 */
#include "account/account_link.h"

#include "controls/msg_box.h"
#include "net/connection.h"

namespace {

class CServerAccountLink : public CAccountLink {
public:
  bool send(const cashier_request_t& r) override { return connect_send(&r.header, r.data(), r.size()); }
  // The account dialogs' boxes answer the player's own requests.
  int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) override
  {
    return my_message_box(owner, text, caption, style, cause_t::player);
  }
};

}  // namespace

CAccountLink& server_account_link()
{
  static CServerAccountLink link;
  return link;
}
