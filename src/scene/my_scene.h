// A window's sprite compositor: the sprites in one stacking order of seven
// layers, the composite screen image over the sprite-free backdrop, kept up
// to date one sprite rectangle at a time; hit testing, the scale factor and
// the sprite timers. GUI thread only.
#pragma once

#include "scene/my_bitmap.h"
#include "scene/scene_owner.h"

#include <wx/gdicmn.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSceneBitmap;

enum {
  LAYER_BACKGROUND = 0,  // default of every newly filled sprite
  LAYER_CONTROLS = 1,    // button frames, labels, seat plates
  LAYER_CARDS = 2,
  LAYER_CHIPS = 3,
  LAYER_PANELS = 4,  // panels, static texts, table animations
  LAYER_TEXT = 5,
  LAYER_MENUS = 6,  // pop-up menus, on top
  LAYER_COUNT = 7,
};

// Background flags (how the window base composes the backdrop).
enum { SCENE_BG_IMAGE = 1, SCENE_BG_OVERLAY = 2, SCENE_BG_TILE = 4 };

constexpr int SCENE_TIMER_FIRST = 3100;
constexpr int SCENE_TIMER_COUNT = 100;

// One node of the stacking list; a null sprite is a layer marker.
struct scene_node_t {
  CSceneBitmap* sprite = nullptr;
  scene_node_t* prev = nullptr;
  scene_node_t* next = nullptr;
};

// One sprite timer slot; busy slots hold a reference to their sprite.
struct scene_timer_t {
  int id = 0;  // 0 free, else SCENE_TIMER_FIRST + index
  CSceneBitmap* sprite = nullptr;
  std::intptr_t value = 0;
  bool one_shot = true;
  unsigned generation = 0;  // bumped whenever the slot is taken
};

// False when a and b share no pixel; else the common rectangle.
bool intersect_rects(wxRect& out, const wxRect& a, const wxRect& b);

// Adds r to a list of rectangles kept to at most 64: a rectangle another
// holds adds nothing; past the bound, r joins the kept one it enlarges least.
void add_bounded(std::vector<wxRect>& list, const wxRect& r);

class CMyScene {
public:
  explicit CMyScene(CSceneOwner* owner, int bg_flags = 0);
  // Frees every timer slot without calling the owner (which is being
  // destroyed); sprites still registered are detached (hidden, no scene) so
  // none keeps a pointer to the dead scene.
  ~CMyScene();
  CMyScene(const CMyScene&) = delete;
  CMyScene& operator=(const CMyScene&) = delete;

  CSceneOwner* owner() const { return m_owner; }

  // On top of the layer (0..6; anything else is refused). Does not change the
  // sprite's layer field.
  void register_bitmap(CSceneBitmap* sprite, int layer);
  void unregister_bitmap(CSceneBitmap* sprite);
  // Directly below (above) other; when other is not registered, on top of
  // other's layer and false.
  bool insert_below(CSceneBitmap* sprite, CSceneBitmap* other);
  bool insert_above(CSceneBitmap* sprite, CSceneBitmap* other);

  // Recompose the sprite's rectangle only; nothing for a sprite that is not
  // registered, already visible (show) or already hidden (hide).
  void show(CSceneBitmap* sprite, bool refresh);
  void hide(CSceneBitmap* sprite, bool refresh);
  // A visible sprite drawn differently where it stands (its transparency
  // changed): its rectangle repainted, and composed in one pass when the
  // screen image is next asked for (at once without a window to repaint).
  void restyle(CSceneBitmap* sprite);
  // Composes what restyle (or a change out of sight) left for later;
  // with an area, only what lies in it.
  void settle();
  void settle(const wxRect& area);
  // Hides `shown` and shows `hidden` (placed already) in one pass over both
  // rectangles: a label whose text changed is composed once, not once to
  // take the old picture away and once more to put the new one. Either may
  // be null; a sprite not registered here is left as it is. When both share
  // their place, size and transparency and no other sprite there lies
  // between them, only the pixels in which their pictures differ are
  // composed and refreshed (none when they are the same).
  void replace(CSceneBitmap* shown, CSceneBitmap* hidden, bool refresh);

  // The backdrop was drawn afresh (the window is initialised again, in a
  // new language or size): the screen becomes the backdrop with every
  // sprite on show blended over it, as showing each one would have left it.
  // Owners that leave a sprite on show in place when it is already visible
  // there rely on it. Refreshes nothing: the caller repaints the window.
  void recompose_screen();

  // The topmost sprite under the point, or null.
  CSceneBitmap* hit_test(const wxPoint& p) const;

  // Scale factor numerator / denominator; a value of 0 or less (a minimised
  // window reports width 0) keeps the previous factor.
  void set_scale(int numerator, int denominator);
  int scale_numerator() const { return m_num; }
  int scale_denominator() const { return m_den; }
  bool is_scaled() const { return m_num != m_den; }
  int scale(int v) const;
  int unscale(int v) const;
  int scale_size(int v) const;
  void scale_rect(wxRect& r) const;
  // Resampled in place to its size times the factor; a size that comes out
  // 0 leaves an empty image.
  void scale_image(CMyBitmap& image) const;
  void resize_image(CMyBitmap& image, int w, int h) const;

  // The composite, with every area restyled since it was last asked for
  // composed first.
  CMyBitmap& screen()
  {
    settle();
    return m_screen;
  }
  // The composite where `area` lies, composed first where a change there
  // waits; elsewhere the image may still wait for changes (a paint of a
  // part of the window takes this one).
  const CMyBitmap& screen_in(const wxRect& area)
  {
    settle(area);
    return m_screen;
  }
  // While out of sight (the window is covered, minimised or hidden) a change
  // composes nothing and asks the owner for no repaint: its area waits
  // (pending) until the screen image is asked for there. Back in sight, the
  // owner repaints what waits (the paint composes it).
  void set_out_of_sight(bool out) { m_out_of_sight = out; }
  bool out_of_sight() const { return m_out_of_sight; }
  const std::vector<wxRect>& pending() const { return m_restyled; }
  CMyBitmap& backdrop() { return m_backdrop; }
  int bg_flags() const { return m_bg_flags; }
  void set_bg_flags(int flags) { m_bg_flags = flags; }
  void set_auto_refresh(bool on) { m_auto_refresh = on; }
  bool auto_refresh() const { return m_auto_refresh; }

  // Rectangles recomposed without refresh since the last take_damage: what a
  // window that draws in batches invalidates once the batch is drawn
  // (CSceneOwner::invalidate_rect of each). A long batch is kept as at
  // most 64 rectangles, each new one joining the kept one it enlarges least.
  std::vector<wxRect> take_damage();
  const std::vector<wxRect>& damage() const { return m_damage; }
  void add_damage(const wxRect& r);

  // Sprite timers (ids 3100..3199). set_timer returns 0 when all slots are busy.
  int set_timer(unsigned milliseconds, CSceneBitmap* sprite, std::intptr_t value, bool one_shot);
  void kill_timer(int id);
  void on_timer(int id);
  int busy_timers() const;

  // The registered sprites, bottom to top.
  std::vector<CSceneBitmap*> sprites() const;

private:
  void recompose(CSceneBitmap* b, bool show, bool refresh);
  void recompose_area(const wxRect& area, bool refresh);
  // What replacing `gone` by `come` changes of `area` (their rectangles'
  // union): see replace.
  wxRect changed_area(const CSceneBitmap* gone, const CSceneBitmap* come, const wxRect& area) const;
  void blend_sprites(const wxRect& C, const CMyBitmap* restore);
  bool insert_next_to(CSceneBitmap* sprite, CSceneBitmap* other, bool above);
  void link_before(scene_node_t* node, scene_node_t* at);
  void link_after(scene_node_t* node, scene_node_t* at);
  void unlink(scene_node_t* node);
  // Nodes come from blocks of the scene's own: a walk down the stacking
  // list then stays within a few pages instead of one heap place per node.
  scene_node_t* new_node(CSceneBitmap* sprite);
  void free_node(scene_node_t* node);
  // The sprites of the list from `from` on (towards the top, or towards the
  // bottom with `down`), up to but not including `stop`, gathered with their
  // fields fetched ahead: a walk reads a field of every sprite of the
  // scene, and by the next tick of an idle window all of them have left
  // the caches, each a miss of its own when read one after the other.
  const std::vector<const CSceneBitmap*>& gather(const scene_node_t* from, const scene_node_t* stop, bool down);
  // A scratch image of at least w by h (reused between recompositions).
  static CMyBitmap& scratch(CMyBitmap& b, int w, int h);

  CSceneOwner* m_owner;
  scene_node_t* m_first = nullptr;
  scene_node_t* m_last = nullptr;
  int m_count = 0;
  std::array<scene_node_t*, LAYER_COUNT> m_markers{};
  CMyBitmap m_screen;
  CMyBitmap m_backdrop;
  int m_bg_flags;
  std::array<scene_timer_t, SCENE_TIMER_COUNT> m_timers{};
  int m_num = 100;
  int m_den = 100;
  bool m_auto_refresh = true;
  CMyBitmap m_restore;  // scratch restore mask
  CMyBitmap m_part;     // scratch part of one sprite's mask
  std::vector<wxRect> m_damage;
  // Areas whose sprites changed their transparency, or that changed out of
  // sight, not yet composed.
  std::vector<wxRect> m_restyled;
  bool m_out_of_sight = false;
  std::vector<std::unique_ptr<scene_node_t[]>> m_node_blocks;
  scene_node_t* m_free_nodes = nullptr;  // linked through next
  std::vector<const CSceneBitmap*> m_walk;  // gather's result
};
