// The skinned single-line text entry. A borderless child window that paints
// the owner's scene under itself (its frame is a sprite of that scene, the
// textctrl.png picture nine-sliced to the control) and draws the text, the
// selection and a blinking caret on top. Password mode shows one '*' per
// character; read-only mode takes the focus but no input. The editing rules
// live in TextEdit (text_edit.h). Every change by the player is queued to
// the parent as wxEVT_TEXT carrying get_value(); set_value and
// set_selection post nothing.
//
// Typed characters pass the attached CMyTextValidator (text_validator.h)
// first; pasted text goes through the same rule and length limit, and the
// control itself refuses control characters and characters the server's
// code page cannot hold. The combo box and the spin control derive from
// this class. GUI thread only.
#pragma once

#include "controls/caret_blink.h"
#include "controls/text_edit.h"
#include "ui/default_attributes.h"

#include <wx/control.h>
#include <wx/font.h>
#include <wx/timer.h>

#include <memory>

class CMyBase;
class CSceneBitmap;
class wxDC;

// The caret's blink timer id and period.
constexpr int kCaretTimerId = 20;
constexpr int kCaretBlinkMs = CCaretBlink::kPeriodMs;

class CMyTextCtrl : public wxControl, private text_width_measure {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  // extra_width: added to the frame's width (the combo box's drop button
  // and the spin control's arrows sit on the frame's right end).
  explicit CMyTextCtrl(int extra_width = 0);
  ~CMyTextCtrl() override;

  // A borderless child of the owner's window. Style: wxTE_PASSWORD,
  // wxTE_READONLY. A negative width or height makes 100 x 20.
  bool Create(CMyBase* owner, wxWindowID id, const wxString& value = wxString(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
              const wxValidator& validator = wxDefaultValidator, const wxString& name = "text");

  void set_value(const wxString& value);
  // The real text (the hidden one in password mode).
  wxString get_value() const { return m_edit.value(); }
  // from < 0 -> 0, to < 0 -> the end; caret at `to`; equal ends: none.
  void set_selection(int from, int to);
  // The text font: "Arial" at that pixel height.
  void set_font_size(int pixels);
  // Rebuilds the frame sprite for the current size.
  void init_back();
  virtual void move(int x, int y);
  virtual void set_rect(int x, int y, int w, int h);
  void set_rect(const wxRect& r) { set_rect(r.x, r.y, r.width, r.height); }
  virtual void set_size(int w, int h);
  void set_size(const wxSize& s) { set_size(s.x, s.y); }
  void set_extra_width(int pixels) { m_extra_width = pixels; }
  int extra_width() const { return m_extra_width; }

  bool Show(bool show = true) override;
  bool Enable(bool enable = true) override;
  bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }

  CMyBase* get_owner() const { return m_owner; }
  CSceneBitmap* frame_sprite() const { return m_frame; }
  bool is_password() const { return m_edit.password(); }
  bool is_read_only() const { return m_edit.read_only(); }
  bool is_focused() const { return m_focused; }
  bool is_dragging() const { return m_dragging; }
  bool caret_phase() const { return m_blink.on(); }
  bool caret_timer_running() const { return m_caret_timer.IsRunning(); }
  const wxColour& selection_colour() const { return m_sel_colour; }
  const wxFont& text_font() const { return m_font; }
  // The editing state (caret, selection, shown text, scroll).
  const TextEdit& edit() const { return m_edit; }
  // Whether the caret is drawn now.
  bool caret_drawn() const;
  // The clipboard text as a paste would insert it: control characters and
  // characters the code page cannot hold dropped, then the validator's rule
  // and the room its length limit leaves (after the selection is replaced).
  wxString filter_paste(const wxString& text) const;

protected:
  // The handlers; derived controls bind their own handlers first and pass
  // events on (Skip) to these.
  void OnPaint(wxPaintEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSize(wxSizeEvent& event);

  // Queues wxEVT_TEXT with get_value() to the parent.
  void notify_changed();
  void draw_text(wxDC& dc);
  // The player typed or clicked: the caret shows and blinks again.
  void restart_blink();

private:
  int text_width(const wxString& text) override;
  void copy_selection();
  bool paste_clipboard();

  CMyBase* m_owner = nullptr;
  CSceneBitmap* m_frame = nullptr;  // owned (released)
  int m_extra_width = 0;
  TextEdit m_edit;
  wxColour m_sel_colour;
  bool m_dragging = false;
  CCaretBlink m_blink;
  bool m_focused = false;
  // The keyboard went to another window while the field had it: when it
  // comes back, the player types on where the caret was.
  bool m_left_for_window = false;
  wxFont m_font;
  wxTimer m_caret_timer;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMyTextCtrl);

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
