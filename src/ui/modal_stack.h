// The modal stack: every dialog runs modally through show_modal, on its own
// nested event loop, and stays on one process-wide stack until its loop has
// returned. What a dialog disables, where it lies on the screen and where
// the keyboard goes are the window order's (keyboard_owner.h): the stack
// runs the loops, and raises the owner's window, without the keyboard, as
// a dialog's loop returns. A dialog answered while a later dialog's loop runs
// inside its own leaves the screen at once; its loop returns after the
// later ones. The window that opened a dialog counts it (CMyBase modal
// count) while its loop runs. A dialog asked without a loop of its own
// (ask_modal) is on the stack too, disables what it belongs to and is
// cancelled with the others, but no window's count waits for it. Quitting
// cancels every running dialog and tells the lobby to die (one
// POKER_EVT_DIE_NOW) once the last one has left the stack.
//
// A dialog, its parent or its owner destroyed while the dialog's loop runs
// is skipped from then on (weak references): nothing touches it again.
// GUI thread only.
#pragma once

#include <functional>

class CDlgBase;
class CMyBase;
class wxWindow;

// Runs the dialog modally and returns its end code (5100 OK, 5101 Cancel,
// 5103 Yes, 5104 No, or whatever the dialog ended with; 5101 when the dialog
// was destroyed while running). owner: the window base of the opening
// window, may be null. A dialog that has run before returns its code at once.
int show_modal(CDlgBase* dialog, CMyBase* owner);
// A running dialog that was answered while a later dialog's loop runs
// inside its own (CDlgBase::EndModal): the dialog leaves the screen (what it
// disabled takes input again, the keyboard goes back), as its loop's return
// would; the loop itself returns after the later ones.
void modal_stack_left_screen(CDlgBase* dialog);
// Shows the dialog modally without a loop of its own and returns at once:
// `on_end` runs with its end code the moment it ends (a button, the
// program's quit or its window's going cancel it: 5101), whatever other
// dialog's loop runs meanwhile; the dialog then destroys itself. The room's
// questions are asked so: the answer the player gives meanwhile in another
// dialog acts at once. The dialog must be made with new.
void ask_modal(CDlgBase* dialog, CMyBase* owner, std::function<void(int)> on_end);
// Cancels the dialogs asked without a loop over `window` (their owner's
// window or their parent): the window goes, and what their answers would
// do with it is left undone.
void cancel_asked_over(wxWindow* window);
// Whether a dialog asked without a loop waits over `window`.
bool modal_stack_asks_over(const wxWindow* window);
// Ends every running dialog with Cancel and marks the application as
// closing; with no dialog running, POKER_EVT_DIE_NOW goes to the main frame
// at once.
void cancel_all_modals();
// POKER_EVT_DIE_NOW came while dialogs run: a box opened after it was
// posted (a record handled before it). They are cancelled, and the event
// is posted again once the last has ended.
void die_now_with_dialogs_running();
// Dialogs whose show_modal has not returned.
int modal_stack_count();
bool modal_stack_closing();

// The steps of show_modal, for tests.
void modal_stack_push(CDlgBase* dialog, CMyBase* owner);
void modal_stack_push_without_loop(CDlgBase* dialog, CMyBase* owner);
int run_modal_loop(CDlgBase* dialog);
void end_modal(CDlgBase* dialog, CMyBase* owner);
void post_die_now();
// Tests only: forget the closing flag (the stack must be empty).
void modal_stack_reset_for_tests();
