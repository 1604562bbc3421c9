#include "scene/my_scene.h"

#include "common/debug.h"
#include "scene/resample.h"
#include "scene/scene_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using i64 = long long;

int clamp_int(i64 v)
{
  return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

// The bounding box of the pixels in which two pictures of one size differ,
// added to `box` (picture coordinates). False when they cannot be compared
// (sizes differ, an alpha channel).
bool add_differing_box(const wxImage& a, const wxImage& b, int& x0, int& y0, int& x1, int& y1)
{
  if (!a.IsOk() || !b.IsOk() || a.HasAlpha() || b.HasAlpha() || a.GetSize() != b.GetSize()) return false;
  const int w = a.GetWidth(), h = a.GetHeight();
  const size_t stride = size_t(w) * 3;
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  if (pa == pb) return true;
  for (int y = 0; y < h; ++y) {
    const unsigned char* ra = pa + size_t(y) * stride;
    const unsigned char* rb = pb + size_t(y) * stride;
    if (std::memcmp(ra, rb, stride) == 0) continue;
    int first = 0, last = w - 1;
    while (std::memcmp(ra + size_t(first) * 3, rb + size_t(first) * 3, 3) == 0) ++first;
    while (std::memcmp(ra + size_t(last) * 3, rb + size_t(last) * 3, 3) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y + 1);
  }
  return true;
}


}  // namespace

void add_bounded(std::vector<wxRect>& list, const wxRect& r)
{
  if (r.width <= 0 || r.height <= 0) return;
  for (wxRect& d : list) {
    if (d.Contains(r)) return;
    if (r.Contains(d)) {
      d = r;
      return;
    }
  }
  // A long batch (a whole table drawn afresh) keeps a bounded list: the
  // rectangle joins the kept one it enlarges least, so damage in two far
  // corners stays two small boxes rather than one box over the window.
  constexpr size_t kMaxDamage = 64;
  if (list.size() >= kMaxDamage) {
    auto area = [](const wxRect& a) { return int64_t(a.width) * a.height; };
    size_t best = 0;
    int64_t best_growth = INT64_MAX;
    for (size_t i = 0; i < list.size(); ++i) {
      const int64_t growth = area(wxRect(list[i]).Union(r)) - area(list[i]);
      if (growth < best_growth) {
        best_growth = growth;
        best = i;
      }
    }
    const wxRect merged = wxRect(list[best]).Union(r);
    list[best] = merged;
    // What the grown box now holds is not kept twice.
    for (size_t i = list.size(); i-- > 0;)
      if (i != best && merged.Contains(list[i])) {
        list[i] = list.back();
        if (best == list.size() - 1) best = i;
        list.pop_back();
      }
    return;
  }
  list.push_back(r);
}

bool intersect_rects(wxRect& out, const wxRect& a, const wxRect& b)
{
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  const i64 l = std::max<i64>(a.x, b.x), t = std::max<i64>(a.y, b.y);
  const i64 r = std::min<i64>(i64(a.x) + a.width, i64(b.x) + b.width);
  const i64 btm = std::min<i64>(i64(a.y) + a.height, i64(b.y) + b.height);
  if (r <= l || btm <= t) return false;
  out = wxRect(static_cast<int>(l), static_cast<int>(t), clamp_int(r - l), clamp_int(btm - t));
  return true;
}

CMyScene::CMyScene(CSceneOwner* owner, int bg_flags) : m_owner(owner), m_bg_flags(bg_flags)
{
  for (int i = 0; i < LAYER_COUNT; ++i) {
    auto* marker = new_node(nullptr);
    link_before(marker, nullptr);
    m_markers[i] = marker;
  }
}

CMyScene::~CMyScene()
{
  // The window is going away around us: ask nothing more of it (its timers
  // end with it). Then the timers: dropping their references may delete
  // sprites, which leave this (still whole) scene themselves.
  m_owner = nullptr;
  for (const scene_timer_t& slot : m_timers)
    if (slot.id) kill_timer(slot.id);
  int left = 0;
  for (scene_node_t* n = m_first; n;) {
    scene_node_t* next = n->next;
    if (n->sprite) {
      n->sprite->m_node = nullptr;
      n->sprite->m_scene = nullptr;
      n->sprite->m_visible = false;
      ++left;
    }
    n = next;
  }
  if (left) debug_print("scene: %d sprites still registered at destruction, detached\n", left);
}

scene_node_t* CMyScene::new_node(CSceneBitmap* sprite)
{
  if (!m_free_nodes) {
    constexpr size_t kBlock = 64;
    auto block = std::make_unique<scene_node_t[]>(kBlock);
    for (size_t i = 0; i < kBlock; ++i) block[i].next = i + 1 < kBlock ? &block[i + 1] : nullptr;
    m_free_nodes = &block[0];
    m_node_blocks.push_back(std::move(block));
  }
  scene_node_t* node = m_free_nodes;
  m_free_nodes = node->next;
  *node = scene_node_t{};
  node->sprite = sprite;
  return node;
}

void CMyScene::free_node(scene_node_t* node)
{
  *node = scene_node_t{};
  node->next = m_free_nodes;
  m_free_nodes = node;
}

const std::vector<const CSceneBitmap*>& CMyScene::gather(const scene_node_t* from, const scene_node_t* stop, bool down)
{
  m_walk.clear();
  for (const scene_node_t* n = from; n && n != stop; n = down ? n->prev : n->next) {
    const CSceneBitmap* v = n->sprite;
    if (!v) continue;
    __builtin_prefetch(&v->m_visible);
    m_walk.push_back(v);
  }
  return m_walk;
}

void CMyScene::link_before(scene_node_t* node, scene_node_t* at)
{
  // at == null: append at the top.
  node->next = at;
  node->prev = at ? at->prev : m_last;
  if (node->prev)
    node->prev->next = node;
  else
    m_first = node;
  if (at)
    at->prev = node;
  else
    m_last = node;
  ++m_count;
}

void CMyScene::link_after(scene_node_t* node, scene_node_t* at)
{
  link_before(node, at->next);
}

void CMyScene::unlink(scene_node_t* node)
{
  if (node->prev)
    node->prev->next = node->next;
  else
    m_first = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    m_last = node->prev;
  --m_count;
}

void CMyScene::register_bitmap(CSceneBitmap* sprite, int layer)
{
  if (!sprite) return;
  if (layer < 0 || layer >= LAYER_COUNT) {
    MV_DEBUG_ASSERT(layer >= 0 && layer < LAYER_COUNT);
    return;
  }
  unregister_bitmap(sprite);
  auto* node = new_node(sprite);
  link_before(node, m_markers[layer]);
  sprite->m_node = node;
}

void CMyScene::unregister_bitmap(CSceneBitmap* sprite)
{
  if (!sprite || !sprite->m_node || sprite->m_scene != this) return;
  unlink(sprite->m_node);
  free_node(sprite->m_node);
  sprite->m_node = nullptr;
}

bool CMyScene::insert_next_to(CSceneBitmap* sprite, CSceneBitmap* other, bool above)
{
  if (!sprite) return false;
  unregister_bitmap(sprite);
  if (!other || !other->m_node || other->m_scene != this) {
    if (other) register_bitmap(sprite, other->m_layer);
    return false;
  }
  auto* node = new_node(sprite);
  if (above)
    link_after(node, other->m_node);
  else
    link_before(node, other->m_node);
  sprite->m_node = node;
  return true;
}

bool CMyScene::insert_below(CSceneBitmap* sprite, CSceneBitmap* other)
{
  return insert_next_to(sprite, other, false);
}

bool CMyScene::insert_above(CSceneBitmap* sprite, CSceneBitmap* other)
{
  return insert_next_to(sprite, other, true);
}

void CMyScene::show(CSceneBitmap* sprite, bool refresh)
{
  if (sprite && !sprite->m_visible) recompose(sprite, true, refresh);
}

void CMyScene::hide(CSceneBitmap* sprite, bool refresh)
{
  if (sprite && sprite->m_visible) recompose(sprite, false, refresh);
}

void CMyScene::restyle(CSceneBitmap* sprite)
{
  if (!sprite || !sprite->m_visible || !sprite->m_node || sprite->m_scene != this) return;
  const wxRect area = sprite->rect();
  if (m_out_of_sight) {
    add_bounded(m_restyled, area);
    return;
  }
  // A fade steps several sprites on one tick (the news title and body going
  // out while the next come in, the banners crossing): the window is told
  // now and the area composed once, when the screen image is next asked for
  // (the paint that follows, at the latest). The window may gather steps
  // into frames: a step it skips is never composed.
  if (m_auto_refresh && m_owner && area.width > 0 && area.height > 0) {
    add_bounded(m_restyled, area);
    m_owner->invalidate_step(area);
    return;
  }
  recompose_area(area, true);
}

void CMyScene::settle()
{
  if (m_restyled.empty()) return;
  std::vector<wxRect> areas;
  areas.swap(m_restyled);
  for (const wxRect& area : areas) {
    wxRect C;
    if (!m_screen.is_ok() || !m_backdrop.is_ok() ||
        !intersect_rects(C, area, wxRect(0, 0, m_screen.width(), m_screen.height())))
      continue;
    m_screen.BitBlt(C.x, C.y, C.width, C.height, m_backdrop, C.x, C.y, BLT_COPY);
    blend_sprites(C, nullptr);
  }
}

void CMyScene::settle(const wxRect& area)
{
  if (m_restyled.empty() || area.IsEmpty()) return;
  std::vector<wxRect> areas;
  areas.swap(m_restyled);
  for (const wxRect& waiting : areas) {
    wxRect C;
    if (!intersect_rects(C, waiting, area)) {
      add_bounded(m_restyled, waiting);
      continue;
    }
    // What lies outside the area waits on: the bands above and below it,
    // and the parts left and right of it between them.
    const int top = C.y, bottom = C.y + C.height;
    const int w_bottom = waiting.y + waiting.height, w_right = waiting.x + waiting.width;
    if (waiting.y < top) add_bounded(m_restyled, wxRect(waiting.x, waiting.y, waiting.width, top - waiting.y));
    if (bottom < w_bottom) add_bounded(m_restyled, wxRect(waiting.x, bottom, waiting.width, w_bottom - bottom));
    if (waiting.x < C.x) add_bounded(m_restyled, wxRect(waiting.x, top, C.x - waiting.x, C.height));
    if (C.x + C.width < w_right)
      add_bounded(m_restyled, wxRect(C.x + C.width, top, w_right - C.x - C.width, C.height));
    wxRect S;
    if (!m_screen.is_ok() || !m_backdrop.is_ok() ||
        !intersect_rects(S, C, wxRect(0, 0, m_screen.width(), m_screen.height())))
      continue;
    m_screen.BitBlt(S.x, S.y, S.width, S.height, m_backdrop, S.x, S.y, BLT_COPY);
    blend_sprites(S, nullptr);
  }
}

void CMyScene::replace(CSceneBitmap* shown, CSceneBitmap* hidden, bool refresh)
{
  const bool take = shown && shown->m_visible && shown->m_node && shown->m_scene == this;
  const bool put = hidden && !hidden->m_visible && hidden->m_node && hidden->m_scene == this;
  wxRect area;
  if (take) {
    shown->m_visible = false;
    area = shown->rect();
  }
  if (put) {
    hidden->m_visible = true;
    area = take ? area.Union(hidden->rect()) : hidden->rect();
  }
  // A picture replaced by one of the same place and kind (a countdown's
  // next second) changes the screen only where the two differ.
  if (take && put) area = changed_area(shown, hidden, area);
  if ((take || put) && !area.IsEmpty()) recompose_area(area, refresh);
  if (take) shown->take_tooltip_down();  // as hide does
}

void CMyScene::recompose_screen()
{
  if (!m_screen.is_ok() || !m_backdrop.is_ok()) return;
  const wxRect C(0, 0, std::min(m_screen.width(), m_backdrop.width()),
                 std::min(m_screen.height(), m_backdrop.height()));
  if (C.width <= 0 || C.height <= 0) return;
  m_screen.BitBlt(C.x, C.y, C.width, C.height, m_backdrop, C.x, C.y, BLT_COPY);
  blend_sprites(C, nullptr);
}

wxRect CMyScene::changed_area(const CSceneBitmap* gone, const CSceneBitmap* come, const wxRect& area) const
{
  if (gone->rect() != come->rect() || gone->m_transparency != come->m_transparency) return area;
  // Every other sprite over that place must lie below both or above both:
  // then each pixel is composed alike wherever the two pictures agree. The
  // two are usually neighbours: which comes first is found by walking on
  // from both at once, and only the sprites between them are looked at.
  const scene_node_t* a = gone->m_node;
  const scene_node_t* b = come->m_node;
  const scene_node_t* first = nullptr;
  const scene_node_t* last = nullptr;
  for (const scene_node_t *pa = a, *pb = b; !first && (pa || pb);) {
    if (pa && (pa = pa->next) == b) first = a, last = b;
    else if (pb && (pb = pb->next) == a) first = b, last = a;
  }
  if (!first) return area;
  for (const scene_node_t* n = first->next; n && n != last; n = n->next) {
    const CSceneBitmap* v = n->sprite;
    if (v && v->m_visible && v->rect().Intersects(area)) return area;
  }
  int x0 = gone->m_w, y0 = gone->m_h, x1 = 0, y1 = 0;
  if (!add_differing_box(gone->m_image.image(), come->m_image.image(), x0, y0, x1, y1) ||
      !add_differing_box(gone->m_mask.image(), come->m_mask.image(), x0, y0, x1, y1) ||
      gone->m_image.image().GetSize() != gone->m_mask.image().GetSize())
    return area;
  if (x1 <= x0 || y1 <= y0) return wxRect();  // the same picture
  return wxRect(gone->m_x + x0, gone->m_y + y0, x1 - x0, y1 - y0);
}

// Composes the area afresh: the backdrop, then every visible sprite that
// reaches into it, bottom to top.
void CMyScene::recompose_area(const wxRect& area, bool refresh)
{
  if (m_out_of_sight) {
    if (area.width > 0 && area.height > 0) add_bounded(m_restyled, area);
    return;
  }
  wxRect C;
  const bool draw = m_screen.is_ok() && m_backdrop.is_ok() &&
                    intersect_rects(C, area, wxRect(0, 0, m_screen.width(), m_screen.height()));
  if (draw) {
    m_screen.BitBlt(C.x, C.y, C.width, C.height, m_backdrop, C.x, C.y, BLT_COPY);
    blend_sprites(C, nullptr);
  }
  if (refresh && m_auto_refresh && m_owner && area.width > 0 && area.height > 0)
    m_owner->invalidate_rect(area);
  else if (draw)
    add_damage(C);
}

// Blends every visible sprite that reaches into the screen area C over it,
// bottom to top. With `restore` (C-sized), a sprite is blended only where
// that mask is black: the pixels that were restored.
void CMyScene::blend_sprites(const wxRect& C, const CMyBitmap* restore)
{
  for (const CSceneBitmap* v : gather(m_first, nullptr, false)) {
    wxRect I;
    if (!v->m_visible || !intersect_rects(I, v->rect(), C)) continue;
    const int ox = I.x - v->m_x, oy = I.y - v->m_y;
    const bool mask_reaches = v->m_mask.width() >= ox + I.width && v->m_mask.height() >= oy + I.height;
    if (!restore && mask_reaches) {
      // Nothing to add to the sprite's own mask: blended through it as it is.
      m_screen.MaskBlt(I.x, I.y, I.width, I.height, v->m_image, ox, oy, v->m_mask, ox, oy, v->m_transparency);
      continue;
    }
    CMyBitmap& M = scratch(m_part, I.width, I.height);
    if (!mask_reaches)
      M.SolidFill(0, 0, I.width, I.height, *wxWHITE);  // the mask does not reach: transparent
    M.BitBlt(0, 0, I.width, I.height, v->m_mask, ox, oy, BLT_COPY);
    if (restore) M.BitBlt(0, 0, I.width, I.height, *restore, I.x - C.x, I.y - C.y, BLT_OR, 0, 0);
    m_screen.MaskBlt(I.x, I.y, I.width, I.height, v->m_image, ox, oy, M, 0, 0, v->m_transparency);
  }
}

CMyBitmap& CMyScene::scratch(CMyBitmap& b, int w, int h)
{
  if (b.width() < w || b.height() < h) b.create(std::max(w, b.width()), std::max(h, b.height()), false, 0);
  return b;
}

// Recomposes b's rectangle B after b's visibility changes. Only the part of B
// inside the screen is worked on (all blits clip, so the result is the same),
// and each intersecting sprite contributes only the part of its mask that
// lies in that area.
void CMyScene::recompose(CSceneBitmap* b, bool show, bool refresh)
{
  if (!b->m_node || b->m_scene != this) return;  // not registered: nothing changes
  const wxRect B(b->m_x, b->m_y, b->m_w, b->m_h);
  b->m_visible = show;
  if (m_out_of_sight) {
    if (B.width > 0 && B.height > 0) add_bounded(m_restyled, B);
    return;
  }
  wxRect C;
  const bool draw = m_screen.is_ok() && m_backdrop.is_ok() &&
                    intersect_rects(C, B, wxRect(0, 0, m_screen.width(), m_screen.height()));
  if (draw) {
    // Restore mask R (C-sized, top-left of the scratch): black where an
    // opaque sprite above b covers a fully opaque pixel.
    CMyBitmap& R = scratch(m_restore, C.width, C.height);
    R.SolidFill(0, 0, C.width, C.height, *wxWHITE);
    for (const CSceneBitmap* u : gather(m_last, b->m_node, true)) {
      wxRect I;
      if (!u->m_visible || u->m_transparency != 0 || !intersect_rects(I, u->rect(), C)) continue;
      R.BitBlt(I.x - C.x, I.y - C.y, I.width, I.height, u->m_mask, I.x - u->m_x, I.y - u->m_y,
               BLT_BLACK_IF_KEY, 0, 0);
    }
    // Black exactly where b is not fully transparent and nothing covers it.
    R.BitBlt(0, 0, C.width, C.height, b->m_mask, C.x - b->m_x, C.y - b->m_y, BLT_WHITE_IF_WHITE, 0,
             0xFFFFFF);
    m_screen.MaskBlt(C.x, C.y, C.width, C.height, m_backdrop, C.x, C.y, R, 0, 0, 0);
    // Re-blend every visible sprite over the restored pixels, bottom to top.
    blend_sprites(C, &R);
  }
  if (refresh && m_auto_refresh && m_owner && B.width > 0 && B.height > 0)
    m_owner->invalidate_rect(B);
  else if (draw)
    add_damage(C);
}

void CMyScene::add_damage(const wxRect& r) { add_bounded(m_damage, r); }

std::vector<wxRect> CMyScene::take_damage()
{
  std::vector<wxRect> out;
  out.swap(m_damage);
  return out;
}

CSceneBitmap* CMyScene::hit_test(const wxPoint& p) const
{
  for (scene_node_t* n = m_last; n; n = n->prev) {
    CSceneBitmap* s = n->sprite;
    if (!s || (s->m_flags & SBF_NO_HIT)) continue;
    if (!s->m_visible && !(s->m_flags & SBF_HIT_WHEN_HIDDEN)) continue;
    const i64 qx = i64(p.x) - s->m_x, qy = i64(p.y) - s->m_y;
    if (qx < 0 || qy < 0 || qx >= s->m_w || qy >= s->m_h) continue;
    if (s->m_flags & SBF_HIT_WHOLE_RECT) return s;
    const wxPoint q(static_cast<int>(qx), static_cast<int>(qy));
    if (!s->m_hot.empty()) {
      const hot_region_t* r = s->hot_region_at(q);
      if (r && !r->target.empty()) return s;
    }
    // A point outside the mask (a mask smaller than its picture) is
    // transparent.
    const CMyBitmap& m = s->m_mask;
    if (q.x < m.width() && q.y < m.height()) {
      const unsigned char* px = m.image().GetData() + (static_cast<size_t>(q.y) * m.width() + q.x) * 3;
      if (px[0] < 246 || px[1] < 246 || px[2] < 246) return s;
    }
  }
  return nullptr;
}

void CMyScene::set_scale(int numerator, int denominator)
{
  if (numerator <= 0 || denominator <= 0) return;
  m_num = numerator;
  m_den = denominator;
}

int CMyScene::scale(int v) const
{
  return clamp_int(i64(v) * m_num / m_den);
}

int CMyScene::unscale(int v) const
{
  return clamp_int((i64(v) * m_den + m_num - 1) / m_num);
}

int CMyScene::scale_size(int v) const
{
  if (v == 0 || v > 30000) return v;
  const int s = scale(v);
  return s <= 0 ? 1 : s;
}

void CMyScene::scale_rect(wxRect& r) const
{
  r.x = scale(r.x);
  r.y = scale(r.y);
  r.width = scale(r.width);
  r.height = scale(r.height);
}

void CMyScene::scale_image(CMyBitmap& image) const
{
  if (!image.is_ok()) return;
  resize_image(image, scale(image.width()), scale(image.height()));
}

void CMyScene::resize_image(CMyBitmap& image, int w, int h) const
{
  if (!image.is_ok() || (image.width() == w && image.height() == h)) return;
  image.share(resample_image(w, h, image));
}

std::vector<CSceneBitmap*> CMyScene::sprites() const
{
  std::vector<CSceneBitmap*> out;
  for (scene_node_t* n = m_first; n; n = n->next)
    if (n->sprite) out.push_back(n->sprite);
  return out;
}
