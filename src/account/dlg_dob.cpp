/*
 * Fills three lists with years, months and days, takes a phone number and, on OK, hands the
 * entries to check_birth_date, which answers with a refusal text or an empty string. A refusal is
 * shown and the dialog stays open; otherwise phone and birth_date are set and the modal loop ends.
 * post_initialize must have run before OnOk, because it creates the controls that OnOk reads.
 */
#include "account/dlg_dob.h"

#include "account/birth_date.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Additional Information"), wxTRANSLATE("Please complete your account"),
    wxTRANSLATE("Date of birth:"), wxTRANSLATE("Year"), wxTRANSLATE("Month"), wxTRANSLATE("Day"),
    wxTRANSLATE("Phone number:"), wxTRANSLATE("Digits only, at most 20."),
    wxTRANSLATE("I confirm that these data are correct"),
};

// The hint in kLayoutTexts states the same limit in words, so the two must be changed together.
constexpr int kPhoneDigits = 20;

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgDOB, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgDOB::OnOk)
wxEND_EVENT_TABLE()

CDlgDOB::CDlgDOB(CMyBase* owner, cause_t cause, CAccountHost& host) : CDlgBase(cause), m_host(host)
{
  set_layout_section("dlgdob");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Additional Information"), wxDefaultPosition,
         wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "frame");
}

CDlgDOB::~CDlgDOB() = default;

bool CDlgDOB::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  return true;
}

void CDlgDOB::post_initialize()
{
  m_year = new CMyComboBox;
  m_month = new CMyComboBox;
  m_day = new CMyComboBox;
  m_phone = new CMyTextCtrl;
  m_confirm = new CImageButton;
  auto* ok = new CImageButton;
  m_cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, nullptr}, {"statictext_1", -1, nullptr},  {"statictext_2", -1, nullptr},
      {"statictext_3", -1, nullptr},  {"statictext_4", -1, nullptr},  {"statictext_5", -1, nullptr},
      {"statictext_6", -1, nullptr},  {"combo_1", -1, m_year},        {"combo_2", -1, m_month},
      {"combo_3", -1, m_day},         {"edit_1", -1, m_phone},        {"checkbox_1", -1, m_confirm},
      {"button_1", wxID_OK, ok},      {"button_2", wxID_CANCEL, m_cancel}, {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control that load_controls left without a parent is handed to the dialog here.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_year, m_month, m_day, m_phone, m_confirm, ok, m_cancel})
    if (!w->GetParent()) own_control(w);

  // The years are counted from the server's time, so a wrong clock on the player's machine does
  // not shift the range offered.
  for (const wxString& y : birth_years(birth_base_year(m_host.server_time()))) m_year->append(y, 0);
  for (const wxString& m : birth_months()) m_month->append(m, 0);
  for (const wxString& d : birth_days()) m_day->append(d, 0);
  // No variable is bound to this validator, so OnOk reads the field itself.
  m_phone->SetValidator(digits_validator(nullptr, kPhoneDigits));
  m_cancel->Enable(false);
  m_confirm->set_checked(false, false);
  TransferDataToWindow();
}

void CDlgDOB::OnOk(wxCommandEvent&)
{
  TransferDataFromWindow();
  const wxString year = m_year->get_string_selection();
  const wxString month = m_month->get_string_selection();
  const wxString day = m_day->get_string_selection();
  const wxString typed = m_phone->get_value();
  const wxString refusal = check_birth_date(year, month, day, typed, m_confirm->is_checked());
  if (!refusal.empty()) {
    m_host.message_box(this, refusal, _("Error"), kAccountBoxError);
    return;
  }
  // Set only after the check passed, so a refused attempt leaves both results as they were.
  phone = typed;
  birth_date = birth_date_text(year, month, day);
  EndModal(wxID_OK);
}
