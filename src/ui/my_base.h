// The window base: the part every skinned window (dialog or frame) carries.
// It owns the window's scene, composes the backdrop from skin pictures, runs
// the (re)initialisation sequence, paints from the scene (through its
// presenter, scene_presenter.h, which also puts the scene's own changes on
// the screen), turns pointer moves over sprites into tool tips, cursors and
// link clicks, counts the modal dialogs the window has opened and reads the
// window's skin settings.
//
// CMyBase is not a window: the dialog and frame bases (dlg_base.h) mix it into
// wxDialog and wxFrame and answer get_window() with themselves. GUI thread only.
#pragma once

#include "scene/my_scene.h"
#include "scene/scene_owner.h"
#include "scene/scene_wx_timers.h"
#include "ui/link_target.h"
#include "ui/scene_presenter.h"
#include "ui/window_order.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CMyBase;
class CSceneBitmap;
class wxDC;
class wxPaintEvent;
class wxWindow;

// A button placed from the skin settings (the image button of the controls
// area implements it).
class CSkinButton {
public:
  virtual ~CSkinButton() = default;
  virtual wxWindow* button_window() = 0;
  // Rebuilds the button's frames for its current size from a button style
  // of the skin; kind 0 push button, 1 check box, 2 radio button.
  virtual void reload_skin(const wxString& style, int kind) = 0;
};

// One skinned button of a window: a rectangle key of the skin settings, the
// section holding it, the button kind and style.
struct skin_button_t {
  wxString key;
  wxString section;
  int kind = 0;
  wxString style;
  CSkinButton* button = nullptr;  // not owned
};

// The hot-region tool tip shown over a sprite. The controls area provides
// the window through set_tooltip_factory; without a factory the window base
// still keeps the tool-tip state (text and sprite) but shows nothing.
class CToolTipWindow {
public:
  virtual ~CToolTipWindow() = default;
};
using tooltip_factory_t = std::function<std::unique_ptr<CToolTipWindow>(
    CMyBase& owner, const wxString& text, int delay_ms, int max_width)>;
void set_tooltip_factory(tooltip_factory_t factory);

class CMyBase : public CSceneOwner, public CEventPoster {
public:
  CMyBase();
  ~CMyBase() override;
  CMyBase(const CMyBase&) = delete;
  CMyBase& operator=(const CMyBase&) = delete;

  // --- the window's virtual slots ------------------------------------------
  // Places controls and sprites from the skin; appends skin_button_t entries.
  virtual void layout() {}
  virtual void OnMouseMove(wxMouseEvent& event);
  // A hot-region link under the pointer is followed with handle_target.
  virtual void OnLeftUp(wxMouseEvent& event);
  virtual void OnLeftDown(wxMouseEvent& event) { event.Skip(); }
  // Default cursor; the tool tip is dropped.
  virtual void OnMouseLeave(wxMouseEvent& event);
  // Runs once per window, before the first layout.
  virtual void create_controls() {}
  // Enter pressed: by default a queued OK command (5100) to the window.
  virtual void on_enter();
  // Follows a clicked link target ("trny:", "hand:", "sbcmd:", web address)
  // with the lobby's services (the main frame).
  virtual void handle_target(const wxString& target);
  // Link commands ("sbcmd:") reach the window through its event queue.
  void post_event(const wxPokerEvent& event) override { queue_to_window(event); }
  // Names the backdrop pictures (and may change the scene's background
  // flags); false stops the initialisation before composition.
  virtual bool init_background() { return false; }
  // Second-phase set-up after the layout (controls, validators, focus).
  virtual void post_initialize() {}
  virtual void inc_modal() { ++m_modal_count; }
  // One modal dialog of this window ended. True when the count reached 0
  // with the notify flag set: POKER_EVT_MODAL_DONE was queued to the window.
  virtual bool dec_modal();
  // The skin settings file of the window, relative to the skin directory.
  virtual wxString get_skin_ini() const { return "skin.ini"; }
  virtual wxWindow* get_window() = 0;
  // Restores a minimised window and raises it, its shown boxes and dialogs
  // over it; with the keyboard only when the player asked for it.
  virtual void bring_to_front(cause_t cause);
  // Minimises the window, only while none of its modal dialogs runs and
  // no question of the room waits over it.
  virtual void minimize();
  // While a resize snapshot is held: paints it and returns false. Otherwise
  // returns true and paints nothing (controls then paint their region).
  virtual bool paint(wxPaintEvent& event);

  // --- initialisation -------------------------------------------------------
  // The (re)initialisation sequence; false only when a backdrop picture did
  // not load. first: the window was just created (centre it, size it).
  bool init_window(bool first);
  // The same sequence in parts, for a window that builds itself over a few
  // turns of the main loop while it is hidden (init_window runs them all at
  // once): init_step_background names and composes the backdrop (false:
  // init_background declined, and only init_step_end follows; `composed`
  // false: a backdrop picture did not load); init_step_controls creates the
  // controls once and empties the skin-button list; then layout(),
  // init_step_centre, post_initialize() and init_step_end.
  bool init_step_background(bool first, bool& composed);
  void init_step_controls();
  void init_step_centre(bool first);
  void init_step_end() { ++m_init_count; }
  int get_init_count() const { return m_init_count; }
  bool backdrop_ready() const { return m_backdrop_ready; }
  wxSize design_size() const { return wxSize(m_design_w, m_design_h); }

  // --- skin values of get_skin_ini() ----------------------------------------
  int skin_int(const wxString& section, const wxString& key, int def) const;
  wxRect skin_rect(const wxString& section, const wxString& key, const wxRect& def) const;
  wxPoint skin_pos(const wxString& section, const wxString& key, const wxPoint& def) const;
  wxString skin_string(const wxString& section, const wxString& key, const wxString& def) const;

  CMyScene& get_scene() { return m_scene; }
  const wxString& layout_section() const { return m_layout_section; }
  void set_layout_section(const wxString& section) { m_layout_section = section; }
  void set_background_file(const wxString& path) { m_background_file = path; }
  void set_overlay_file(const wxString& path) { m_overlay_file = path; }
  void set_overlay_mask_file(const wxString& path) { m_overlay_mask_file = path; }
  std::vector<skin_button_t>& skin_buttons() { return m_skin_buttons; }
  // Applies the skin-button list: rectangles from the skin, scaled (the
  // entries from `first` up to `end` only).
  void place_buttons(size_t first = 0, size_t end = SIZE_MAX);

  // --- modal count ----------------------------------------------------------
  int modal_count() const { return m_modal_count; }
  void set_notify_at_zero(bool on) { m_notify_at_zero = on; }
  bool notify_at_zero() const { return m_notify_at_zero; }

  // --- painting -------------------------------------------------------------
  // The paint handler of the dialog and frame bases.
  void paint_window(wxPaintEvent& event);
  // Inside the painted window's paint handler: the scene's screen image
  // for what the paint covers, drawn into the paint's context (which GTK 3
  // buffers off screen); records the screen resolution for the fonts.
  void paint_buffered(wxWindow* painted, const wxPoint& offset);
  // Copies the scene's screen image into dc for every rectangle of the
  // painted window's update region (offset: the painted window's position
  // in the scene).
  void paint_region(wxDC& dc, wxWindow* painted, const wxPoint& offset);
  // Invalidates what the scene recomposed without refresh since the last
  // call (a window that draws a batch of sprites, then shows it at once).
  void flush_damage();
  // From now on the window follows whether the player can see it at all:
  // wholly covered by other windows (as the X server tells), minimised or
  // hidden, its scene composes none of its changes and repaints nothing
  // (a fade steps on unseen); back in sight, what changed meanwhile is
  // composed and painted once, as it stands then. Once, after creation.
  void follow_sight();
  // False while the window is out of sight (after follow_sight).
  bool in_sight() const { return !m_scene.out_of_sight(); }
  // Brings the picture into the paint surface now (a window about to be
  // shown: its first paint then only copies it out); band `part` of
  // `parts` bands of rows.
  void prepare_paint(int part = 0, int parts = 1);
  // While set, the window paints this picture stretched to its client size
  // (a new picture, or none, also takes the notice below away).
  void set_resize_snapshot(std::unique_ptr<wxBitmap> snapshot);
  // Over the stretched picture: a black box with this text in the middle of
  // the window (empty: none).
  void set_resize_notice(const wxString& text) { m_resize_notice = text; }
  const wxBitmap* resize_snapshot() const { return m_snapshot.get(); }

  // --- tool tip -------------------------------------------------------------
  bool has_tooltip() const { return m_tooltip_sprite != nullptr; }
  const wxString& tooltip_text() const { return m_tooltip_text; }
  CSceneBitmap* tooltip_sprite() const { return m_tooltip_sprite; }

  // --- CSceneOwner ----------------------------------------------------------
  void invalidate_rect(const wxRect& rect) override;
  void invalidate_step(const wxRect& rect) override;
  void start_scene_timer(int id, int milliseconds, bool one_shot) override;
  void stop_scene_timer(int id) override;
  void post_show_done(int value) override;
  void hide_tooltip() override;
  void begin_changes() override { m_presenter.begin_changes(); }
  void end_changes() override;

protected:
  // The window's bases call this first in their destructors, while the scene
  // still lives: scene timers stop, the tool tip goes.
  void teardown_window_base();
  // Queues a copy of the event to get_window().
  void queue_to_window(const wxEvent& event);

private:
  bool compose_background(bool first);
  // The screen image for each rectangle (painted window coordinates).
  void paint_rects(wxDC& dc, const std::vector<wxRect>& rects, const wxPoint& offset);
  // Drops the tool tip (the sprite's mark stays as it is).
  void drop_tooltip();
  void set_default_cursor();
  // Out of sight or back in sight, after a report of the window's state.
  void update_sight();

  int m_modal_count = 0;
  bool m_notify_at_zero = false;
  bool m_backdrop_ready = false;
  int m_init_count = 0;
  bool m_controls_created = false;
  std::unique_ptr<wxBitmap> m_snapshot;
  wxString m_resize_notice;
  int m_design_w = -1;
  int m_design_h = -1;
  wxString m_layout_section;
  CMyScene m_scene;
  // Puts the scene on the screen and paces its effect steps.
  CScenePresenter m_presenter;
  wxString m_background_file;
  wxString m_overlay_file;
  wxString m_overlay_mask_file;
  std::vector<skin_button_t> m_skin_buttons;
  std::unique_ptr<CToolTipWindow> m_tooltip;
  wxString m_tooltip_text;
  CSceneBitmap* m_tooltip_sprite = nullptr;  // one reference held
  // Created with the first scene timer (the window exists by then); declared
  // after the scene so that it goes first.
  std::unique_ptr<CSceneWxTimers> m_timers;
};
