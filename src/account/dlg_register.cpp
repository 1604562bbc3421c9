/*
 * Collects the data of a new account, checks them with check_register, sends the request through
 * m_link and acts on the result code that comes back in a server record. Validators copy the text
 * fields into m_form; country, state and age box are read by hand. A non-null m_wait_sprite is the
 * waiting state itself: show_waiting and end_waiting change it together with the dialog's enabled
 * state, and a result, a failed send or a lost connection ends it. The passwords in m_form are
 * wiped as soon as the check or the request no longer needs them.
 */
#include "account/dlg_register.h"

#include "account/cashier_replies.h"
#include "account/country_tables.h"
#include "app/language.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/render_text.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Create account"),     wxTRANSLATE("Account"),          wxTRANSLATE("Personal data"),
    wxTRANSLATE("*Player name:"),      wxTRANSLATE("*Password:"),       wxTRANSLATE("*Confirm password:"),
    wxTRANSLATE("*First name:"),       wxTRANSLATE("*Last name:"),      wxTRANSLATE("*Street address:"),
    wxTRANSLATE("*City:"),             wxTRANSLATE("*ZIP code:"),       wxTRANSLATE("*Country:"),
    wxTRANSLATE("*E-mail:"),           wxTRANSLATE("Referrer e-mail:"), wxTRANSLATE("I am 18 years of age or older"),
};

// Only the country's id appears in the event table; the code reaches the other controls through
// their pointers.
enum {
  ID_NAME = 1002,
  ID_PASSWORD = 1003,
  ID_CONFIRM = 1004,
  ID_FIRST = 1005,
  ID_LAST = 1006,
  ID_STREET = 1007,
  ID_CITY = 1008,
  ID_ZIP = 1009,
  ID_EMAIL = 1010,
  ID_STATE = 1011,
  ID_COUNTRY = 1012,
  ID_AGE = 1013,
  ID_STATE_LABEL = 1014,
  ID_REFERRER = 1015,
};

// The waiting text: bold, in the skin's colour for it (dark red on a skin
// without one, which reads on a light ground).
text_style_t wait_style()
{
  text_style_t s("regwait");
  s.col = ini_get_colour("banners", "regwait_col", "skin.ini", wxColour(120, 20, 20));
  s.height = 16;
  s.weight = wxFONTWEIGHT_BOLD;
  s.only_text = true;
  s.spacing_in_pixels = true;
  s.hspace = 2;
  s.vspace = 2;
  s.height = 14;
  s.maxw = 330;
  return s;
}

// The waiting text's centre: left of the OK button, on the buttons' line.
const wxPoint kWaitCentre(186, 570);

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgRegister, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgRegister::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgRegister::OnButton)
  EVT_COMBOBOX(ID_COUNTRY, CDlgRegister::OnCountryChanged)
  EVT_SERVER(CDlgRegister::OnServerEvent)
  EVT_POKER(POKER_EVT_DISCONNECTED, CDlgRegister::OnDisconnected)
wxEND_EVENT_TABLE()

CDlgRegister::CDlgRegister(CMyBase* owner, cause_t cause, CAccountLink& link) : CDlgBase(cause), m_link(link)
{
  set_layout_section("dlguserreg");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString());
  // The result can come under either of two message ids, so both are registered; OnServerEvent
  // treats them alike.
  m_wait_result = CWaiterRegistration(MSG_CREATE_ACCOUNT_RESULT, this);
  m_wait_failed = CWaiterRegistration(MSG_CREATE_ACCOUNT_FAILED, this);
}

CDlgRegister::~CDlgRegister()
{
  // The routing ends first, so that no record is delivered to the dialog while the rest is torn
  // down.
  m_wait_result.reset();
  m_wait_failed.reset();
  m_form.wipe_passwords();
  if (m_wait_sprite) m_wait_sprite->release();
  m_wait_sprite = nullptr;
  if (m_heading) m_heading->release();
  m_heading = nullptr;
}

bool CDlgRegister::init_background()
{
  set_background_file(skin_get_path("create_account.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgRegister::post_initialize()
{
  // Looping over the addresses of the members fills all ten pointers. This has to come before the
  // table below, which copies their values.
  for (CMyTextCtrl** e : {&m_name, &m_password, &m_confirm, &m_first, &m_last, &m_street, &m_city, &m_zip, &m_email,
                          &m_referrer})
    *e = new CMyTextCtrl;
  m_country = new CMyComboBox;
  m_state = new CMyComboBox;
  m_age = new CImageButton;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  // The member keeps the label alive for OnCountryChanged, which changes its text with the
  // country; the table row gets only the raw pointer.
  m_state_label = std::make_shared<CMyStaticText>();
  own_object(m_state_label);
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, nullptr},
      {"staticgroup_2", -1, nullptr},
      {"statictext_1", -1, nullptr},
      {"statictext_2", -1, nullptr},
      {"statictext_3", -1, nullptr},
      {"statictext_4", -1, nullptr},
      {"statictext_5", -1, nullptr},
      {"statictext_6", -1, nullptr},
      {"statictext_7", -1, nullptr},
      {"statictext_8", -1, nullptr},
      {"statictext_10", ID_STATE_LABEL, m_state_label.get()},
      {"statictext_9", -1, nullptr},
      {"statictext_11", -1, nullptr},
      {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel},
      {"edit_1", ID_NAME, m_name},
      {"edit_2", ID_PASSWORD, m_password},
      {"edit_3", ID_CONFIRM, m_confirm},
      {"edit_4", ID_FIRST, m_first},
      {"edit_5", ID_LAST, m_last},
      {"edit_6", ID_STREET, m_street},
      {"edit_7", ID_CITY, m_city},
      {"edit_8", ID_ZIP, m_zip},
      {"combo_1", ID_COUNTRY, m_country},
      {"combo_2", ID_STATE, m_state},
      {"edit_9", ID_EMAIL, m_email},
      {"statictext_12", -1, nullptr},
      {"edit_10", ID_REFERRER, m_referrer},
      {"checkbox_1", ID_AGE, m_age},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name, m_password, m_confirm, m_first, m_last, m_street,
                                                      m_city, m_zip, m_email, m_referrer, m_country, m_state, m_age,
                                                      ok, cancel})
    if (!w->GetParent()) own_control(w);

  // Each validator gets the m_form string that belongs to its field. Both password fields use the
  // same validator, so they accept the same input.
  m_name->SetValidator(player_name_validator(&m_form.name));
  m_password->SetValidator(password_validator(&m_form.password));
  m_confirm->SetValidator(password_validator(&m_form.confirm));
  m_first->SetValidator(first_name_validator(&m_form.first_name));
  m_last->SetValidator(last_name_validator(&m_form.last_name));
  m_street->SetValidator(street_validator(&m_form.street));
  m_city->SetValidator(city_validator(&m_form.city));
  m_zip->SetValidator(zip_validator(&m_form.zip));
  m_email->SetValidator(email_validator(&m_form.email));
  m_referrer->SetValidator(email_validator(&m_form.referrer));

  // The rows are added in table order, so an index in the list is also the index into country_rows
  // that OnButton stores as country_row.
  for (const country_row_t& row : country_rows) m_country->append(wxString::FromUTF8(row.name));
  m_country->set_selection(preselected_country(current_language_code()));
  // The state list follows once the dialog runs.
  wxCommandEvent chosen(wxEVT_COMBOBOX, ID_COUNTRY);
  // The posted event is handled after this method has returned, and sets the state label and list
  // just as a choice by the player would. OnCountryChanged reads the country from the list, not
  // from the event's string.
  chosen.SetString(m_country->get_string_selection());
  wxPostEvent(GetEventHandler(), chosen);
  // The heading on the backdrop's title band.
  auto* heading = new CSceneBitmap(&get_scene());
  // The heading borrows the waiting text's style and replaces only its colour and height.
  text_style_t hs = wait_style();
  hs.col = wxColour(232, 212, 138);
  hs.height = 20;
  render_text(heading, false, _("Create account"), hs);
  heading->set_layer(LAYER_TEXT);
  heading->show_at(14, 10);
  // Kept so that the destructor can release it.
  m_heading = heading;
  m_name->SetFocus();
}

// Gives null for register_field::none, which focus() relies on when a result or refusal points at
// no field.
CMyTextCtrl* CDlgRegister::edit(register_field field) const
{
  switch (field) {
  case register_field::name: return m_name;
  case register_field::password: return m_password;
  case register_field::first_name: return m_first;
  case register_field::last_name: return m_last;
  case register_field::city: return m_city;
  case register_field::street: return m_street;
  case register_field::zip: return m_zip;
  case register_field::email: return m_email;
  case register_field::referrer: return m_referrer;
  case register_field::none: break;
  }
  return nullptr;
}

void CDlgRegister::focus(register_field field, bool select_all)
{
  CMyTextCtrl* e = edit(field);
  if (!e) return;
  e->SetFocus();
  if (select_all) e->set_selection(-1, -1);
}

void CDlgRegister::OnCountryChanged(wxCommandEvent&)
{
  const state_list_t list = state_list_for(m_country->get_string_selection());
  m_state_label->SetLabel(list.label);
  // The previous country's states must go before the new ones are appended, or the list would
  // offer both.
  m_state->clear();
  if (list.count == 0) {
    // A country without states leaves the box empty and disabled; OnButton reads a disabled box as
    // an empty state.
    m_state->set_value(wxString());
    m_state->Enable(false);
    return;
  }
  m_state->Enable(true);
  for (size_t i = 0; i < list.count; ++i) m_state->append(wxString::FromUTF8(list.rows[i]));
  // With the first row selected, an enabled state box starts out with a value.
  m_state->set_selection(0);
}

void CDlgRegister::OnButton(wxCommandEvent& event)
{
  if (event.GetId() != wxID_OK) {
    EndModal(wxID_CANCEL);
    return;
  }
  if (waiting()) return;  // Enter while the record is out
  TransferDataFromWindow();
  // These three entries have no validator, so the transfer above does not fill them.
  m_form.country_row = m_country->get_selection();
  m_form.state = m_state->IsEnabled() ? m_state->get_value() : wxString();
  m_form.adult = m_age->is_checked();
  const register_check_t r = check_register(m_form);
  if (!r.ok()) {
    // When the check asks for it, both password fields are emptied and must be typed again.
    // Otherwise they keep their text, and the next OK copies it into m_form once more.
    if (r.clear_passwords) {
      m_password->set_value(wxString());
      m_confirm->set_value(wxString());
    }
    m_form.wipe_passwords();
    m_link.message_box(this, r.message, _("Error"), CASHIER_STYLE_ERROR);
    // Emptied password fields leave nothing to select; in the other case the refused entry is
    // selected for overtyping.
    focus(r.focus, !r.clear_passwords);
    return;
  }
  // The request must be built before the wipe, because it is made from the form that holds the
  // password.
  const cashier_request_t request = create_account_request(m_form, r.referrer);
  m_form.wipe_passwords();
  // The waiting state is set before the send, so a failed send has to undo it before its message
  // is shown.
  show_waiting();
  if (!m_link.send(request)) {
    end_waiting();
    m_link.message_box(this, _("Not connected. Nothing was sent."), _("Error"), CASHIER_STYLE_ERROR);
  }
}

void CDlgRegister::show_waiting()
{
  // Releases a sprite left by an earlier call, whose pointer would otherwise be overwritten and
  // lost.
  if (m_wait_sprite) m_wait_sprite->release();
  // From this assignment on waiting() is true, and OnButton ignores a further OK.
  m_wait_sprite = new CSceneBitmap(&get_scene());
  text_style_t style = wait_style();
  render_text(m_wait_sprite, false, _("Please wait while we process your data..."), style);
  m_wait_sprite->set_layer(LAYER_TEXT);
  // Beside the buttons, where no field lies under it (the middle of the form
  // is all fields, and the fields draw over the scene).
  m_wait_sprite->show_centred_at(kWaitCentre.x, kWaitCentre.y);
  Enable(false);
}

void CDlgRegister::end_waiting()
{
  // Also runs with no sprite, since show_result calls it whether or not a request is out.
  if (m_wait_sprite) m_wait_sprite->release();
  m_wait_sprite = nullptr;
  Enable(true);
}

// Records 1081 and 20059: word 1 the result code.
void CDlgRegister::OnServerEvent(wxServerEvent& event)
{
  const int msg = event.get_record()->msg();
  // The conversion to unsigned wraps a negative word: -1 is passed on as 4294967295.
  if (msg == MSG_CREATE_ACCOUNT_RESULT || msg == MSG_CREATE_ACCOUNT_FAILED)
    show_result(uint32_t(event.get_record()->w[1]));
}

void CDlgRegister::show_result(uint32_t code)
{
  // The dialog is enabled first, because the focus set at the end could not go to a field of a
  // disabled window.
  end_waiting();
  const register_result_t r = register_result(code);
  if (r.ask_activation) {
    const int answer = m_link.message_box(this, r.text, r.caption, r.style);
    // Any answer other than Yes gives the caller wxID_CANCEL, the same value as when the player
    // cancels the form.
    EndModal(answer == wxID_YES ? wxID_YES : wxID_CANCEL);
    return;
  }
  // For a code without a text the form just becomes usable again, with no message and no change of
  // focus.
  if (r.text.empty()) return;
  m_link.message_box(this, r.text, r.caption, r.style);
  focus(r.focus, true);
}

void CDlgRegister::OnDisconnected(wxPokerEvent& event)
{
  // No answer can come any more: the form is usable again.
  if (waiting()) end_waiting();
  // Skip lets other handlers see the disconnection as well.
  event.Skip();
}
