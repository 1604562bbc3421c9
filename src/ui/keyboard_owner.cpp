#include "ui/keyboard_owner.h"

#include "common/debug.h"
#include "platform/keyboard_focus.h"
#include "ui/box_place.h"
#include "ui/dlg_base.h"

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/nonownedwnd.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

// What the toolkit side of the window order keeps for the process, in one
// place: the controls that took the focus, the windows the order knows,
// the raises a coming window owes once it is on the screen, and the
// windows enabled again since they last had the keyboard.
// What a window that comes has to raise, and which boxes move off it, once
// it is on the screen.
struct pending_t {
  std::vector<CWindowOrder::key_t> raise;
  std::vector<CWindowOrder::key_t> place;
};

class CWindowRegistry {
public:
  using key_t = CWindowOrder::key_t;

  // The controls that took the focus, newest first; a few are enough to
  // find the newest in any one window.
  void note_focus(wxWindow* w)
  {
    m_trail.erase(std::remove_if(m_trail.begin(), m_trail.end(),
                                 [w](const wxWeakRef<wxWindow>& r) { return !r || r == w; }),
                  m_trail.end());
    m_trail.insert(m_trail.begin(), wxWeakRef<wxWindow>(w));
    if (m_trail.size() > kTrailLength) m_trail.resize(kTrailLength);
  }
  const std::vector<wxWeakRef<wxWindow>>& focus_trail() const { return m_trail; }

  // The windows the order knows, by key, while they live.
  void know(wxWindow& w) { m_known[&w] = wxWeakRef<wxWindow>(&w); }
  wxWindow* window_of(key_t key) const
  {
    const auto it = m_known.find(key);
    if (it == m_known.end()) return nullptr;
    wxWindow* w = it->second.get();
    return w && !w->IsBeingDeleted() ? w : nullptr;
  }

  // What a window that comes has to raise, and which boxes move off it,
  // once it is on the screen.
  void owe_raises(key_t key, pending_t pending) { m_pending_raises[key] = std::move(pending); }
  pending_t take_raises(key_t key)
  {
    pending_t pending;
    if (auto it = m_pending_raises.find(key); it != m_pending_raises.end()) {
      pending = std::move(it->second);
      m_pending_raises.erase(it);
    }
    return pending;
  }

  // The windows a box or dialog disabled and let go since they last had
  // the keyboard: the toolkit dropped their focused control on the way.
  void enabled_again(key_t key) { m_enabled_again.insert(key); }
  bool take_enabled_again(key_t key) { return m_enabled_again.erase(key) != 0; }

  // The window left the screen.
  void gone(key_t key)
  {
    m_pending_raises.erase(key);
    m_enabled_again.erase(key);
  }
  void forget(key_t key) { m_known.erase(key); }

  void reset()
  {
    m_trail.clear();
    m_known.clear();
    m_pending_raises.clear();
    m_enabled_again.clear();
    m_player_opens.clear();
  }

  void player_opens(uint64_t id) { m_player_opens.insert(id); }
  cause_t take_opening_cause(uint64_t id) { return m_player_opens.erase(id) ? cause_t::player : cause_t::room; }

private:
  static constexpr size_t kTrailLength = 16;
  std::vector<wxWeakRef<wxWindow>> m_trail;
  std::map<key_t, wxWeakRef<wxWindow>> m_known;
  std::map<key_t, pending_t> m_pending_raises;
  std::set<key_t> m_enabled_again;
  std::set<uint64_t> m_player_opens;  // windows the player asked the room for
};

CWindowRegistry& registry()
{
  static CWindowRegistry r;
  return r;
}

wxWindow* window_of(CWindowOrder::key_t key) { return registry().window_of(key); }

// Where the keyboard lands inside a window that takes it.
wxWindow* focus_target_of(wxWindow* top)
{
  if (auto* dialog = dynamic_cast<CDlgBase*>(top)) return dialog->focus_target();
  if (wxWindow* w = last_focus_inside(top); w && w->IsShownOnScreen() && w->IsEnabled()) return w;
  return top;
}

// A window the order disables first ends what the player was doing in it,
// as a lost capture would: its open menu closes, and every control that
// holds the pointer (a held button that repeats, a slider's thumb, a text
// being selected, a menu of its own) or a pressed key (Space on a button) is
// told by the toolkit's own event, so that each ends its press where it
// stands. A disabled window could take neither the release nor the key that
// ends them, and no program of the display could be clicked meanwhile.
void end_presses(wxWindow* top)
{
  if (auto* frame = dynamic_cast<CFrameBase*>(top)) frame->on_escape();
  std::vector<wxWeakRef<wxWindow>> lost;
  // Captures nest: the toolkit gives the pointer back to the window that
  // held it before, which lets it go in turn.
  for (int guard = 0; guard < 16; ++guard) {
    wxWindow* capture = wxWindow::GetCapture();
    if (!capture || wxGetTopLevelParent(capture) != top || !capture->HasCapture()) break;
    capture->ReleaseMouse();
    lost.emplace_back(capture);
  }
  if (wxWindow* focus = wxWindow::FindFocus(); focus && focus != top && wxGetTopLevelParent(focus) == top &&
                                               std::find(lost.begin(), lost.end(), focus) == lost.end())
    lost.emplace_back(focus);
  for (const wxWeakRef<wxWindow>& ref : lost) {
    wxWindow* w = ref.get();
    if (!w || w->IsBeingDeleted()) continue;
    wxMouseCaptureLostEvent event(w->GetId());
    event.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(event);
  }
}

// A window enabled again that the keyboard comes to gets a control to take
// the keys (else they reach nothing, not even the window's own key
// handling). Only while no control has the focus.
void keys_to_a_control(wxWindow& top)
{
  if (!registry().take_enabled_again(&top)) return;
  if (wxWindow::FindFocus()) return;
  if (top.IsShown() && top.IsEnabled() && keep_focused_control(top, *focus_target_of(&top)))
    debug_print("window order: '%s' takes keys at its control again\n", static_cast<const char*>(top.GetLabel().utf8_str()));
}

void apply(const CWindowOrder::effects_t& fx, const wxWindow* skip_keyboard = nullptr)
{
  for (CWindowOrder::key_t k : fx.disable) {
    if (wxWindow* w = window_of(k)) {
      end_presses(w);
      w->Enable(false);
    }
  }
  for (CWindowOrder::key_t k : fx.enable) {
    if (wxWindow* w = window_of(k)) {
      w->Enable(true);
      registry().enabled_again(k);
    }
  }
  if (fx.keyboard && fx.keyboard != skip_keyboard) {
    if (wxWindow* w = window_of(fx.keyboard); w && w->IsShown()) give_keyboard_to(focus_target_of(w));
  }
  for (CWindowOrder::key_t k : fx.raise)
    if (wxWindow* w = window_of(k); w && w->IsShown()) {
      debug_print("window order: raise '%s'\n", static_cast<const char*>(w->GetLabel().utf8_str()));
      raise_without_keyboard(*w);
    }
}

// Watches what happens, changes nothing: the window the player (or the
// window manager) turns to, and the control that takes the focus.
class COrderWatch : public wxEventFilter {
public:
  COrderWatch() { wxEvtHandler::AddFilter(this); }
  int FilterEvent(wxEvent& event) override
  {
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_SET_FOCUS) {
      if (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow)) registry().note_focus(w);
    } else if (t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN) {
      // The player turns to the window clicked. A window manager raised it
      // (over the boxes too) and gave it the keyboard; without one the X
      // server leaves the keyboard where a program last put it, and the
      // window asks for it.
      auto* w = wxDynamicCast(event.GetEventObject(), wxWindow);
      auto* top = w ? wxDynamicCast(wxGetTopLevelParent(w), wxTopLevelWindow) : nullptr;
      if (top && top->IsShown() && window_order().on_screen(top)) {
        if (top->IsEnabled() && !top->IsActive() && !window_manager_runs()) give_keyboard_to(focus_target_of(top));
        else if (top->IsActive()) keys_to_a_control(*top);
        wxWeakRef<wxWindow> ref(top);
        top->CallAfter([ref] {
          if (wxWindow* clicked = ref.get(); clicked && clicked->IsShown()) apply(window_order().activated(clicked), clicked);
        });
      }
    } else if (t == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive()) {
      auto* w = wxDynamicCast(event.GetEventObject(), wxWindow);
      if (w && w->IsTopLevel() && window_order().on_screen(w)) {
        // Carried out once the toolkit has finished the activation.
        wxWeakRef<wxWindow> ref(w);
        w->CallAfter([ref] {
          if (wxWindow* top = ref.get(); top && top->IsShown()) {
            debug_print("window order: '%s' turned to\n", static_cast<const char*>(top->GetLabel().utf8_str()));
            keys_to_a_control(*top);
            apply(window_order().activated(top), top);
          }
        });
      }
    }
    return Event_Skip;
  }
};

}  // namespace

CWindowOrder& window_order()
{
  static CWindowOrder order;
  return order;
}

void window_order_reset_for_tests()
{
  window_order().clear();
  registry().reset();
}

void watch_window_order()
{
  // Lives as long as the program: filters are called up to its end.
  static COrderWatch* watch = new COrderWatch;
  (void)watch;
}

bool order_shown(wxWindow& top, window_kind_t kind, wxWindow* parent, cause_t cause, bool modal)
{
  registry().know(top);
  if (parent) parent = wxGetTopLevelParent(parent);
  if (parent) registry().know(*parent);
  const CWindowOrder::effects_t fx = window_order().shown(&top, kind, parent, cause, modal);
  debug_print("window order: '%s' shown (%s), %s the keyboard\n", static_cast<const char*>(top.GetLabel().utf8_str()),
              cause == cause_t::player ? "the player's" : "the room's", fx.keyboard == &top ? "takes" : "leaves");
  // The window itself is not on the screen yet: the caller shows it, then
  // the raises follow (order_restack_from).
  CWindowOrder::effects_t now = fx;
  now.raise.clear();
  apply(now, &top);
  // A window that comes back on the screen takes input when nothing on it
  // disables it (it may have gone while a box disabled it).
  if (!top.IsEnabled() && window_order().enabled(&top)) {
    top.Enable(true);
    registry().enabled_again(&top);
  }
  registry().owe_raises(&top, pending_t{fx.raise, fx.place});
  return fx.keyboard == &top;
}

namespace {

screen_rect_t rect_of(const wxRect& r) { return {r.x, r.y, r.width, r.height}; }

// A box as box_place.h sees it: its place on the screen, frame included,
// and its text and buttons within that place.
placed_box_t placed(CDlgBase& box)
{
  placed_box_t out{rect_of(box.GetRect()), {}};
  // The frame a window manager puts around it: as wide on every side but
  // the top, which holds the title bar.
  const wxSize outer = box.GetSize(), client = box.GetClientSize();
  const int side = std::max(0, (outer.x - client.x) / 2);
  const int top = std::max(0, outer.y - client.y - side);
  for (const wxRect& part : box.parts_in_sight()) out.parts.push_back({part.x + side, part.y + top, part.width, part.height});
  return out;
}

}  // namespace

void order_enable(wxWindow& top)
{
  if (top.IsEnabled() || (window_order().on_screen(&top) && !window_order().enabled(&top))) return;
  top.Enable(true);
  registry().enabled_again(&top);
}

void note_player_opens(uint64_t id) { registry().player_opens(id); }

cause_t take_opening_cause(uint64_t id) { return registry().take_opening_cause(id); }

void order_place_box(wxWindow& box, cause_t cause)
{
  auto* dialog_box = dynamic_cast<CDlgBase*>(&box);
  if (!dialog_box) return;
  std::vector<screen_rect_t> in_use;
  std::vector<placed_box_t> boxes;
  std::vector<wxWindow*> box_windows;
  for (CWindowOrder::key_t k : window_order().stacking()) {
    wxWindow* other = window_of(k);
    if (!other || other == &box || !other->IsShown()) continue;
    auto* dialog = dynamic_cast<CDlgBase*>(other);
    if (!dialog) continue;
    if (dialog->window_kind() == window_kind_t::box) {
      boxes.push_back(placed(*dialog));
      box_windows.push_back(other);
    }
    // A box of the player's own act belongs over its dialog; the room's
    // opens beside the dialogs the player may be typing in.
    else if (cause == cause_t::room && other->IsEnabled()) {
      in_use.push_back(rect_of(other->GetRect()));
    }
  }
  const int display = wxDisplay::GetFromWindow(box.GetParent() ? box.GetParent() : &box);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const std::vector<screen_rect_t> places = place_boxes(placed(*dialog_box), rect_of(area), in_use, boxes);
  box_windows.push_back(&box);
  for (size_t i = 0; i < places.size() && i < box_windows.size(); ++i) {
    wxWindow* w = box_windows[i];
    if (wxPoint(places[i].x, places[i].y) == w->GetPosition()) continue;
    debug_print("window order: '%s' moves from %d,%d to %d,%d\n", static_cast<const char*>(w->GetLabel().utf8_str()),
                w->GetPosition().x, w->GetPosition().y, places[i].x, places[i].y);
    w->Move(places[i].x, places[i].y);
  }
}

void order_restack_from(wxWindow& top)
{
  const pending_t pending = registry().take_raises(&top);
  // The room's boxes where the window came move beside it, in the order
  // they came: each moves off those placed before it.
  if (!pending.place.empty())
    debug_print("window order: the room's boxes move off '%s' at %d,%d %dx%d\n",
                static_cast<const char*>(top.GetLabel().utf8_str()), top.GetRect().x, top.GetRect().y,
                top.GetRect().width, top.GetRect().height);
  for (CWindowOrder::key_t k : pending.place)
    if (wxWindow* w = window_of(k); w && w->IsShown()) order_place_box(*w, cause_t::room);
  for (CWindowOrder::key_t k : pending.raise)
    if (wxWindow* w = window_of(k); w && w->IsShown()) raise_without_keyboard(*w);
}

bool order_minimise(wxWindow& top)
{
  auto* tlw = wxDynamicCast(&top, wxTopLevelWindow);
  if (!tlw || !window_order().may_minimise(&top)) return false;
  tlw->Iconize(true);
  return true;
}

void order_raised(wxWindow& top, cause_t cause)
{
  if (!window_order().on_screen(&top)) {
    registry().know(top);
    window_order().shown(&top, window_kind_t::frame, nullptr, cause_t::room, false);
  }
  const CWindowOrder::effects_t fx = window_order().raised(&top, cause);
  debug_print("window order: '%s' raised by %s\n", static_cast<const char*>(top.GetLabel().utf8_str()),
              cause == cause_t::player ? "the player" : "the room");
  if (cause == cause_t::player) {
    // The toolkit's raise activates the window: the keyboard goes with it.
    if (auto* tlw = wxDynamicCast(&top, wxTopLevelWindow)) tlw->Raise();
  }
  apply(fx, &top);
}

void order_keyboard_to(wxWindow& control, cause_t cause)
{
  wxWindow* top = wxGetTopLevelParent(&control);
  if (!top || top->IsBeingDeleted() || !top->IsShown() || !window_order().on_screen(top)) return;
  // The control the window's keys go to from now on.
  registry().note_focus(&control);
  if (cause != cause_t::player) return;
  const CWindowOrder::effects_t fx = window_order().raised(top, cause);
  apply(fx, top);
  if (fx.keyboard == top) give_keyboard_to(&control);
}

void order_gone(wxWindow& top)
{
  registry().gone(&top);
  if (!window_order().on_screen(&top)) return;
  const CWindowOrder::effects_t fx = window_order().gone(&top);
  registry().forget(&top);
  apply(fx);
}

wxWindow* last_focus_inside(const wxWindow* top)
{
  for (const wxWeakRef<wxWindow>& r : registry().focus_trail()) {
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
