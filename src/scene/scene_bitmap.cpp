/*
 * Fills a sprite with pixels, places it, and passes showing, ordering and scaling on to its scene.
 * The ways of filling stop the timer, take image and mask, and end in finish_fill(), which settles
 * the size and registers the sprite hidden on layer 0. Positions are kept as the scaled coordinate
 * plus an unscaled origin; most anchors also subtract some of the size, so the picture has to be
 * filled before it is placed. Taking the tool tip down can drop a reference, so that path holds
 * one of its own.
 */
#include "scene/scene_bitmap.h"

#include "scene/image_cache.h"
#include "scene/my_scene.h"

#include <wx/bitmap.h>

#include <algorithm>

namespace {

using i64 = long long;

// Callers add in 64 bits and cut the sum to the int range here: 2147483647 plus an origin of 10
// stays 2147483647, where an int sum would overflow.
int clamp_int(i64 v)
{
  return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CSceneBitmap::CSceneBitmap(CMyScene* scene) : m_scene(scene) {}

CSceneBitmap::~CSceneBitmap()
{
  // Reached only through the last unref: no timer slot holds us any more.
  m_timer_id = 0;
  if (m_scene) {
    // Goes to the scene directly, not through our own hide(): with the count at 0, the ref() and
    // unref() around the tool tip would bring it back to 0 and delete the sprite a second time.
    if (m_visible) m_scene->hide(this, true);
    m_scene->unregister_bitmap(this);
  }
}

void CSceneBitmap::unref()
{
  if (--m_refs <= 0) delete this;
}

void CSceneBitmap::release()
{
  ref();  // the tool tip may let go inside hide(); we finish first
  if (m_visible) hide(true);
  if (m_scene) m_scene->unregister_bitmap(this);
  stop_timer();
  m_image.unref();
  m_mask.unref();
  // The first unref() ends the ref() above, the second gives up the owner's reference and may
  // delete the sprite, so nothing may follow. With another holder left, the sprite lives on
  // unregistered and without pixels.
  unref();
  unref();
}

// ---- pictures

void CSceneBitmap::normalise_pixels()
{
  if (!m_image.is_ok() || m_image.width() <= 0 || m_image.height() <= 0) {
    // An empty picture (a size scaled to nothing) is a 1x1 transparent one.
    m_image.create(1, 1, true, 0);
    m_mask.create(1, 1, true, 255);
    m_image_shared = m_mask_shared = false;
    return;
  }
  if (m_mask.width() != m_image.width() || m_mask.height() != m_image.height()) {
    fit_mask_to(m_mask, m_image.width(), m_image.height());
    m_mask_shared = false;
  }
}

void CSceneBitmap::finish_fill()
{
  // An owner that uses the key has to set it after filling, since it is emptied here.
  m_content_key.clear();
  // Comes before the size is read, so an empty picture counts as 1 by 1.
  normalise_pixels();
  m_w = m_image.width();
  m_h = m_image.height();
  m_visible = false;
  m_transparency = 0;
  m_layer = 0;
  if (m_scene) m_scene->register_bitmap(this, 0);
}

bool CSceneBitmap::Initialize(const wxString& image_file, const wxString& mask_file)
{
  stop_timer();
  m_image.unref();
  m_mask.unref();
  // Emptied here too because a failed load returns before finish_fill(); size, layer and
  // visibility then keep their old values.
  m_content_key.clear();
  if (!image_cache_get(image_file, mask_file, m_image, m_mask)) return false;
  m_image_shared = m_mask_shared = false;
  finish_fill();
  return true;
}

void CSceneBitmap::take(CMyBitmap& dst, bool& shared_flag, const wxImage& src, bool share, bool scale)
{
  shared_flag = false;
  // In a scaled scene, scaling takes precedence over sharing; otherwise the scale request has no
  // effect and share alone decides.
  if (scale && m_scene && m_scene->is_scaled()) {
    dst.share(src);
    m_scene->scale_image(dst);  // a new image: the caller's stays as it is
    // IsSameAs() tells whether both refer to the same data. If scaling left the caller's data in
    // place, a copy is made, so that the false shared_flag holds.
    if (dst.is_ok() && dst.image().IsSameAs(src)) dst.copy(src);
  } else if (share) {
    dst.share(src);
    shared_flag = src.IsOk();
  } else {
    dst.copy(src);
  }
}

bool CSceneBitmap::set_images(const wxImage& image, const wxImage& mask, bool share_image,
                              bool share_mask, bool scale)
{
  stop_timer();
  m_image.unref();
  m_mask.unref();
  take(m_image, m_image_shared, image, share_image, scale);
  take(m_mask, m_mask_shared, mask, share_mask, scale);
  finish_fill();
  return true;
}

bool CSceneBitmap::set_mybitmaps(const CMyBitmap& image, const CMyBitmap& mask, bool share_image,
                                 bool share_mask, bool scale)
{
  return set_images(image.image(), mask.image(), share_image, share_mask, scale);
}

bool CSceneBitmap::set_bitmaps(const wxBitmap& image, const wxBitmap& mask)
{
  stop_timer();
  m_image.from_bitmap(image);
  m_mask.from_bitmap(mask);
  // Device bitmaps may convert with alpha; the sprite keeps RGB only.
  CMyBitmap rgb;
  rgb.copy(m_image);
  m_image = rgb;
  rgb.copy(m_mask);
  m_mask = rgb;
  m_image_shared = m_mask_shared = false;
  finish_fill();
  return true;
}

void CSceneBitmap::clear_images()
{
  stop_timer();
  m_image.unref();
  m_mask.unref();
  m_content_key.clear();
}

// ---- showing

void CSceneBitmap::show(bool refresh)
{
  if (m_scene) m_scene->show(this, refresh);
}

void CSceneBitmap::take_tooltip_down()
{
  if ((m_flags & SBF_HIT_WHEN_HIDDEN) || !m_tooltip_owner) return;
  // Cleared before the call, so a hide() coming back from the window does not take the tool tip
  // down twice.
  m_tooltip_owner = false;
  if (m_scene && m_scene->owner()) {
    ref();  // the tool tip's reference goes inside the call
    m_scene->owner()->hide_tooltip();
    // May delete the sprite if the tool tip held the last other reference; callers must not touch
    // a member after this function unless they hold a reference.
    unref();
  }
}

void CSceneBitmap::hide(bool refresh)
{
  if (m_scene) m_scene->hide(this, refresh);
  take_tooltip_down();
}

void CSceneBitmap::set_transparency(std::uint8_t t, bool)
{
  m_transparency = t;
  // A hidden sprite just stores the value for its next showing.
  if (!m_visible) return;
  // Each step of a fade: the sprite's rectangle composed once (not taken
  // away and composed again) and repainted.
  if (m_scene) m_scene->restyle(this);
  take_tooltip_down();
}

void CSceneBitmap::show_at(int x, int y, bool refresh)
{
  m_x = clamp_int(i64(scale(x)) + m_origin_x);
  m_y = clamp_int(i64(scale(y)) + m_origin_y);
  show(refresh);
}

void CSceneBitmap::place_at(int x, int y)
{
  m_x = clamp_int(i64(scale(x)) + m_origin_x);
  m_y = clamp_int(i64(scale(y)) + m_origin_y);
}

void CSceneBitmap::show_at_top_right(int x, int y, bool refresh)
{
  // m_w is already in scaled pixels, so it comes off after scaling: x scaled to 200, origin 5 and
  // width 60 give 145, with the right edge at 205.
  m_x = clamp_int(i64(scale(x)) + m_origin_x - m_w);
  m_y = clamp_int(i64(scale(y)) + m_origin_y);
  show(refresh);
}

void CSceneBitmap::show_at_bottom_left(int x, int y, bool refresh)
{
  m_x = clamp_int(i64(scale(x)) + m_origin_x);
  m_y = clamp_int(i64(scale(y)) + m_origin_y - m_h);
  show(refresh);
}

void CSceneBitmap::show_centred_at(int x, int y, bool refresh)
{
  // The half is rounded down: a width of 15 centred on 100 starts at 93 and ends at 107.
  m_x = clamp_int(i64(m_origin_x) + scale(x) - m_w / 2);
  m_y = clamp_int(i64(m_origin_y) + scale(y) - m_h / 2);
  show(refresh);
}

void CSceneBitmap::show_at_bottom_centre(int x, int y, bool refresh)
{
  m_x = clamp_int(i64(m_origin_x) + scale(x) - m_w / 2);
  m_y = clamp_int(i64(m_origin_y) + scale(y) - m_h);
  show(refresh);
}

void CSceneBitmap::show_at_unscaled(int x, int y, bool refresh)
{
  m_x = clamp_int(i64(x) + m_origin_x);
  m_y = clamp_int(i64(y) + m_origin_y);
  show(refresh);
}

// ---- layer and order

void CSceneBitmap::set_layer(int layer)
{
  // Filling resets the layer to 0, so this has to come after the picture is set.
  m_layer = layer;
  if (m_scene) m_scene->register_bitmap(this, layer);
}

bool CSceneBitmap::place_below(CSceneBitmap* other)
{
  if (!other) return false;
  // The layer is taken over even when there is no scene or the insertion fails.
  m_layer = other->m_layer;
  return m_scene ? m_scene->insert_below(this, other) : false;
}

bool CSceneBitmap::place_above(CSceneBitmap* other)
{
  if (!other) return false;
  m_layer = other->m_layer;
  return m_scene ? m_scene->insert_above(this, other) : false;
}

void CSceneBitmap::unregister()
{
  if (m_scene) m_scene->unregister_bitmap(this);
}

// ---- scale

int CSceneBitmap::scale(int v) const
{
  return m_scene ? m_scene->scale(v) : v;
}

int CSceneBitmap::unscale(int v) const
{
  return m_scene ? m_scene->unscale(v) : v;
}

int CSceneBitmap::scale_size(int v) const
{
  return m_scene ? m_scene->scale_size(v) : v;
}

void CSceneBitmap::scale_position()
{
  // Works on the stored position, so an origin already added is scaled with it and a second call
  // scales again.
  m_x = scale(m_x);
  m_y = scale(m_y);
}

void CSceneBitmap::scale_pair(int& a, int& b) const
{
  a = scale(a);
  b = scale(b);
}

void CSceneBitmap::scale_rect(int& x, int& y, int& w, int& h) const
{
  x = scale(x);
  y = scale(y);
  w = scale(w);
  h = scale(h);
}

void CSceneBitmap::apply_scale()
{
  // Compared in whole percent: 201/200 gives 100 and counts as unscaled, 202/200 gives 101 and is
  // resampled.
  if (!m_scene || i64(m_scene->scale_numerator()) * 100 / m_scene->scale_denominator() == 100) return;
  scale_position();
  m_scene->scale_image(m_image);
  m_scene->scale_image(m_mask);
  m_image_shared = m_mask_shared = false;
  normalise_pixels();
  m_w = m_image.width();
  m_h = m_image.height();
}

void CSceneBitmap::resize(int w, int h)
{
  // The position is scaled but w and h are used as given; without a scene the pixels keep their
  // size.
  scale_position();
  if (m_scene) {
    m_scene->resize_image(m_image, w, h);
    m_scene->resize_image(m_mask, w, h);
  }
  m_image_shared = m_mask_shared = false;
  normalise_pixels();
  m_w = m_image.width();
  m_h = m_image.height();
}

// ---- hot regions

void CSceneBitmap::add_hot_region(const wxString& tooltip, const wxRect& rect, const wxString& target,
                                  const wxCursor& cursor, int id, int delay)
{
  hot_region_t r;
  r.tooltip = tooltip;
  r.x = rect.x;
  r.y = rect.y;
  r.w = rect.width;
  r.h = rect.height;
  r.cursor = cursor;
  r.target = target;
  r.id = id;
  r.delay = delay;
  m_hot.push_back(r);
}

void CSceneBitmap::set_hot_region(const wxString& tooltip, int id, const wxCursor& cursor, int delay)
{
  m_hot.clear();
  // Covers the size at this moment; a later fill or resize does not adjust the region.
  add_hot_region(tooltip, wxRect(0, 0, m_w, m_h), wxString(), cursor, id, delay);
}

const hot_region_t* CSceneBitmap::hot_region_at(const wxPoint& p) const
{
  // Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14, and a width of 0
  // matches nothing. The returned pointer lasts only until the regions change.
  for (const hot_region_t& r : m_hot)
    if (p.x >= r.x && p.y >= r.y && i64(p.x) < i64(r.x) + r.w && i64(p.y) < i64(r.y) + r.h) return &r;
  return nullptr;
}

wxString CSceneBitmap::hot_tooltip_at(const wxPoint& p, wxRect* rect, int* delay) const
{
  const hot_region_t* r = hot_region_at(p);
  if (!r) return wxString();
  if (rect) *rect = wxRect(r->x, r->y, r->w, r->h);
  if (delay) *delay = r->delay;
  return r->tooltip;
}

int CSceneBitmap::hot_id_at(const wxPoint& p, wxRect* rect) const
{
  const hot_region_t* r = hot_region_at(p);
  // rect stays untouched on a miss. A region added without an id also gives -1, so that value
  // alone does not prove a miss.
  if (!r) return -1;
  if (rect) *rect = wxRect(r->x, r->y, r->w, r->h);
  return r->id;
}

wxString CSceneBitmap::hot_target_at(const wxPoint& p) const
{
  const hot_region_t* r = hot_region_at(p);
  return r ? r->target : wxString();
}

wxCursor CSceneBitmap::cursor_at(const wxPoint& p) const
{
  const hot_region_t* r = hot_region_at(p);
  return r ? r->cursor : m_cursor;
}
