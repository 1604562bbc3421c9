/*
 * Runs a money transfer as a two-step exchange with the server. A form that passes its checks
 * becomes a lookup request, the token in the lookup's reply becomes the transfer request, and the
 * reply to that updates the limit and clears the amount. While either request is out the dialog is
 * in one waiting state, entered and left through set_waiting(); a reply, a failed send, a
 * disconnect or the reply watch ends it. The player's confirmation falls between the two requests,
 * outside the waiting state.
 */
#include "account/dlg_transfer.h"

#include "account/transfer_logic.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "net/msg_ids.h"
#include "scene/my_scene.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Player name:"), wxTRANSLATE("City:"), wxTRANSLATE("Amount:"), wxTRANSLATE("OK"),
    wxTRANSLATE("Cancel"),
};

// These ids only tie the edit fields to their layout rows in post_initialize(). No event table
// entry uses them, as the values are read through the control pointers.
constexpr int ID_NAME = 1002;
constexpr int ID_CITY = 1003;
constexpr int ID_AMOUNT = 1004;

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgTransfer, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgTransfer::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgTransfer::OnButton)
  EVT_SERVER(CDlgTransfer::OnServerEvent)
  EVT_POKER(POKER_EVT_DISCONNECTED, CDlgTransfer::OnDisconnected)
wxEND_EVENT_TABLE()

CDlgTransfer* CDlgTransfer::open(CMyBase* owner, cause_t cause, CCashierLobby& lobby, bool real_money,
                                   limit_link_t limit)
{
  // The constructor registers this waiter and the destructor drops it, so the entry stands for the
  // whole life of a dialog, not just for a lookup in progress.
  if (find_waiter(MSG_TRANSFER_LOOKUP)) {
    lobby.message_box(owner, _("A transfer money window is already open!"), _("Error"), CASHIER_STYLE_ERROR);
    return nullptr;
  }
  return new CDlgTransfer(owner, cause, lobby, real_money, std::move(limit));
}

CDlgTransfer::CDlgTransfer(CMyBase* owner, cause_t cause, CCashierLobby& lobby, bool real_money,
                           limit_link_t limit)
    : CDlgBase(cause), m_lobby(lobby), m_real_money(real_money), m_limit(std::move(limit))
{
  set_layout_section("dlgtransfer");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
  m_wait_lookup = CWaiterRegistration(MSG_TRANSFER_LOOKUP, this);
  m_wait_result = CWaiterRegistration(MSG_TRANSFER, this);
}

CDlgTransfer::~CDlgTransfer()
{
  m_wait_lookup.reset();
  m_wait_result.reset();
}

bool CDlgTransfer::init_background()
{
  // The message box's backdrop, a tile.
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgTransfer::post_initialize()
{
  m_name = new CMyTextCtrl;
  m_city = new CMyTextCtrl;
  m_amount_edit = new CMyTextCtrl;
  m_ok = new CImageButton;
  m_cancel = new CImageButton;
  m_group = std::make_shared<CMyStaticGroup>();
  own_object(m_group);
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, m_group.get()},
      {"statictext_1", -1, nullptr},
      {"statictext_2", -1, nullptr},
      {"statictext_3", -1, nullptr},
      {"edit_1", ID_NAME, m_name},
      {"edit_2", ID_CITY, m_city},
      {"edit_3", ID_AMOUNT, m_amount_edit},
      {"button_1", wxID_OK, m_ok},
      {"button_2", wxID_CANCEL, m_cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control that still has no parent after loading would not be deleted with the window tree, so
  // it is handed to own_control().
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name, m_city, m_amount_edit, m_ok, m_cancel})
    if (!w->GetParent()) own_control(w);

  m_name->SetValidator(player_name_validator(&m_name_text));
  m_city->SetValidator(city_validator(&m_city_text));
  m_amount_edit->SetValidator(money_validator(&m_amount_text, m_real_money, true));
  // A missing getter counts as a limit of 0. The group exists by now, so this call also puts up
  // the first caption.
  set_limit(m_limit.get ? m_limit.get() : 0);
  SetTitle(m_real_money ? _("Transfer Real Money") : _("Transfer Play Money"));
  // Must follow the SetValidator() calls, because the validators do the copying.
  TransferDataToWindow();
  m_name->SetFocus();
}

void CDlgTransfer::set_limit(money_t value)
{
  if (m_limit.set) m_limit.set(value);
  m_caption = transfer_limit_caption(value, m_real_money);
  // The group is null until post_initialize() creates it; before that the text is only kept in
  // m_caption.
  if (m_group) m_group->set_caption(m_caption);
}

int CDlgTransfer::box(const wxString& text, const wxString& caption, int style)
{
  return m_lobby.message_box(this, text, caption, style);
}

// The flag, the watch and the window's enabled state change only here, so they cannot drift apart.
void CDlgTransfer::set_waiting(bool waiting)
{
  m_waiting = waiting;
  if (waiting) m_reply_watch.start();
  else m_reply_watch.stop();
  Enable(!waiting);
}

void CDlgTransfer::on_no_reply()
{
  // A watch that fires when nothing is pending any more stays silent.
  if (!m_waiting) return;
  debug_print("transfer: no answer\n");
  set_waiting(false);
  box(unanswered_request_text(), _("Error"), CASHIER_STYLE_ERROR);
}

bool CDlgTransfer::send(const cashier_request_t& request)
{
  if (m_lobby.send(request)) return true;
  // The callers enter the waiting state before they send, so a failed send has to undo it or the
  // dialog would stay disabled.
  set_waiting(false);
  box(_("Not connected. Nothing was sent."), _("Error"), CASHIER_STYLE_ERROR);
  return false;
}

void CDlgTransfer::OnButton(wxCommandEvent& event)
{
  if (event.GetId() != wxID_OK) {
    EndModal(wxID_CANCEL);
    return;
  }
  if (m_waiting) return;  // Enter while the lookup is out
  TransferDataFromWindow();
  // Read again on each OK, since the result of an earlier transfer may have changed it.
  const money_t limit = m_limit.get ? m_limit.get() : 0;
  const transfer_check_t r = check_transfer(m_amount_edit->get_value(), m_name->get_value(), m_city->get_value(),
                                            m_real_money, limit, m_lobby.account().real_money);
  // Kept for on_lookup(), which uses this one figure for both the confirmation and the transfer
  // request.
  m_amount = r.amount;
  if (!r.ok()) {
    box(r.message, _("Error"), CASHIER_STYLE_ERROR);
    CMyTextCtrl* focus = r.focus == transfer_field::amount ? m_amount_edit
                         : r.focus == transfer_field::city ? m_city
                                                           : m_name;
    focus->SetFocus();
    return;
  }
  // Set before sending, because send() clears it on failure. The other way round, the dialog would
  // wait for a request that never went out.
  set_waiting(true);
  send(transfer_lookup_request(r.trimmed_name, r.trimmed_city));
}

void CDlgTransfer::OnServerEvent(wxServerEvent& event)
{
  const tableEventOut& h = *event.get_record();
  const int msg = h.msg();
  debug_print("server reply: %d, %d, %d\n", msg, MSG_TRANSFER_LOOKUP, MSG_TRANSFER);
  if (msg == MSG_TRANSFER_LOOKUP) on_lookup(h);
  else if (msg == MSG_TRANSFER) on_result(h);
}

// Record 68: word 1 the receiver's token (0: not found), word 2 the reason.
void CDlgTransfer::on_lookup(const tableEventOut& h)
{
  // Leaves the waiting state before a box opens, so the time the player spends reading does not
  // run against the reply watch.
  set_waiting(false);
  if (h.w[1] == 0) {
    const cashier_result_t r = transfer_lookup_failure(h.w[2]);
    box(r.text, r.caption, r.style);
    return;
  }
  const wxString text = transfer_confirmation(m_amount, m_real_money, m_name->get_value(), m_city->get_value());
  if (box(text, _("Confirm money transfer"), CASHIER_STYLE_YES_NO) != wxID_YES) return;
  set_waiting(true);
  // The receiver is named only by the token from the lookup; the name and city are not sent again.
  send(transfer_request(m_amount, m_real_money, h.w[1]));
}

// Record 69: word 1 the status, word 2 the new transfer limit in cents.
void CDlgTransfer::on_result(const tableEventOut& h)
{
  set_waiting(false);
  // Done before the box, so the caption already shows the new limit while the player reads the
  // result.
  set_limit(h.w[2]);
  const cashier_result_t r = transfer_result(h.w[1]);
  box(r.text, r.caption, r.style);
  // Name and city stay for a further transfer; the validator's text is cleared along with the
  // control to keep the two equal.
  m_amount_edit->set_value(wxString());
  m_amount_text.clear();
}

void CDlgTransfer::OnDisconnected(wxPokerEvent& event)
{
  // The answer cannot come any more: the player may try again or leave.
  if (m_waiting) set_waiting(false);
  // Lets other handlers of the disconnect see the event too.
  event.Skip();
}
