// The dialog and frame bases: the window base (my_base.h) on real toolkit
// windows. Both create the window with the skinned style, set the icon, run
// the window base's initialisation, route paint, mouse and key events to it,
// and turn Enter into CMyBase::on_enter. Dialogs add their own modal loop
// (run by show_modal, modal_stack.h) and the dialog layout file.
// GUI thread only.
#pragma once

#include "ui/default_attributes.h"
#include "ui/my_base.h"
#include "ui/window_order.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class wxEventLoopBase;

// Window ids every dialog shares.
enum {
  ID_DEFAULT_BUTTON = 50,  // button-clicked command routed to on_enter
  ID_RESULT_OK = wxID_OK,          // 5100
  ID_RESULT_CANCEL = wxID_CANCEL,  // 5101
  ID_RESULT_YES = wxID_YES,        // 5103
  ID_RESULT_NO = wxID_NO,          // 5104
};
static_assert(wxID_OK == 5100 && wxID_CANCEL == 5101 && wxID_YES == 5103 && wxID_NO == 5104);

// Smallest client size of a dialog whose layout section gives none.
inline constexpr int kMinDialogWidth = 200;
inline constexpr int kMinDialogHeight = 100;

// The window icon of the skin ("morvask.ico"); sets nothing when missing.
void set_skin_icon(wxTopLevelWindow* window);

class CDlgBase : public wxDialog, public CMyBase {
public:
  // `cause`: who opens the dialog (CONTRIBUTING.md, "Boxes, windows and the
  // keyboard").
  explicit CDlgBase(cause_t cause);
  // Ends a loop still running on this dialog (the modal stack then skips
  // it), stops the window's timers and destroys the children while the
  // scene still lives.
  ~CDlgBase() override;

  // Size and title come from the layout section when one is set (before
  // Create); the window stays hidden. Returns the toolkit's creation result.
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
              const wxString& name = wxDialogNameStr);

  // Stores the code; asks the dialog's running loop, if any, to exit. A
  // loop with loops of later dialogs running inside it returns only after
  // them: such a dialog leaves the screen at once (modal_stack_left_screen).
  // Otherwise it hides nothing and enables nothing (the modal stack does
  // that as the loop returns).
  void EndModal(int code) override;
  // Asked without a loop of its own (ask_modal, modal_stack.h): `on_end`
  // runs with the end code as the dialog ends, after it has left the
  // screen; the dialog then destroys itself. Destroyed unanswered, it ends
  // with Cancel.
  void answer_with(std::function<void(int)> on_end) { m_on_end = std::move(on_end); }
  bool asked_without_loop() const { return bool(m_on_end); }
  // True once the dialog, answered under a later dialog's loop, has left
  // the screen before its own loop returned.
  bool left_screen() const { return m_left_screen; }
  // True once the dialog has run modally (until it is destroyed).
  bool IsModal() const override { return m_ran_modal; }
  int ShowModal() override;
  bool Show(bool show = true) override;
  int end_code() const { return m_end_code; }

  // Whether the close box and Escape cancel the dialog (5101); the message
  // box answers false and ignores them.
  virtual bool cancels_on_close() const { return true; }
  // Escape (without modifiers): cancels the dialog when it cancels on close.
  virtual void on_escape();

  // Who opened the dialog: a dialog the player's act opened takes the
  // keyboard as it comes; the room's leaves it where the player types.
  cause_t cause() const { return m_cause; }
  // What the window order knows the dialog as: a dialog, or a box.
  virtual window_kind_t window_kind() const { return window_kind_t::dialog; }
  // Shown as a modal dialog: it disables the window it belongs to while it
  // is on the screen (the modal stack sets it before the show).
  void set_shown_modal(bool modal) { m_shown_modal = modal; }
  // The parts of the dialog that must stay in sight when a box is placed
  // beside or over it (client coordinates): the whole client area, unless
  // the dialog says less (a box: its text and its buttons).
  virtual std::vector<wxRect> parts_in_sight() const;
  // The control of the dialog that takes the keyboard when it comes back
  // to it: the one that had the focus last, else the dialog.
  wxWindow* focus_target();

  // Controls the dialog created for itself and deletes with itself.
  void own_control(wxWindow* control) { m_owned_controls.push_back(control); }
  // Objects that are not windows (labels drawn as sprites) the dialog keeps
  // for itself; deleted with the dialog while its scene still lives.
  void own_object(std::shared_ptr<void> object) { m_owned_objects.push_back(std::move(object)); }

  wxWindow* get_window() override { return this; }
  // The theme's font and colours, asked of the toolkit once (see
  // cached_default_attributes).
  wxVisualAttributes GetDefaultAttributes() const override;

  // --- the modal stack's hooks -------------------------------------------------
  void set_modal_loop(wxEventLoopBase* loop);
  wxEventLoopBase* modal_loop() const { return m_loop; }

protected:
  void OnInitDialogEvent(wxInitDialogEvent& event) { OnInitDialog(event); }
  virtual void OnInitDialog(wxInitDialogEvent&) {}

private:
  void end_without_loop(int code, bool destroy);
  void on_paint(wxPaintEvent& event);
  void on_erase(wxEraseEvent&) {}
  void on_default_button(wxCommandEvent&) { on_enter(); }
  void on_end_button(wxCommandEvent& event);
  void on_motion(wxMouseEvent& event) { OnMouseMove(event); }
  void on_leave(wxMouseEvent& event) { OnMouseLeave(event); }
  void on_left_up(wxMouseEvent& event) { OnLeftUp(event); }
  void on_left_down(wxMouseEvent& event) { OnLeftDown(event); }
  void on_char(wxKeyEvent& event);
  void on_char_hook(wxKeyEvent& event);
  void on_close(wxCloseEvent& event);

  std::vector<wxWindow*> m_owned_controls;
  std::vector<std::shared_ptr<void>> m_owned_objects;
  int m_end_code = 0;
  bool m_ran_modal = false;
  bool m_hiding = false;
  bool m_left_screen = false;
  bool m_shown_modal = false;
  bool m_showing = false;  // inside Show(true)
  cause_t m_cause;
  std::function<void(int)> m_on_end;  // asked without a loop: its answer
  wxEventLoopBase* m_loop = nullptr;  // set only while show_modal runs the loop; not owned
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;

  wxDECLARE_EVENT_TABLE();
};

class CFrameBase : public wxFrame, public CMyBase {
public:
  CFrameBase() = default;
  ~CFrameBase() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
              const wxString& name = wxFrameNameStr);

  // Keeps the client size set at creation through the first show; the
  // window order knows the frame while it is shown.
  bool Show(bool show = true) override;
  // While a modal dialog of this frame runs, the frame is only hidden; it is
  // destroyed once the last of them has ended.
  bool Destroy() override;
  bool destroy_pending() const { return m_destroy_pending; }
  bool dec_modal() override;

  // Enter in a frame does nothing unless a frame overrides it.
  void on_enter() override {}
  // Escape (without modifiers): true when the frame used it (an open menu
  // closed); otherwise it goes on to the focused control. Also while the
  // frame holds the mouse capture, when the toolkit sends no key
  // pre-translation.
  virtual bool on_escape() { return false; }
  wxWindow* get_window() override { return this; }
  wxVisualAttributes GetDefaultAttributes() const override;

private:
  void on_paint(wxPaintEvent& event);
  void on_erase(wxEraseEvent&) {}
  void on_default_button(wxCommandEvent&) { on_enter(); }
  void on_motion(wxMouseEvent& event) { OnMouseMove(event); }
  void on_leave(wxMouseEvent& event) { OnMouseLeave(event); }
  void on_left_up(wxMouseEvent& event) { OnLeftUp(event); }
  void on_left_down(wxMouseEvent& event) { OnLeftDown(event); }
  void on_char(wxKeyEvent& event);
  void on_char_hook(wxKeyEvent& event);

  bool m_destroy_pending = false;
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;

  wxDECLARE_EVENT_TABLE();
};

// Key pre-translation of both bases (wxEVT_CHAR_HOOK): Tab and Shift+Tab
// move the focus; Enter, unless `focus` is a multi-line text control, calls
// on_enter. True when the key was consumed.
bool route_navigation_key(wxWindow* window, CMyBase& base, wxKeyEvent& event, wxWindow* focus);
