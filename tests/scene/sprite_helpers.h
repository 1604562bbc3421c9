// Sprites for scene tests: counted deletion, and pictures built in code.
#pragma once

#include "pixels.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

// Counts its deletions, so tests can see exactly when the last reference went.
class CountedSprite : public CSceneBitmap {
public:
  CountedSprite(CMyScene* scene, int* deleted) : CSceneBitmap(scene), m_deleted(deleted) {}

protected:
  ~CountedSprite() override { ++*m_deleted; }

private:
  int* m_deleted;
};

// A w by h sprite of one colour with one mask value, registered in layer 0.
inline CSceneBitmap* make_sprite(CMyScene* scene, int w, int h, std::uint32_t rgb,
                                 std::uint32_t mask = 0)
{
  auto* s = new CSceneBitmap(scene);
  s->set_mybitmaps(solid_image(w, h, rgb), solid_image(w, h, mask), false, false, false);
  return s;
}

// A scene with a w by h backdrop (pattern) composed into its screen image.
inline void init_screen(CMyScene& scene, int w, int h)
{
  scene.backdrop() = pattern_image(w, h);
  scene.screen().copy(scene.backdrop());
}
