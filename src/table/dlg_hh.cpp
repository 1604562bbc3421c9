/*
 * Lets the player pick one hand by number or a count of recent hands, and leaves the choice in
 * m_request. post_initialize ties the two radio buttons to each other and to the control each one
 * governs. OnButton turns their state into a request and closes with OK only if that request is
 * valid.
 */
#include "table/dlg_hh.h"

#include <wx/intl.h>

#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Hand history"),
    wxTRANSLATE("Hand number:"),
    wxTRANSLATE("My last hands:"),
};

// Digits of a 64-bit number and a few blanks around them.
constexpr int kHandIdChars = 24;

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgHH, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgHH::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgHH::OnButton)
wxEND_EVENT_TABLE()

CDlgHH::CDlgHH(CMyBase* owner, cause_t cause) : CDlgBase(cause)
{
  set_layout_section("dlghh");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Hand history"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN, "frame");
}

bool CDlgHH::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgHH::post_initialize()
{
  m_by_hand = new CImageButton;
  m_hand_edit = new CMyTextCtrl;
  m_by_last = new CImageButton;
  m_count = new CMyComboBox;
  m_ok = new CImageButton;
  m_cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"radio_1", -1, m_by_hand}, {"edit_1", -1, m_hand_edit}, {"radio_2", -1, m_by_last},
      {"combo_1", -1, m_count},   {"button_1", wxID_OK, m_ok}, {"button_2", wxID_CANCEL, m_cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control that load_controls gave no parent would not be deleted with the dialog's children,
  // so it is handed to own_control.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_by_hand, m_hand_edit, m_by_last, m_count, m_ok, m_cancel})
    if (!w->GetParent()) own_control(w);

  // No target string is given, so no transfer delivers the number; OnButton reads it from the edit
  // itself.
  m_hand_edit->SetValidator(digits_validator(nullptr, kHandIdChars));
  // Each button has to be told of the other; a single call would link them in one direction only.
  m_by_hand->add_radio_peer(m_by_last);
  m_by_last->add_radio_peer(m_by_hand);
  m_by_hand->add_dependent(m_hand_edit, false);
  m_by_last->add_dependent(m_count, false);
  m_hand_edit->SetFocus();
  // The number is also stored as the entry's client data, so OnButton gets the count back without
  // parsing the label.
  for (uint32_t n : kHistoryCounts) m_count->append(wxString::Format("%u", unsigned(n)), n);
  m_count->set_selection(kDefaultHistoryCount);
  // The dependents of both buttons are refreshed after the check mark is set, so that the edit and
  // the list start out matching the chosen button.
  m_by_hand->set_checked(true);
  m_by_hand->update_dependents();
  m_by_last->update_dependents();
}

void CDlgHH::OnButton(wxCommandEvent& event)
{
  if (event.GetId() != wxID_OK) {
    EndModal(wxID_CANCEL);
    return;
  }
  // Filled as a local and copied to m_request only at the end, so a refused hand number leaves the
  // earlier request untouched.
  hh_request_t r;
  r.by_hand = m_by_hand->is_checked();
  if (r.by_hand) {
    const auto id = parse_hand_id(m_hand_edit->get_value());
    if (!id) {
      my_message_box(this, _("Hand ids must be positive numbers."), _("Error"), MB_ICON_ERR | wxOK, cause_t::player);
      m_hand_edit->SetFocus();
      return;
    }
    r.hand_id = *id;
  }
  const int sel = m_count->get_selection();
  // The count is filled in for a single hand too. A negative selection means no entry is chosen,
  // and the default count is used.
  r.count = sel >= 0 ? uint32_t(m_count->get_client_data(sel)) : kHistoryCounts[kDefaultHistoryCount];
  m_request = r;
  EndModal(wxID_OK);
}
