// The modal stack: every dialog runs modally through show_modal, on its own
// nested event loop, and stays on one process-wide stack until its loop has
// returned. What a dialog disables, where it lies on the screen and where
// the keyboard goes are the window order's (keyboard_owner.h): the stack
// runs the loops, and raises the owner's window, without the keyboard, as
// a dialog's loop returns. A dialog answered while a later dialog's loop runs
// inside its own leaves the screen at once; its loop returns after the
// later ones. The window that opened a dialog counts it (CMyBase modal
// count); quitting cancels every running dialog and tells the lobby to die
// (one POKER_EVT_DIE_NOW) once the last one has returned.
//
// A dialog, its parent or its owner destroyed while the dialog's loop runs
// is skipped from then on (weak references): nothing touches it again.
// GUI thread only.
#pragma once

class CDlgBase;
class CMyBase;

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
int run_modal_loop(CDlgBase* dialog);
void end_modal(CDlgBase* dialog, CMyBase* owner);
void post_die_now();
// Tests only: forget the closing flag (the stack must be empty).
void modal_stack_reset_for_tests();
