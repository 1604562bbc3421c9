/*
 * Shows the figures of a buyin_t and lets the dialog end with OK only once the amount has passed
 * check_buyin_amount. The constructor computes the figures, post_initialize creates the controls
 * and fills them, and every purchase goes through ok_check. Validators carry the amount and
 * password between the edits and the member strings.
 */
#include "table/dlg_buyin.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Buy-in"), wxTRANSLATE("Free chips"), wxTRANSLATE("OK"), wxTRANSLATE("Cancel"),
};

constexpr int kStyleError = 512;

}  // namespace

// OK is handled here rather than left to the base, so that a refused amount can keep the dialog
// open. Cancel has no entry and stays with the base.
wxBEGIN_EVENT_TABLE(CDlgBuyIn, CDlgBase)
  EVT_BUTTON(ID_BUYIN_MAX, CDlgBuyIn::OnButton)
  EVT_BUTTON(wxID_OK, CDlgBuyIn::OnButton)
  EVT_BUTTON(ID_BUYIN_FREE_CHIPS, CDlgBuyIn::OnButton)
wxEND_EVENT_TABLE()

CDlgBuyIn::CDlgBuyIn(CMyBase* owner, cause_t cause, const pokerTableState& table, money_t chips,
                     money_t minimum, money_t balance)
    : CDlgBase(cause), m_buyin(make_buyin(table, chips, minimum, balance))
{
  set_layout_section("dlgbuyin");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Buy-in"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

CDlgBuyIn::~CDlgBuyIn()
{
  // Blanks overwrite the password's characters before the string gives up its memory.
  for (size_t i = 0; i < m_password.length(); ++i) m_password[i] = ' ';
  // The labels leave the scene while it still lives.
  m_info.reset();
  m_or_use.reset();
  m_password_label.reset();
  m_group.reset();
}

CImageButton* CDlgBuyIn::button(int id) const
{
  switch (id) {
    case ID_BUYIN_MAX: return m_max;
    case wxID_OK: return m_ok;
    case wxID_CANCEL: return m_cancel;
    case ID_BUYIN_FREE_CHIPS: return m_free;
  }
  return nullptr;
}

bool CDlgBuyIn::init_background()
{
  set_background_file(skin_get_path("buyin.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgBuyIn::post_initialize()
{
  m_info = std::make_unique<CMyStaticText>();
  m_or_use = std::make_unique<CMyStaticText>();
  m_password_label = std::make_unique<CMyStaticText>();
  m_group = std::make_unique<CMyStaticGroup>();
  // Raw pointers, unlike the sprites above: once created as child windows these are deleted by
  // their parent, so a smart pointer would free them twice.
  m_max = new CImageButton;
  m_ok = new CImageButton;
  m_cancel = new CImageButton;
  m_free = new CImageButton;
  m_amount_edit = new CMyTextCtrl;
  m_password_edit = new CMyTextCtrl;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, m_group.get()},
      {"statictext_1", -1, m_info.get()},
      {"statictext_2", -1, m_or_use.get()},
      {"statictext_6", -1, m_password_label.get()},
      {"button_4", ID_BUYIN_MAX, m_max},
      {"edit_1", ID_BUYIN_AMOUNT, m_amount_edit},
      {"edit_2", ID_BUYIN_PASSWORD, m_password_edit},
      {"button_1", ID_BUYIN_FREE_CHIPS, m_free},
      {"button_2", wxID_OK, m_ok},
      {"button_3", wxID_CANCEL, m_cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control the layout lacks was never created: it is no child to free.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_max, m_ok, m_cancel, m_free, m_amount_edit, m_password_edit})
    if (!w->GetParent()) own_control(w);

  m_group->set_caption(_("Choose max. or enter amount below"));
  m_info->SetLabel(m_buyin.info);
  m_or_use->SetLabel(_("or use"));
  m_max->SetLabel(m_buyin.max_label);
  // Must be set before TransferDataToWindow below, which copies it into the edit through the
  // validator.
  m_amount_text = money_display_text(m_buyin.start, m_buyin.real_money, m_buyin.decimals);
  if (!m_buyin.can_buy) {
    m_max->Enable(false);
    m_amount_edit->Enable(false);
    m_ok->Enable(false);
  }
  m_password.clear();
  m_password_edit->Show(m_buyin.password_table);
  m_password_label->Show(m_buyin.password_table);
  m_password_label->SetLabel(_("Password:"));
  m_free->Enable(m_buyin.free_chips);
  // The validators are given the addresses of the member strings, so both must be attached before
  // the transfer that fills the edits.
  m_amount_edit->SetValidator(money_validator(&m_amount_text, m_buyin.real_money, true));
  m_password_edit->SetValidator(password_validator(&m_password));
  TransferDataToWindow();
  m_amount_edit->SetFocus();
  m_amount_edit->set_selection(-1, -1);
}

void CDlgBuyIn::OnButton(wxCommandEvent& event)
{
  switch (event.GetId()) {
    case ID_BUYIN_MAX:
      // The button's amount is written into the edit and read back by ok_check, so it takes the
      // same path as a typed one. One press therefore completes the purchase if the check passes.
      m_amount_edit->set_value(money_display_text(m_buyin.max_button, m_buyin.real_money, m_buyin.decimals));
      ok_check();
      break;
    case ID_BUYIN_FREE_CHIPS:
      if (m_buyin.free_chips) EndModal(ID_BUYIN_FREE_CHIPS);
      break;
    default: ok_check(); break;
  }
}

void CDlgBuyIn::ok_check()
{
  // Nothing is bought through a disabled OK (Enter still reaches here).
  if (!m_buyin.can_buy) return;
  // Brings m_amount_text and m_password up to date with the edits; without it the check would see
  // the text from the previous transfer.
  TransferDataFromWindow();
  debug_print("dlgbuyin(): amount=%s\n", static_cast<const char*>(m_amount_text.utf8_str()));
  const buyin_check_t c = check_buyin_amount(m_buyin, m_amount_text);
  // Kept even when the check fails: -1 for unreadable text, which chosen_amount() turns into 0, or
  // the refused number itself. The value is a purchase only if the dialog ended with wxID_OK.
  m_chosen = c.amount;
  if (!c.ok) {
    // A handler set through set_error_box replaces the message box. Either way the focus then
    // returns to the amount and the dialog stays open.
    if (m_error_box)
      m_error_box(*this, c.text, c.caption);
    else
      my_message_box(this, c.text, c.caption, kStyleError, cause_t::player);
    m_amount_edit->set_selection(-1, -1);
    m_amount_edit->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}
