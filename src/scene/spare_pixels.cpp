#include "scene/spare_pixels.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// At most a page apart.
constexpr size_t kTouchStep = 4096;

std::deque<std::pair<size_t, unsigned char*>>& spares()
{
  static std::deque<std::pair<size_t, unsigned char*>> held;
  return held;
}

// Pictures are copied on worker threads too (a preloaded picture).
std::mutex& spares_lock()
{
  static std::mutex lock;
  return lock;
}

}  // namespace

void keep_spare_pixels(size_t bytes)
{
  if (bytes == 0) return;
  {
    const std::lock_guard<std::mutex> hold(spares_lock());
    for (const auto& s : spares())
      if (s.first == bytes) return;
  }
  auto* buffer = static_cast<unsigned char*>(std::malloc(bytes));
  if (!buffer) return;
  // Every page touched now, not when the picture is copied in: a write to
  // each (a plain clearing of fresh memory may be folded into an allocation
  // of zeroed memory, which touches nothing).
  volatile unsigned char* touch = buffer;
  for (size_t at = 0; at < bytes; at += kTouchStep) touch[at] = 0;
  touch[bytes - 1] = 0;
  const std::lock_guard<std::mutex> hold(spares_lock());
  spares().emplace_back(bytes, buffer);
  while (spares().size() > kMaxSparePixels) {
    std::free(spares().front().second);
    spares().pop_front();
  }
}

unsigned char* take_spare_pixels(size_t bytes)
{
  const std::lock_guard<std::mutex> hold(spares_lock());
  for (auto it = spares().begin(); it != spares().end(); ++it)
    if (it->first == bytes) {
      unsigned char* buffer = it->second;
      spares().erase(it);
      return buffer;
    }
  return nullptr;
}

size_t spare_pixels_held()
{
  const std::lock_guard<std::mutex> hold(spares_lock());
  size_t total = 0;
  for (const auto& s : spares()) total += s.first;
  return total;
}

void drop_spare_pixels()
{
  const std::lock_guard<std::mutex> hold(spares_lock());
  for (const auto& s : spares()) std::free(s.second);
  spares().clear();
}
