#include "ui/table_tmpl.h"

#include "app/settings.h"
#include "common/debug.h"
#include "ui/keyboard_owner.h"

#include <wx/evtloop.h>

CTableTmpl::CTableTmpl(uint64_t id, cause_t cause)
    : m_id(id), m_opened_by(cause), m_queue(std::make_unique<CTableThread>(queue_event_sink(this)))
{
}

CTableTmpl::~CTableTmpl()
{
  debug_print("CTableTmpl::~CTableTmpl()\n");
  m_queue->stop();  // after this, nothing more is posted to us
  ::remove_from_turn_list(this);
  unregister_table_window(this);
}

bool CTableTmpl::Show(bool show)
{
  if (!show || IsShown() || m_showing || m_opened_by == cause_t::player) return CFrameBase::Show(show);
  // The toolkit's show without activation comes back here: the frame base
  // shows it then.
  m_showing = true;
  show_without_keyboard(*this);
  m_showing = false;
  return IsShown();
}

wxString CTableTmpl::get_skin_ini() const { return m_small ? "small/skin.ini" : "skin.ini"; }

void CTableTmpl::enqueue(const wxMyEventBase& event) { m_queue->push(event, false); }

bool CTableTmpl::notify_my_turn() const { return settings_get_option("opt_notify_my_turn"); }

void CTableTmpl::show_noactivate(bool force) { ::show_noactivate(this, force, notify_my_turn()); }

void CTableTmpl::activate_next() { ::activate_next(this, notify_my_turn()); }

bool CTableTmpl::is_active() const { return const_cast<CTableTmpl*>(this)->IsActive(); }

void CTableTmpl::show_no_activate()
{
  if (IsIconized()) Iconize(false);
  if (!IsShown())
    ShowWithoutActivating();
  else
    bring_to_front(cause_t::room);
}

void CTableTmpl::request_attention()
{
  // The GTK port yields to the active event loop first and crashes when
  // there is none (start-up, shut-down).
  if (wxEventLoopBase::GetActive()) RequestUserAttention(wxUSER_ATTENTION_INFO);
}
