#include "ui/modal_stack.h"

#include "common/debug.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "platform/keyboard_focus.h"
#include "ui/dlg_base.h"
#include "ui/keyboard_owner.h"

#include <wx/evtloop.h>
#include <wx/weakref.h>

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
};

// Newest first.
std::vector<modal_entry_t>& stack()
{
  static std::vector<modal_entry_t> entries;
  return entries;
}

bool g_closing = false;

// The first live entry from `from` on whose parent is `parent`.
CDlgBase* find_sibling(size_t from, wxWindow* parent)
{
  auto& s = stack();
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i].parent == parent && s[i].dialog_alive) return s[i].dialog_alive.get();
  }
  return nullptr;
}

// Whether a running dialog other than `dialog` still has `parent` as its
// parent: the parent stays disabled until that one ends too.
bool parent_still_blocked(wxWindow* parent, const CDlgBase* dialog)
{
  for (const modal_entry_t& e : stack())
    if (e.dialog != dialog && e.parent == parent && e.dialog_alive) return true;
  return false;
}

}  // namespace

void modal_stack_push(CDlgBase* dialog, CMyBase* owner)
{
  wxWindow* parent = dialog->GetParent();
  if (CDlgBase* sibling = find_sibling(0, parent)) sibling->Enable(false);
  if (owner) owner->inc_modal();
  wxWindow* owner_window = owner ? owner->get_window() : nullptr;
  stack().insert(stack().begin(), modal_entry_t{dialog, dialog, parent, parent, owner, owner_window});
}

int run_modal_loop(CDlgBase* dialog)
{
  if (dialog->IsModal()) return dialog->end_code();
  wxWeakRef<CDlgBase> alive(dialog);
  wxWeakRef<wxWindow> parent(dialog->GetParent());
  if (parent) parent->Enable(false);
  // Keys go where the player is typing: a dialog the player did not open
  // waits until the player turns to it.
  if (!dialog->IsShown()) {
    if (dialog->takes_keyboard_on_open()) {
      take_keyboard_when_mapped(*dialog);
      dialog->Show(true);
    } else {
      show_without_keyboard(*dialog);
    }
  }
  dialog->Refresh();
  dialog->Update();

  wxGUIEventLoop loop;
  dialog->set_modal_loop(&loop);
  {
    // What the loop handles (records, the player's clicks elsewhere) does
    // not change who caused the code that runs after it.
    CPlayerCauseScope cause;
    wxEventLoopActivator activate(&loop);
    loop.Run();
  }
  int code = wxID_CANCEL;
  if (alive) {
    alive->set_modal_loop(nullptr);
    code = alive->end_code();
  }
  // A parent under another running dialog stays disabled until that one
  // ends too. It is raised without the keyboard, which goes back to where
  // it was when the dialog ends (show_modal). A dialog that left the screen
  // when it was answered did this then.
  if (parent && !parent_still_blocked(parent, dialog)) parent->Enable(true);
  if (parent && !(alive && alive->left_screen())) raise_with_children(*parent, alive.get());
  return code;
}

void modal_stack_left_screen(CDlgBase* dialog)
{
  const auto& s = stack();
  size_t at = 0;
  while (at < s.size() && s[at].dialog != dialog) ++at;
  if (at == s.size() || !dialog->IsShown()) return;
  const modal_entry_t entry = s[at];
  // What the loop's return would give back: the older sibling (unless a
  // newer one over the same parent still holds it), and the parent when no
  // other running dialog holds it.
  bool newer_sibling = false;
  for (size_t i = 0; i < at; ++i) newer_sibling |= s[i].parent == entry.parent && bool(s[i].dialog_alive);
  if (!newer_sibling)
    if (CDlgBase* sibling = find_sibling(at + 1, entry.parent)) sibling->Enable(true);
  if (entry.parent_alive && !parent_still_blocked(entry.parent, dialog)) entry.parent_alive->Enable(true);
  // The keyboard goes back while the dialog still has it.
  dialog->give_keyboard_back();
  dialog->Show(false);
  // The window that took the keyboard back came up front (without a window
  // manager too): the dialogs still running stay over it, older first.
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (CDlgBase* d = it->dialog_alive.get(); d && d != dialog && d->IsShown()) raise_without_keyboard(*d);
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
  if (CDlgBase* sibling = find_sibling(at + 1, entry.parent)) sibling->Enable(true);
  s.erase(s.begin() + at);
  if (g_closing) {
    if (s.empty())
      post_die_now();
    else
      cancel_all_modals();
  }
  if (entry.owner && entry.owner_alive) entry.owner->dec_modal();
}

int show_modal(CDlgBase* dialog, CMyBase* owner)
{
  if (!dialog) return wxID_CANCEL;
  wxWeakRef<wxWindow> owner_window(owner ? owner->get_window() : nullptr);
  wxWeakRef<CDlgBase> alive(dialog);
  modal_stack_push(dialog, owner);
  const int code = run_modal_loop(dialog);
  end_modal(dialog, owner);
  if (alive && alive->left_screen()) return code;
  if (owner_window) raise_with_children(*owner_window, alive.get());
  if (alive) alive->give_keyboard_back();
  return code;
}

void cancel_all_modals()
{
  // Copy first: EndModal only schedules exits, but be safe against changes.
  const std::vector<modal_entry_t> running = stack();
  for (const modal_entry_t& e : running) {
    if (e.dialog_alive) e.dialog_alive->EndModal(wxID_CANCEL);
  }
  if (stack().empty()) post_die_now();
  g_closing = true;
}

CDlgBase* modal_stack_newest_enabled(const CDlgBase* except)
{
  for (const modal_entry_t& e : stack()) {
    CDlgBase* d = e.dialog_alive.get();
    if (d && d != except && d->IsShown() && d->IsEnabled()) return d;
  }
  return nullptr;
}

int modal_stack_count() { return int(stack().size()); }

bool modal_stack_closing() { return g_closing; }

void post_die_now()
{
  if (!main_frame_post(wxPokerEvent(POKER_EVT_DIE_NOW)))
    debug_print("post_die_now(): no main frame\n");
}

void modal_stack_reset_for_tests()
{
  stack().clear();
  g_closing = false;
}
