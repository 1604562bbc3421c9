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

// The windows the order knows, by key, while they live.
std::map<CWindowOrder::key_t, wxWeakRef<wxWindow>>& known()
{
  static std::map<CWindowOrder::key_t, wxWeakRef<wxWindow>> windows;
  return windows;
}

// What a window that comes has to raise, and which boxes move off it, once
// it is on the screen.
struct pending_t {
  std::vector<CWindowOrder::key_t> raise;
  std::vector<CWindowOrder::key_t> place;
};
std::map<CWindowOrder::key_t, pending_t>& pending_raises()
{
  static std::map<CWindowOrder::key_t, pending_t> raises;
  return raises;
}

wxWindow* window_of(CWindowOrder::key_t key)
{
  const auto it = known().find(key);
  if (it == known().end()) return nullptr;
  wxWindow* w = it->second.get();
  return w && !w->IsBeingDeleted() ? w : nullptr;
}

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
  if (wxWindow* focus = wxWindow::FindFocus(); focus && wxGetTopLevelParent(focus) == top &&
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

// The windows a box or dialog disabled and let go since they last had the
// keyboard: the toolkit dropped their focused control on the way.
std::set<CWindowOrder::key_t>& enabled_again()
{
  static std::set<CWindowOrder::key_t> windows;
  return windows;
}

// A window enabled again that the keyboard comes to gets a control to take
// the keys (else they reach nothing, not even the window's own key
// handling). Only while no control has the focus.
void keys_to_a_control(wxWindow& top)
{
  if (enabled_again().erase(&top) == 0) return;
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
      enabled_again().insert(k);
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
      if (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow)) note_focus(w);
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

void watch_window_order()
{
  // Lives as long as the program: filters are called up to its end.
  static COrderWatch* watch = new COrderWatch;
  (void)watch;
}

bool order_shown(wxWindow& top, window_kind_t kind, wxWindow* parent, cause_t cause, bool modal)
{
  known()[&top] = wxWeakRef<wxWindow>(&top);
  if (parent) parent = wxGetTopLevelParent(parent);
  if (parent) known()[parent] = wxWeakRef<wxWindow>(parent);
  const CWindowOrder::effects_t fx = window_order().shown(&top, kind, parent, cause, modal);
  debug_print("window order: '%s' shown (%s), %s the keyboard\n", static_cast<const char*>(top.GetLabel().utf8_str()),
              cause == cause_t::player ? "the player's" : "the room's", fx.keyboard == &top ? "takes" : "leaves");
  // The window itself is not on the screen yet: the caller shows it, then
  // the raises follow (order_restack_from).
  CWindowOrder::effects_t now = fx;
  now.raise.clear();
  apply(now, &top);
  pending_raises()[&top] = pending_t{fx.raise, fx.place};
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
    wxWindow* moved = box_windows[i];
    if (wxPoint(places[i].x, places[i].y) == moved->GetPosition()) continue;
    debug_print("window order: '%s' moves from %d,%d to %d,%d\n", static_cast<const char*>(moved->GetLabel().utf8_str()),
                moved->GetPosition().x, moved->GetPosition().y, places[i].x, places[i].y);
    moved->Move(places[i].x, places[i].y);
  }
}

void order_restack_from(wxWindow& top)
{
  auto it = pending_raises().find(&top);
  if (it == pending_raises().end()) return;
  const pending_t pending = std::move(it->second);
  pending_raises().erase(it);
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
  if (!window_order().on_screen(&top)) known()[&top] = wxWeakRef<wxWindow>(&top);
  if (!window_order().on_screen(&top)) window_order().shown(&top, window_kind_t::frame, nullptr, cause_t::room, false);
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
  note_focus(&control);
  if (cause != cause_t::player) return;
  const CWindowOrder::effects_t fx = window_order().raised(top, cause);
  apply(fx, top);
  if (fx.keyboard == top) give_keyboard_to(&control);
}

void order_gone(wxWindow& top)
{
  pending_raises().erase(&top);
  enabled_again().erase(&top);
  if (!window_order().on_screen(&top)) return;
  const CWindowOrder::effects_t fx = window_order().gone(&top);
  known().erase(&top);
  apply(fx);
}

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
