#include "ui/keyboard_owner.h"

#include "net/events.h"
#include "platform/keyboard_focus.h"

#include <wx/eventfilter.h>
#include <wx/nonownedwnd.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

bool g_player_caused = false;

// The controls that took the focus, newest first; a few are enough to find
// the newest outside any one window.
constexpr size_t kTrailLength = 16;
std::vector<wxWeakRef<wxWindow>>& focus_trail()
{
  static std::vector<wxWeakRef<wxWindow>> trail;
  return trail;
}

void note_focus(wxWindow* w)
{
  auto& trail = focus_trail();
  trail.erase(std::remove_if(trail.begin(), trail.end(), [w](const wxWeakRef<wxWindow>& r) { return !r || r == w; }),
              trail.end());
  trail.insert(trail.begin(), wxWeakRef<wxWindow>(w));
  if (trail.size() > kTrailLength) trail.resize(kTrailLength);
}

// The player's own clicks and keys, and the commands of the controls the
// player works (a button's click and a menu's command are queued, so a
// record may be handled between the click and its command).
bool is_player_input(wxEventType t)
{
  return t == wxEVT_BUTTON || t == wxEVT_MENU || t == wxEVT_COMMAND_LEFT_CLICK || t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_UP || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN ||
         t == wxEVT_RIGHT_UP || t == wxEVT_RIGHT_DCLICK || t == wxEVT_MIDDLE_DOWN || t == wxEVT_MIDDLE_UP ||
         t == wxEVT_MOUSEWHEEL || t == wxEVT_KEY_DOWN || t == wxEVT_CHAR || t == wxEVT_CHAR_HOOK;
}

// Runs before any handler of every event the program handles; changes no
// event.
class CInputWatch : public wxEventFilter {
public:
  CInputWatch() { wxEvtHandler::AddFilter(this); }
  int FilterEvent(wxEvent& event) override
  {
    const wxEventType t = event.GetEventType();
    if (is_player_input(t)) {
      g_player_caused = true;
    } else if (t == wxEVT_SERVER || t == wxEVT_TIMER || t == wxEVT_IDLE || t == wxEVT_THREAD) {
      g_player_caused = false;
    } else if (t == wxEVT_POKER) {
      // A typed key handed to the active window comes from the player;
      // every other program event from the connection or a worker.
      if (static_cast<wxPokerEvent&>(event).get_code() != POKER_EVT_KEY) g_player_caused = false;
    } else if (t == wxEVT_SET_FOCUS) {
      if (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow)) note_focus(w);
    }
    return Event_Skip;
  }
};

}  // namespace

void watch_player_input()
{
  // Lives as long as the program: filters are called up to its end.
  static CInputWatch* watch = new CInputWatch;
  (void)watch;
}

bool player_caused_now() { return g_player_caused; }

CPlayerCauseScope::CPlayerCauseScope() : m_saved(g_player_caused) {}

CPlayerCauseScope::~CPlayerCauseScope() { g_player_caused = m_saved; }

wxWindow* last_focus_outside(const wxWindow* top)
{
  for (const wxWeakRef<wxWindow>& r : focus_trail()) {
    wxWindow* w = r.get();
    // A control of a window that left the screen (a dialog answered while
    // its loop waits for a later one's) cannot take the keyboard back.
    if (!w || w->IsBeingDeleted()) continue;
    const wxWindow* its_top = wxGetTopLevelParent(w);
    if (its_top != top && its_top && its_top->IsShown()) return w;
  }
  return nullptr;
}

wxWindow* last_focus_inside(const wxWindow* top)
{
  for (const wxWeakRef<wxWindow>& r : focus_trail()) {
    wxWindow* w = r.get();
    if (w && !w->IsBeingDeleted() && w != top && wxGetTopLevelParent(w) == top) return w;
  }
  return nullptr;
}

bool give_keyboard_to(wxWindow* control)
{
  if (!control || control->IsBeingDeleted()) return false;
  wxWindow* top = wxGetTopLevelParent(control);
  if (!top || top->IsBeingDeleted() || !top->IsShown() || !top->IsEnabled()) return false;
  take_keyboard_now(*top);
  if (control != top && control->IsShownOnScreen() && control->IsEnabled()) control->SetFocus();
  return true;
}

void show_without_keyboard(wxWindow& top)
{
  auto* window = wxDynamicCast(&top, wxTopLevelWindow);
  if (!window) {
    top.Show();
    return;
  }
  if (wxWindow* active = wxGetActiveWindow(); active && active != &top && active->IsShown())
    take_keyboard_now(*active);
  window->ShowWithoutActivating();
}

void raise_with_children(wxWindow& top, const wxWindow* skip)
{
  if (!top.IsShown()) return;
  raise_without_keyboard(top);
  for (wxWindow* child : top.GetChildren()) {
    if (child != skip && child->IsTopLevel() && child->IsShown() && !child->IsBeingDeleted())
      raise_with_children(*child, skip);
  }
}
