#include "ui/modal_stack.h"

#include "common/debug.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "ui/dlg_base.h"

#include <wx/evtloop.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

// One running dialog. The raw pointers only identify entries; they are
// followed only while the weak references say the windows still live.
struct modal_entry_t {
  CDlgBase* dialog;
  wxWeakRef<CDlgBase> dialog_alive;
  wxWindow* parent;  // the dialog's toolkit parent at push time
  wxWeakRef<wxWindow> parent_alive;
  CMyBase* owner;
  wxWeakRef<wxWindow> owner_alive;  // the owner's window
  bool counted;                     // runs a loop: the owner counts it
};

// Newest first.
std::vector<modal_entry_t>& stack()
{
  static std::vector<modal_entry_t> entries;
  return entries;
}

bool g_closing = false;
bool g_die_posted = false;

}  // namespace

namespace {

void push(CDlgBase* dialog, CMyBase* owner, bool counted)
{
  if (owner && counted) owner->inc_modal();
  wxWindow* owner_window = owner ? owner->get_window() : nullptr;
  wxWindow* parent = dialog->GetParent();
  stack().insert(stack().begin(), modal_entry_t{dialog, dialog, parent, parent, owner, owner_window, counted});
}

}  // namespace

void modal_stack_push(CDlgBase* dialog, CMyBase* owner) { push(dialog, owner, true); }

void modal_stack_push_without_loop(CDlgBase* dialog, CMyBase* owner) { push(dialog, owner, false); }

void ask_modal(CDlgBase* dialog, CMyBase* owner, std::function<void(int)> on_end)
{
  dialog->answer_with(std::move(on_end));
  modal_stack_push_without_loop(dialog, owner);
  dialog->set_shown_modal(true);
  dialog->Show();
  dialog->Refresh(false);
  dialog->Update();
}

namespace {

// A dialog asked without a loop over `window` (its owner's window or its
// parent), still waiting for its answer.
CDlgBase* asked_over(const modal_entry_t& e, const wxWindow* window)
{
  CDlgBase* dialog = e.dialog_alive.get();
  if (e.counted || !dialog || !dialog->asked_without_loop()) return nullptr;
  const bool over = (e.owner_alive && e.owner_alive.get() == window) || (e.parent_alive && e.parent_alive.get() == window);
  return over ? dialog : nullptr;
}

}  // namespace

void cancel_asked_over(wxWindow* window)
{
  // Copy first: each end takes its entry off the stack.
  const std::vector<modal_entry_t> running = stack();
  for (const modal_entry_t& e : running)
    if (CDlgBase* dialog = asked_over(e, window)) dialog->EndModal(wxID_CANCEL);
}

bool modal_stack_asks_over(const wxWindow* window)
{
  for (const modal_entry_t& e : stack())
    if (asked_over(e, window)) return true;
  return false;
}

int run_modal_loop(CDlgBase* dialog)
{
  if (dialog->IsModal()) return dialog->end_code();
  wxWeakRef<CDlgBase> alive(dialog);
  // Shown as a modal one: the window order disables what it belongs to and
  // gives it the keyboard when the player's act opened it.
  dialog->set_shown_modal(true);
  if (!dialog->IsShown()) dialog->Show(true);
  dialog->Refresh();
  dialog->Update();

  wxGUIEventLoop loop;
  dialog->set_modal_loop(&loop);
  {
    wxEventLoopActivator activate(&loop);
    loop.Run();
  }
  int code = wxID_CANCEL;
  if (alive) {
    alive->set_modal_loop(nullptr);
    code = alive->end_code();
    // Off the screen now (a dialog answered under a later one's loop went
    // then): what it disabled takes input again, the keyboard goes back.
    if (alive->IsShown()) alive->Show(false);
  }
  return code;
}

void modal_stack_left_screen(CDlgBase* dialog)
{
  if (!dialog->IsShown()) return;
  dialog->Show(false);
  debug_print("modal stack: '%s' answered, off the screen before its loop returns\n",
              static_cast<const char*>(dialog->GetTitle().utf8_str()));
}

void end_modal(CDlgBase* dialog, CMyBase* /*owner*/)
{
  auto& s = stack();
  size_t at = 0;
  while (at < s.size() && s[at].dialog != dialog) ++at;
  if (at == s.size()) {
    debug_print("end_modal(): dialog %p is not on the modal stack\n", static_cast<void*>(dialog));
    return;
  }
  const modal_entry_t entry = s[at];
  s.erase(s.begin() + std::ptrdiff_t(at));
  if (g_closing) {
    if (s.empty())
      post_die_now();
    else
      cancel_all_modals();
  }
  if (entry.counted && entry.owner && entry.owner_alive) entry.owner->dec_modal();
}

int show_modal(CDlgBase* dialog, CMyBase* owner)
{
  if (!dialog) return wxID_CANCEL;
  modal_stack_push(dialog, owner);
  wxWeakRef<wxWindow> owner_window(owner ? owner->get_window() : nullptr);
  const int code = run_modal_loop(dialog);
  end_modal(dialog, owner);
  // The window the dialog belonged to comes up again, without the keyboard:
  // that went back where the player types.
  if (owner_window && owner_window->IsShown() && !modal_stack_closing()) owner->bring_to_front(cause_t::room);
  return code;
}

void cancel_all_modals()
{
  // Closing from now on: a box without a loop of its own ends inside
  // EndModal, and what its answer would open next is not opened.
  g_closing = true;
  // Copy first: EndModal only schedules exits, but be safe against changes.
  const std::vector<modal_entry_t> running = stack();
  for (const modal_entry_t& e : running) {
    if (e.dialog_alive) e.dialog_alive->EndModal(wxID_CANCEL);
  }
  if (stack().empty()) post_die_now();
}

void die_now_with_dialogs_running()
{
  // The event posted once is spent: the next comes when the stack empties.
  g_die_posted = false;
  cancel_all_modals();
}

int modal_stack_count() { return int(stack().size()); }

bool modal_stack_closing() { return g_closing; }

void post_die_now()
{
  // Once: the last dialog that ends while closing, or the closing itself.
  if (g_die_posted) return;
  g_die_posted = true;
  if (!main_frame_post(wxPokerEvent(POKER_EVT_DIE_NOW)))
    debug_print("post_die_now(): no main frame\n");
}

void modal_stack_reset_for_tests()
{
  stack().clear();
  g_closing = false;
  g_die_posted = false;
}
