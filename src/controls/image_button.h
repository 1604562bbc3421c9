// The image button: push buttons, check boxes, radio buttons and the arrow
// buttons of the other controls. A real child window (focus and mouse) that
// paints only its owner's composite image under itself: its five state
// frames, cut from a skin strip and nine-sliced to the button's size, and
// its label lines are sprites of the owner's scene. The input rules live in
// ButtonLogic (button_logic.h). GUI thread only.
#pragma once

#include "controls/button_logic.h"
#include "controls/button_style.h"
#include "ui/default_attributes.h"
#include "ui/my_base.h"

#include <wx/control.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <vector>

class CMyScene;
class CSceneBitmap;

class CImageButton : public wxControl, public CSkinButton, private CButtonHost {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  CImageButton();
  ~CImageButton() override;

  // A borderless child of the owner's window; the owner's window receives
  // the clicks. No pictures until load_skin.
  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxString& label);
  // Builds the frames and the label from the style record; false when the
  // style's picture does not load (the button then shows nothing but still
  // works). scene null: the owner's.
  bool load_skin(const wxString& style, int kind, CMyScene* scene = nullptr);

  void SetLabel(const wxString& label) override;
  bool Enable(bool enable = true) override;
  bool Show(bool show = true) override;
  bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }

  bool set_checked(bool checked, bool uncheck_peers = true);
  bool is_checked() const { return m_logic.checked(); }
  bool add_radio_peer(CImageButton* button);
  bool remove_radio_peer(CImageButton* button);
  bool add_dependent(wxWindow* window, bool apply);
  bool remove_dependent(wxWindow* window, bool apply);
  void update_dependents();
  void set_tooltip(const wxString& text) { m_tooltip = text; }
  void set_event_target(wxWindow* target) { m_target = target; }
  wxWindow* event_target() const { return m_target; }
  CMyBase* get_owner() const { return m_owner; }
  int state() const { return m_logic.state(); }
  int kind() const { return m_logic.kind(); }
  const button_style_t& style() const { return m_style; }
  const wxString& style_record() const { return m_record; }
  // A hidden button's frames are cut when it is first shown: none before.
  CSceneBitmap* frame(int i) const { return i >= 0 && i < 5 ? m_frames[size_t(i)] : nullptr; }
  CSceneBitmap* label_sprite(int i) const { return i >= 0 && i < 2 ? m_labels[size_t(i)] : nullptr; }
  wxPoint label_position(int i) const { return m_label_pos[size_t(i & 1)]; }
  // The input rules (tests drive them directly).
  ButtonLogic& logic() { return m_logic; }
  // One tick of the repeat timer, as the toolkit's timer gives it.
  void repeat_tick() { m_logic.timer(); }
  bool repeat_running() const { return m_timer.IsRunning(); }

  // CSkinButton
  wxWindow* button_window() override { return this; }
  void reload_skin(const wxString& style, int kind) override { load_skin(style, kind); }

private:
  // CButtonHost
  void post_click() override;
  void start_repeat(int ms, bool one_shot) override;
  void stop_repeat() override;
  void capture_mouse() override;
  void release_mouse() override;
  void state_changed() override { update_state(); }
  void checked_changed() override { update_dependents(); }

  void release_frames();
  // The style's picture as the image cache holds it (shared: read only);
  // false when it does not load or holds no frames.
  bool peek_picture(CMyBitmap& image, CMyBitmap& mask) const;
  // Cuts the five frames for the size the skin was loaded at.
  void build_frames();
  void render_label();
  void update_state();
  button_hit hit_at(const wxPoint& p) const;

  void OnPaint(wxPaintEvent& event);
  void OnMouseLeave(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  CMyBase* m_owner = nullptr;
  CMyScene* m_scene = nullptr;
  std::array<CSceneBitmap*, 5> m_frames{};
  // Frames still to be cut (at the first show), for m_frames_size.
  bool m_frames_due = false;
  wxSize m_frames_size;
  std::array<CSceneBitmap*, 2> m_labels{};
  std::array<wxPoint, 2> m_label_pos{};
  wxWindow* m_target = nullptr;
  wxString m_tooltip;
  std::vector<wxWindow*> m_dependents;
  wxString m_record;
  button_style_t m_style;
  ButtonLogic m_logic;
  wxTimer m_timer;

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};

// Moves a control without resizing it; with redraw a shown control is
// hidden and shown again, so that its sprites follow.
void move_control(wxWindow* control, int x, int y, bool redraw);
// Decodes into the process's picture cache the picture a button of `style`
// and `kind` shows, as the skin file `skin_ini` describes it: the button's
// first showing then only cuts its frames. False when it does not load.
bool preload_button_picture(const wxString& skin_ini, const wxString& style, int kind);
// Makes every button of the set a radio peer of every other one.
void link_radio_buttons(int count, CImageButton** buttons);
void link_radio_button_array(int count, CImageButton* first);

// Label placement (pure): W x H the button, sizes of the rendered lines,
// `left` the scaled left inset + 3 for check boxes and radio buttons.
struct label_place_t {
  wxPoint first, second;
};
label_place_t place_label(int kind, const wxSize& button, const wxSize& line1, const wxSize* line2, int left);

// The toolkit weight of a label from the style's font flags (2 bold, 8
// light, bold winning): the skin's weights 92, 91 and 90 as the toolkit's.
int label_weight(int flags);
