// The scene's sprite timer slots. The window runs the actual timers (through
// CSceneOwner); a slot holds a reference to its sprite while busy.
#include "common/debug.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

#include <climits>

int CMyScene::set_timer(unsigned milliseconds, CSceneBitmap* sprite, std::intptr_t value, bool one_shot)
{
  if (!sprite) return 0;
  for (int i = 0; i < SCENE_TIMER_COUNT; ++i) {
    scene_timer_t& slot = m_timers[i];
    if (slot.id) continue;
    slot.id = SCENE_TIMER_FIRST + i;
    slot.sprite = sprite;
    slot.value = value;
    slot.one_shot = one_shot;
    ++slot.generation;
    sprite->ref();
    // A 0 ms repeating timer would be a busy loop; 1 ms is the shortest.
    const int ms = milliseconds == 0 ? 1 : milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
    if (m_owner) m_owner->start_scene_timer(slot.id, ms, one_shot);
    return slot.id;
  }
  return 0;
}

void CMyScene::kill_timer(int id)
{
  if (id < SCENE_TIMER_FIRST || id >= SCENE_TIMER_FIRST + SCENE_TIMER_COUNT) {
    MV_DEBUG_ASSERT(id >= SCENE_TIMER_FIRST && id < SCENE_TIMER_FIRST + SCENE_TIMER_COUNT);
    return;
  }
  scene_timer_t& slot = m_timers[id - SCENE_TIMER_FIRST];
  if (slot.id != id) return;
  if (m_owner) m_owner->stop_scene_timer(id);
  slot.id = 0;
  CSceneBitmap* sprite = slot.sprite;
  slot.sprite = nullptr;
  if (sprite) sprite->unref();  // may delete the sprite: the slot is already free
}

void CMyScene::on_timer(int id)
{
  if (id < SCENE_TIMER_FIRST || id >= SCENE_TIMER_FIRST + SCENE_TIMER_COUNT) return;
  scene_timer_t& slot = m_timers[id - SCENE_TIMER_FIRST];
  if (slot.id != id) return;  // a tick queued before the timer was killed
  CSceneBitmap* sprite = slot.sprite;
  if (sprite->ref_count() <= 1) {
    // Only the timer still holds the sprite: end it without running its step.
    kill_timer(id);
    return;
  }
  const unsigned generation = slot.generation;
  const bool one_shot = slot.one_shot;
  // Our own reference keeps the sprite alive through its step, whatever the
  // step (or a callback of the window) lets go of.
  sprite->ref();
  const bool keep = sprite->on_timer(slot.value);
  if (slot.id == id && slot.generation == generation && (!keep || one_shot)) kill_timer(id);
  sprite->unref();
}

int CMyScene::busy_timers() const
{
  int n = 0;
  for (const scene_timer_t& slot : m_timers) n += slot.id != 0;
  return n;
}
