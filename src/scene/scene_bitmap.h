// A sprite: one picture of a window's scene with its mask, rectangle,
// transparency, layer, hot regions and at most one running timed effect.
// Reference-counted: the creator ends it with release(); a running scene
// timer and the window's tool tip hold references of their own.
#pragma once

#include "scene/my_bitmap.h"

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CMyScene;
struct scene_node_t;

// Hit-test flags.
enum : unsigned {
  SBF_HIT_WHEN_HIDDEN = 1,  // hit even while hidden; hiding keeps the tool tip
  SBF_HIT_WHOLE_RECT = 2,   // every point of the rectangle hits
  SBF_NO_HIT = 4,           // never hit
};

// Timed effects.
enum {
  SBT_TIMED_SHOW = 1,  // shown now, hidden after some seconds, then the window is told
  SBT_FLASH = 2,       // blinks twice, stays visible, repeats
  SBT_FADE = 3,        // fades in or out in steps of 20
};

// A part of the picture with its own tool tip, link target, cursor and id;
// the rectangle is relative to the sprite's top-left corner.
struct hot_region_t {
  wxString tooltip;
  int x = 0, y = 0, w = 0, h = 0;
  wxCursor cursor;
  wxString target;  // a link target; empty for none
  int id = -1;
  int delay = 500;  // tool-tip delay in milliseconds
};

class CSceneBitmap {
public:
  // scene may be null: such a sprite is never registered.
  explicit CSceneBitmap(CMyScene* scene);
  CSceneBitmap(const CSceneBitmap&) = delete;
  CSceneBitmap& operator=(const CSceneBitmap&) = delete;

  // References. The last unref deletes the sprite; a sprite still in its
  // scene hides and unregisters itself first, so the scene never keeps a
  // dangling node whoever lets go last.
  void ref() { ++m_refs; }
  void unref();
  int ref_count() const { return m_refs; }
  // The owner's end of the sprite: hide, leave the scene, stop the timer,
  // drop the pixels and the owner's reference.
  void release();

  // Pictures. Each stops the timer, keeps x and y, takes w and h from the new
  // picture and leaves the sprite hidden, opaque and on top of layer 0. None
  // recomposes the scene: the caller hides a visible sprite first.
  // From files through the process-wide image cache; false when the picture
  // does not load (the sprite is then left without pixels).
  bool Initialize(const wxString& image_file, const wxString& mask_file);
  // share: refer to the given pixels instead of copying them (writes still
  // never reach the caller's image). scale: resample by the scene's factor.
  bool set_images(const wxImage& image, const wxImage& mask, bool share_image, bool share_mask,
                  bool scale);
  bool set_mybitmaps(const CMyBitmap& image, const CMyBitmap& mask, bool share_image,
                     bool share_mask, bool scale);
  // From two device bitmaps (needs a display); not shared, never scaled.
  bool set_bitmaps(const wxBitmap& image, const wxBitmap& mask);
  void clear_images();

  // Showing.
  void show(bool refresh = true);
  // Hides; unless SBF_HIT_WHEN_HIDDEN, also takes down the window's tool tip
  // when it shows one of this sprite's hot regions.
  void hide(bool refresh = true);
  // A visible sprite's rectangle is composed again with the new value and
  // repainted (whatever `refresh` says, as it always was).
  void set_transparency(std::uint8_t t, bool refresh = true);
  // Anchored placement (position scaled by the scene's factor, the origin
  // added unscaled), then show. A visible sprite only moves its rectangle.
  void show_at(int x, int y, bool refresh = true);
  void show_at_top_right(int x, int y, bool refresh = true);
  void show_at_bottom_left(int x, int y, bool refresh = true);
  void show_centred_at(int x, int y, bool refresh = true);
  void show_at_bottom_centre(int x, int y, bool refresh = true);
  void show_at_unscaled(int x, int y, bool refresh = true);
  // Where show_at(x, y) puts the sprite, without showing it (for
  // CMyScene::replace).
  void place_at(int x, int y);

  // Layer and order within the scene.
  void set_layer(int layer);
  bool place_below(CSceneBitmap* other);
  bool place_above(CSceneBitmap* other);
  void unregister();

  // Scale through the scene's factor (100/100 without a scene).
  int scale(int v) const;
  int unscale(int v) const;
  int scale_size(int v) const;
  void scale_position();
  void scale_pair(int& a, int& b) const;
  void scale_rect(int& x, int& y, int& w, int& h) const;
  // Resamples image and mask by the factor (nothing at a factor of 1).
  void apply_scale();
  // Scales x and y, resamples image and mask to exactly w by h.
  void resize(int w, int h);

  // Hot regions: the first region in order that contains the point wins.
  void add_hot_region(const wxString& tooltip, const wxRect& rect, const wxString& target,
                      const wxCursor& cursor, int id = -1, int delay = 500);
  void set_hot_region(const wxString& tooltip, int id, const wxCursor& cursor, int delay = 500);
  void clear_hot_regions() { m_hot.clear(); }
  bool has_hot_regions() const { return !m_hot.empty(); }
  const hot_region_t* hot_region_at(const wxPoint& p) const;
  wxString hot_tooltip_at(const wxPoint& p, wxRect* rect = nullptr, int* delay = nullptr) const;
  int hot_id_at(const wxPoint& p, wxRect* rect = nullptr) const;
  wxString hot_target_at(const wxPoint& p) const;
  wxCursor cursor_at(const wxPoint& p) const;
  void set_cursor(const wxCursor& cursor) { m_cursor = cursor; }

  // Timed effects (one at a time; each start stops the previous one).
  void show_timed(int seconds, bool refresh, std::intptr_t value);
  void show_timed_centred(int seconds, int x, int y, bool refresh, std::intptr_t value);
  void show_timed_at(int seconds, int x, int y, bool refresh, std::intptr_t value);
  void start_flashing();
  void fade_out(int delay_ms, unsigned duration_ms);
  void fade_in_at(int x, int y, int delay_ms, unsigned duration_ms);
  void stop_timer();
  // One tick of the running effect; true keeps a repeating timer running.
  bool on_timer(std::intptr_t value);
  bool timer_fancy(std::intptr_t phase);
  int timer_id() const { return m_timer_id; }

  // Accessors.
  CMyScene* scene() const { return m_scene; }
  CMyBitmap& image() { return m_image; }
  CMyBitmap& mask() { return m_mask; }
  const CMyBitmap& image() const { return m_image; }
  const CMyBitmap& mask() const { return m_mask; }
  int width() const { return m_w; }
  int height() const { return m_h; }
  int& x() { return m_x; }
  int& y() { return m_y; }
  int x() const { return m_x; }
  int y() const { return m_y; }
  wxRect rect() const { return wxRect(m_x, m_y, m_w, m_h); }
  int& origin_x() { return m_origin_x; }
  int& origin_y() { return m_origin_y; }
  int& user_x() { return m_user_x; }
  int& user_y() { return m_user_y; }
  bool& tooltip_flag() { return m_tooltip_owner; }
  void set_flags(unsigned flags) { m_flags = flags; }
  unsigned flags() const { return m_flags; }
  bool is_visible() const { return m_visible; }
  std::uint8_t transparency() const { return m_transparency; }
  int layer() const { return m_layer; }
  bool image_shared() const { return m_image_shared; }
  bool mask_shared() const { return m_mask_shared; }
  // What the owner drew the picture from (a text and its style, say), so it
  // can tell that a redraw would give the same picture and keep this one.
  // Emptied whenever the pictures change.
  wxString& content_key() { return m_content_key; }

protected:
  // Only unref() deletes a sprite.
  virtual ~CSceneBitmap();

private:
  friend class CMyScene;

  // After new pixels: size from the image, hidden, opaque, on top of layer 0.
  void finish_fill();
  // An empty picture becomes a 1x1 transparent one; a mask of another size
  // is cropped or padded with white.
  void normalise_pixels();
  void take(CMyBitmap& dst, bool& shared_flag, const wxImage& src, bool share, bool scale);
  void take_tooltip_down();

  CMyScene* m_scene;
  scene_node_t* m_node = nullptr;  // our node in the scene's list, if registered
  CMyBitmap m_image;
  CMyBitmap m_mask;
  int m_origin_x = 0, m_origin_y = 0;
  int m_user_x = 0, m_user_y = 0;
  int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
  bool m_image_shared = false, m_mask_shared = false;
  std::uint8_t m_transparency = 0;
  int m_layer = -1;
  bool m_visible = false;
  bool m_tooltip_owner = false;
  std::vector<hot_region_t> m_hot;
  wxCursor m_cursor;
  wxString m_content_key;
  unsigned m_flags = 0;
  int m_refs = 1;
  int m_timer_id = 0;
  int m_timer_mode = 0;
  int m_step = 0;        // flashing: ticks still to pause; fading: step interval in ms
  int m_show_count = 0;  // flashing: shows since the last pause
};
