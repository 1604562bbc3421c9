/*
 * Holds two modal dialogs about waiting for a seat: CDlgWaitList asks for one table or for
 * criteria, and CDlgWaitEnd offers three ways to go on. Both create their controls in
 * post_initialize, bind them to a layout section, then set texts and default choices. The rules
 * and texts come from the functions of lobby/waitlist.h, so the code here mostly moves values
 * between them and the controls. The answer is the modal result; CDlgWaitList also stores the
 * chosen values in members before it closes.
 */
#include "lobby/dlg_waitlist.h"

#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/spin_ctrl.h"
#include "controls/static_text.h"
#include "lobby/waitlist.h"

#include <wx/intl.h>

#include <memory>

namespace {

// The texts of the layout sections, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Any table"),
    wxTRANSLATE("At least this many players:"),
    wxTRANSLATE("At least this many hands per hour:"),
    wxTRANSLATE("You are told as soon as a seat is free."),
    wxTRANSLATE("Yes, take me to the table"),
    wxTRANSLATE("Not now, keep waiting"),
    wxTRANSLATE("No, stop waiting for such tables"),
};

// Creates an object that the dialog shares ownership of. The local shared pointer ends with this
// function, so the raw pointer returned is good only as long as the dialog holds its share.
template <class T>
T* made(CDlgBase& dialog)
{
  auto object = std::make_shared<T>();
  dialog.own_object(object);
  return object.get();
}

// A control the layout lacks was never created: it is no child to free.
void own_orphans(CDlgBase& dialog, std::initializer_list<wxWindow*> windows)
{
  // Controls that did get a parent are skipped, because wxWidgets deletes child windows with their
  // parent and a second owner would free them twice.
  for (wxWindow* w : windows)
    if (w && !w->GetParent()) dialog.own_control(w);
}

bool background(CMyBase& base)
{
  base.set_background_file(skin_get_path("msg_back.jpg"));
  base.get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

}  // namespace

// --- CDlgWaitList --------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CDlgWaitList, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgWaitList::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgWaitList::OnButton)
wxEND_EVENT_TABLE()

CDlgWaitList::CDlgWaitList(CMyBase* owner, cause_t cause, const lobby_table_t& table, bool logged_in,
                           int presence_state, int waiting_count)
    : CDlgBase(cause), m_table(table), m_logged_in(logged_in), m_presence(presence_state), m_waiting(waiting_count)
{
  set_layout_section("dlgwaitlist");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

bool CDlgWaitList::init_background() { return background(*this); }

void CDlgWaitList::post_initialize()
{
  // The spin control doubles as the mark that the controls exist; running on would replace the
  // pointers and lose the first set.
  if (m_spin) return;  // a second initialisation keeps the controls
  for (auto*& r : m_radio) r = new CImageButton;
  for (auto*& c : m_check) c = new CImageButton;
  m_spin = new CMySpinCtrl;
  m_combo = new CMyComboBox;
  m_group = made<CMyStaticGroup>(*this);
  m_status = made<CMyStaticText>(*this);
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, m_group},
      {"staticgroup_2", -1, nullptr},
      {"radio_1", 1001, m_radio[0]},
      {"radio_2", 1002, m_radio[1]},
      {"checkbox_1", 1003, m_check[0]},
      {"spin_1", 1004, m_spin},
      {"checkbox_2", 1005, m_check[1]},
      {"combo_1", 1006, m_combo},
      {"statictext_1", -1, m_status},
      {"statictext_2", -1, nullptr},
      {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // The group and the status text are not in this list, since made() has already given them to the
  // dialog.
  own_orphans(*this, {m_radio[0], m_radio[1], m_check[0], m_check[1], m_spin, m_combo, ok, cancel});

  const waitlist_dialog_state_t s = waitlist_dialog_state(m_table, m_logged_in, m_presence, m_waiting);
  m_group->set_caption(s.group_text);
  m_status->SetLabel(s.status_text);
  m_radio[0]->SetLabel(s.radio1_text);
  m_radio[1]->SetLabel(s.radio2_text);
  // Peers are linked in both directions, so that choosing either button can clear the other.
  m_radio[0]->add_radio_peer(m_radio[1]);
  m_radio[1]->add_radio_peer(m_radio[0]);
  m_radio[0]->Enable(s.radio1_enabled);
  m_spin->set_range(1, 9);
  m_combo->clear();
  for (int v : kWaitValues) m_combo->append(wxString::Format("%d", v));
  // The index counts from 0, so this preselects the third of kWaitValues; the entries must have
  // been appended before.
  m_combo->set_selection(2);
  m_check[0]->set_checked(true, false);
  m_check[1]->set_checked(false, false);
  // The criteria only while waiting by criteria; each value only while its
  // box is ticked.
  m_radio[1]->add_dependent(m_check[0], false);
  m_radio[1]->add_dependent(m_check[1], false);
  m_check[0]->add_dependent(m_spin, false);
  m_check[1]->add_dependent(m_combo, false);
  // default_radio counts from 1 and must be 1 or 2. For 1 this checks m_radio[0] and the next line
  // clears m_radio[2 - 1]; for 2 it checks m_radio[1] and clears m_radio[0].
  m_radio[s.default_radio - 1]->set_checked(true, true);
  m_radio[2 - s.default_radio]->set_checked(false, false);
  // The dependents follow the checked states, so the updates come after all of those are set:
  // first the boxes under the second radio button, then the value field under each box.
  m_radio[1]->update_dependents();
  m_check[0]->update_dependents();
  m_check[1]->update_dependents();
}

void CDlgWaitList::OnButton(wxCommandEvent& event)
{
  if (event.GetId() != wxID_OK) {
    EndModal(wxID_CANCEL);
    return;
  }
  // A failed transfer leaves the dialog open with the entries as they are.
  if (!TransferDataFromWindow()) return;
  // The combo passes its index, not the number it shows, so its entries must keep the order of
  // kWaitValues. The second radio button is not asked: the first one being off stands for waiting
  // by criteria.
  const waitlist_result_t r = waitlist_result(m_radio[0]->is_checked(), m_check[0]->is_checked(),
                                              m_spin->get_value(), m_check[1]->is_checked(),
                                              m_combo->get_selection());
  // Code 0 marks a rejected choice: the error text is shown and the dialog stays open for another
  // try. Any other code becomes the modal result below.
  if (r.code == 0) {
    my_message_box(this, r.error, _("Error"), MB_ICON_ERR, cause_t::player);
    return;
  }
  // Stored before EndModal so that the values are in place when the caller gets the result.
  // Cancelling does not touch them.
  m_min_players = r.min_players;
  m_list_value = r.value;
  m_extra = 0;
  EndModal(r.code);
}

// --- CDlgWaitEnd ---------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CDlgWaitEnd, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgWaitEnd::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgWaitEnd::OnButton)
wxEND_EVENT_TABLE()

CDlgWaitEnd::CDlgWaitEnd(CMyBase* owner, cause_t cause, const lobby_table_t& table)
    : CDlgBase(cause), m_table(table)
{
  set_layout_section("dlgwaitend");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

bool CDlgWaitEnd::init_background() { return background(*this); }

void CDlgWaitEnd::post_initialize()
{
  // The text object marks that the controls exist, so a second call changes nothing.
  if (m_text) return;
  for (auto*& r : m_radio) r = new CImageButton;
  m_text = made<CMyStaticText>(*this);
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"radio_1", 1001, m_radio[0]},  {"radio_2", 1002, m_radio[1]},     {"radio_3", 1003, m_radio[2]},
      {"statictext_1", -1, m_text},   {"button_1", wxID_OK, ok},         {"button_2", wxID_CANCEL, cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  own_orphans(*this, {m_radio[0], m_radio[1], m_radio[2], ok, cancel});
  // Links each of the three buttons with the other two, six links in all; a missing one would let
  // two buttons stay checked together.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != j) m_radio[i]->add_radio_peer(m_radio[j]);
  m_radio[0]->set_checked(true, true);
  m_text->SetLabel(wait_end_text(m_table));
}

void CDlgWaitEnd::OnButton(wxCommandEvent& event)
{
  // The second choice ends with the same result as the cancel button, so the caller cannot tell
  // them apart. The last branch does not test the third button and relies on one of the three
  // being checked, which the default set in post_initialize provides from the start.
  if (event.GetId() != wxID_OK) EndModal(wxID_CANCEL);
  else if (m_radio[0]->is_checked()) EndModal(kWaitThisTable);
  else if (m_radio[1]->is_checked()) EndModal(wxID_CANCEL);
  else EndModal(kWaitByCriteria);
}
