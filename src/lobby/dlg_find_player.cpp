/*
 * Runs a modal search for a player: OnFind sends the typed name to the server, OnServerEvent lists
 * the answer, and OnGoToTable opens the table of the selected line. Between question and answer
 * the name field and the find button are disabled, and the arrival of the answer enables them
 * again. The list and m_ids belong together: a line that names a table carries a position in m_ids
 * as its client data, so both are cleared and filled in the same step.
 */
#include "lobby/dlg_find_player.h"

#include "app/settings.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "lobby/find_player.h"
#include "lobby/record_dispatch.h"
#include "lobby/session.h"
#include "net/events.h"
#include "net/msg_ids.h"
#include "ui/keyboard_owner.h"
#include "ui/table_tmpl.h"

#include <wx/intl.h>
#include <wx/listbox.h>

#include <ctime>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Find Player"), wxTRANSLATE("Player name:"), wxTRANSLATE("Find"),
    wxTRANSLATE("Where the player is:"), wxTRANSLATE("Go to table"), wxTRANSLATE("Close"),
};

constexpr int ID_NAME = 1001;
constexpr int ID_LIST = 1002;

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgFindPlayer, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgFindPlayer::OnFind)
  EVT_BUTTON(wxID_CANCEL, CDlgFindPlayer::OnClose)
  EVT_BUTTON(CDlgFindPlayer::ID_GO_TO_TABLE, CDlgFindPlayer::OnGoToTable)
  EVT_LISTBOX(ID_LIST, CDlgFindPlayer::OnSelection)
  EVT_SERVER(CDlgFindPlayer::OnServerEvent)
wxEND_EVENT_TABLE()

CDlgFindPlayer::CDlgFindPlayer(CMyBase* owner, cause_t cause, CLobbySender& sender)
    : CDlgBase(cause), m_sender(sender), m_waiter(MSG_FIND_PLAYER, this)
{
  set_layout_section("dlgfindplayer");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Find Player"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

bool CDlgFindPlayer::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgFindPlayer::post_initialize()
{
  if (m_combo) return;  // a second initialisation keeps the controls
  m_combo = new CMyComboBox;
  m_list = new wxListBox;
  m_find = new CImageButton;
  m_go = new CImageButton;
  auto* close = new CImageButton;
  // Binds layout entries to control ids and objects. Entries with id -1 and a null object have no
  // member here, and the row with a null name ends the table.
  const ctrl_def_t table[] = {
      {"statictext_1", -1, nullptr},    {"statictext_2", -1, nullptr},     {"button_1", wxID_OK, m_find},
      {"button_2", wxID_CANCEL, close}, {"button_3", ID_GO_TO_TABLE, m_go}, {"combo_1", ID_NAME, m_combo},
      {"listbox_1", ID_LIST, m_list},   {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control that still has no parent after loading would not be freed as a child window, so the
  // dialog takes ownership of it.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_combo, m_list, m_find, m_go, close})
    if (!w->GetParent()) own_control(w);
  fill_history();
  m_combo->set_autocomplete(true);
  // Stays hidden until OnSelection finds a table behind the selected line.
  m_go->Show(false);
  m_combo->SetFocus();
}

void CDlgFindPlayer::fill_history()
{
  m_combo->clear();
  for (const buddy_t& b : settings_buddies()) m_combo->append(b.name);
}

void CDlgFindPlayer::OnFind(wxCommandEvent&)
{
  const wxString name = m_combo->get_value();
  // The message spells out the number 3, so it has to change together with kMinFindName.
  if (name.length() < kMinFindName) {
    my_message_box(this, _("Player names must have at least 3 characters!"), _("Error"), MB_ICON_ERR,
                   cause_t::player);
    m_combo->SetFocus();
    m_combo->set_text_selection(-1, -1);
    return;
  }
  // Saved before the refill so that the new name is already among the entries offered.
  settings_add_buddy(name, std::time(nullptr));
  fill_history();
  // The refill cleared the combo. The name has to go back in, because OnServerEvent reads it from
  // there when it builds the answer lines.
  m_combo->set_value(name);
  std::vector<uint8_t> payload;
  m_sender.send(find_player_request(name, payload), payload);
  // One question at a time: the controls wait for the answer.
  m_find->Enable(false);
  m_combo->Enable(false);
  m_go->Show(false);
}

void CDlgFindPlayer::OnServerEvent(wxServerEvent& event)
{
  const tableEventOut* rec = event.get_record();
  // Other server records can reach this handler too; they must neither clear the list nor enable
  // the controls.
  if (!rec || rec->msg() != MSG_FIND_PLAYER) return;
  m_list->Clear();
  m_ids.clear();
  const find_answer_t answer = parse_find_player(*rec, event.get_payload(), size_t(event.get_payload_size()));
  for (const find_line_t& line : find_player_lines(answer, m_combo->get_value())) {
    if (line.table_id) {
      // The id is stored first, so the size taken next is its position counted from 1. For a plain
      // line followed by tables 70 and 90, m_ids is {70, 90} and the lines carry nothing, 1 and 2.
      m_ids.push_back(*line.table_id);
      m_list->Append(line.text, reinterpret_cast<void*>(m_ids.size()));
    } else {
      m_list->Append(line.text);
    }
  }
  m_find->Enable(true);
  m_combo->Enable(true);
  // The answer to the player's own question: the field the toolkit took
  // the keys from while it waited takes them again, its name selected, for
  // the next name, Return and Escape.
  order_keyboard_to(*m_combo, cause_t::player);
  m_combo->set_text_selection(-1, -1);
  debug_print("find player: %u lines\n", m_list->GetCount());
}

uint64_t CDlgFindPlayer::selected_table() const
{
  const int sel = m_list->GetSelection();
  if (sel == wxNOT_FOUND) return 0;
  const auto index = reinterpret_cast<uintptr_t>(m_list->GetClientData(unsigned(sel)));
  // Positions count from 1, so a line without client data yields 0 and is reported as no table.
  // The upper bound keeps a position from reading past m_ids.
  return index >= 1 && index <= m_ids.size() ? m_ids[index - 1] : 0;
}

// Selecting a line without a table hides the button again.
void CDlgFindPlayer::OnSelection(wxCommandEvent&) { m_go->Show(selected_table() != 0); }

void CDlgFindPlayer::OnGoToTable(wxCommandEvent&)
{
  const uint64_t id = selected_table();
  // 0 means that no line is selected or that the line has no table; the dialog then stays open.
  if (!id) return;
  // An open window comes to the front and the search goes on.
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(id))) {
    window->bring_to_front(cause_t::player);
    return;
  }
  note_player_opens(id);
  m_sender.send(join_table_record(id), {});
  // The button's id doubles as the modal result, which tells the caller that a join request was
  // sent. The branch for an open window returns earlier and leaves the dialog running.
  EndModal(ID_GO_TO_TABLE);
}

void CDlgFindPlayer::OnClose(wxCommandEvent&) { EndModal(wxID_CANCEL); }
