// The skinned scroll bar: a borderless track window showing the owner's
// scene, two image-button arrows at its ends, and the track and thumb as
// sprites of the owner's scene. Holds a position in [0, range - 1] and
// announces each change it makes with a wxEVT_SCROLL_CHANGED processed at
// once by its target. The arithmetic is ScrollModel's. GUI thread only.
#pragma once

#include "controls/image_button.h"
#include "controls/scroll_model.h"
#include "ui/default_attributes.h"

#include <wx/control.h>
#include <wx/weakref.h>

#include <memory>

class CMyBase;
class CMyScene;
class CSceneBitmap;

enum {
  SB_STYLE_VERTICAL = 8,
  SB_STYLE_FIXED_THUMB = 16,
};

// Decodes into the process's picture cache the pictures of the scroll bar
// style `skin_name` (as CMyScrollBar(skin_name) reads it from the skin file
// `skin_ini`): its track, arrows and thumb.
void preload_scroll_bar_pictures(const wxString& skin_ini, const wxString& skin_name, bool vertical);

class CMyScrollBar : public wxControl {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  explicit CMyScrollBar(const wxString& skin_name = wxString());
  ~CMyScrollBar() override;

  void set_skin_name(const wxString& name) { m_section = "scrollbar_" + name; }
  // Style bits: 8 vertical, 16 fixed thumb (never passed to the window).
  // The arrows take automatic ids.
  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  void init();
  // Builds the thumb's sprite when its picture changed (frame, length, the
  // track's width) or `force` (the skin may have changed).
  void init_thumb(bool force = false);
  void init_buttons();
  void set_range(int range, bool redraw);
  bool set_position(int position, bool redraw, bool notify);
  bool scroll_by(int delta);
  bool set_page(int percent) { return m_model.set_page(percent); }
  int get_position() const { return m_model.position(); }
  int get_range() const { return m_model.range(); }
  void set_target(wxWindow* target) { m_target = target; }
  // The whole bar, arrows included.
  virtual void set_size(int width, int height);
  void move(int x, int y);
  bool Show(bool show = true) override;
  bool Enable(bool enable = true) override;

  // For tests.
  const ScrollModel& model() const { return m_model; }
  bool dragging() const { return m_dragging; }
  int thumb_frame() const;
  CImageButton* first_button() const { return m_first.get(); }
  CImageButton* second_button() const { return m_second.get(); }
  CSceneBitmap* track_sprite() const { return m_track; }
  CSceneBitmap* thumb_sprite() const { return m_thumb; }
  // How often the thumb's picture was made.
  int thumb_builds() const { return m_thumb_builds; }
  bool is_vertical() const { return m_vertical; }

private:
  void place_thumb(bool redraw);
  int along(const wxPoint& p) const { return m_vertical ? p.y : p.x; }
  void track_changed();
  void end_drag();
  void announce();

  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnButton(wxCommandEvent& event);

  CMyBase* m_owner = nullptr;
  CMyScene* m_scene = nullptr;
  wxString m_section;
  bool m_vertical = true;
  bool m_fixed = false;
  bool m_dragging = false;
  bool m_hover = false;
  int m_grab = 0;
  int m_button_height = 0;
  int m_button_width = 0;
  wxWeakRef<CImageButton> m_first;
  wxWeakRef<CImageButton> m_second;
  CSceneBitmap* m_track = nullptr;
  CSceneBitmap* m_thumb = nullptr;
  // What the thumb's picture was made for: frame, length, client size.
  struct thumb_key_t {
    int frame = -1;
    int length = -1;
    wxSize client;
    bool operator==(const thumb_key_t&) const = default;
  } m_thumb_key;
  int m_thumb_builds = 0;
  wxWindow* m_target = nullptr;
  ScrollModel m_model;

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
