// The compositor on a 1024 x 768 window: show and hide of a label over 50
// sprites with one full-window translucent panel, fade steps of a banner,
// hit tests among 200 sprites, sprites made from a cached picture.
#include "bench_support.h"
#include "scene/image_cache.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <random>

namespace {

// Builds a repeatable window of sprites and times single compositor operations on it. The
// table_scene constructor fills a backdrop, copies it to the screen bitmap and then shows random
// sprites on top. Each benchmark adds its own sprite or points outside the timed loop. Random
// generators use constant seeds, so runs draw the same number sequences. Sprites are held by raw
// pointer and given back with release() while their scene still exists.
constexpr int W = 1024, H = 768;

CMyBitmap noise(std::mt19937& rng, int w, int h)
{
  CMyBitmap b;
  b.create(w, h, false, 0);
  unsigned char* p = b.image().GetData();
  for (int i = 0; i < w * h * 3; ++i) p[i] = static_cast<unsigned char>(rng());
  return b;
}

// A sprite mask: opaque with transparent, anti-aliased corners.
CMyBitmap rounded_mask(int w, int h)
{
  // Row k gets 4 - k grey pixels at each end, and k = 0 is pure white. For w = 100 and k = 1 that
  // is three pixels of grey 195 at x = 0..2 and again at 97..99. The loop also stops at w or h, so
  // k stays a valid row in a tiny mask.
  CMyBitmap m;
  m.create(w, h, true, 0);
  for (int k = 0; k < 4 && k < w && k < h; ++k) {
    const wxColour c(255 - k * 60, 255 - k * 60, 255 - k * 60);
    m.hline(0, k, 4 - k, c);
    m.hline(w - 4 + k, k, 4 - k, c);
    m.hline(0, h - 1 - k, 4 - k, c);
    m.hline(w - 4 + k, h - 1 - k, 4 - k, c);
  }
  return m;
}

struct table_scene {
  CMyScene scene{nullptr};
  std::vector<CSceneBitmap*> sprites;

  explicit table_scene(int count, bool panel)
  {
    std::mt19937 rng(11);
    scene.backdrop() = noise(rng, W, H);
    scene.screen().copy(scene.backdrop());
    if (panel) {
      auto* p = new CSceneBitmap(&scene);
      CMyBitmap m;
      m.create(W, H, true, 0);
      p->set_mybitmaps(noise(rng, W, H), m, false, false, false);
      p->set_layer(LAYER_PANELS);
      p->show_at(0, 0);
      p->set_transparency(128);
      sprites.push_back(p);
    }
    // The panel is already in the list and counts towards the total: table_scene(50, true) adds 49
    // small sprites.
    while (static_cast<int>(sprites.size()) < count) {
      // Widths run from 20 to 199 and heights from 20 to 139, so W - w and H - h below stay
      // positive and each sprite lies wholly inside the window.
      const int w = 20 + rng() % 180, h = 20 + rng() % 120;
      auto* s = new CSceneBitmap(&scene);
      s->set_mybitmaps(noise(rng, w, h), rounded_mask(w, h), false, false, false);
      s->set_layer(static_cast<int>(rng() % 4));
      s->show_at(static_cast<int>(rng() % (W - w)), static_cast<int>(rng() % (H - h)));
      sprites.push_back(s);
    }
  }
  ~table_scene()
  {
    // A destructor's body runs before the members are destroyed, so the scene is still alive here.
    for (CSceneBitmap* s : sprites) s->release();
  }
};

void BM_ShowHideLabel(benchmark::State& state)
{
  table_scene t(50, true);
  std::mt19937 rng(5);
  auto* label = new CSceneBitmap(&t.scene);
  label->set_mybitmaps(noise(rng, 100, 30), rounded_mask(100, 30), false, false, false);
  label->set_layer(LAYER_TEXT);
  // The position is set without showing the label, which leaves the first show to the timed loop.
  label->x() = 400;
  label->y() = 300;
  for (auto _ : state) {
    label->show(true);
    label->hide(true);
  }
  label->release();
}
BENCHMARK(BM_ShowHideLabel)->Unit(benchmark::kMicrosecond);

void BM_FadeStep(benchmark::State& state)
{
  table_scene t(50, false);
  std::mt19937 rng(6);
  auto* banner = new CSceneBitmap(&t.scene);
  banner->set_mybitmaps(noise(rng, 400, 60), rounded_mask(400, 60), false, false, false);
  banner->set_layer(LAYER_PANELS);
  banner->show_at(300, 200);
  std::uint8_t tr = 0;
  for (auto _ : state) {
    // Runs 20, 40, ... 240, then back to 0. The largest value that still gets the step is 233,
    // giving 253, so the byte never wraps.
    tr = static_cast<std::uint8_t>(tr >= 234 ? 0 : tr + 20);
    banner->set_transparency(tr, true);
  }
  banner->release();
}
BENCHMARK(BM_FadeStep)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state)
{
  table_scene t(200, false);
  std::mt19937 rng(7);
  std::vector<wxPoint> points;
  for (int i = 0; i < 1024; ++i) points.emplace_back(static_cast<int>(rng() % W), static_cast<int>(rng() % H));
  size_t i = 0;
  // The mask works as a modulo because there are 1024 points, a power of two.
  for (auto _ : state) benchmark::DoNotOptimize(t.scene.hit_test(points[i++ & 1023]));
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// 1000 sprites from one cached 80 x 24 picture.
void BM_InitializeCached1000(benchmark::State& state)
{
  // CreateTempFileName makes the unique (empty) file; the picture goes
  // beside it under a ".png" name, and both are removed at the end.
  const wxString base = wxFileName::CreateTempFileName("mvbench");
  const wxString file = base + ".png";
  {
    CMyBitmap strip;
    strip.create(80, 24, true, 90);
    strip.image().SaveFile(file, wxBITMAP_TYPE_PNG);
  }
  CMyScene scene(nullptr);
  std::vector<CSceneBitmap*> sprites;
  for (int i = 0; i < 1000; ++i) sprites.push_back(new CSceneBitmap(&scene));
  // One iteration initializes all 1000 sprites, so the reported time is for the thousand.
  for (auto _ : state)
    for (CSceneBitmap* s : sprites) benchmark::DoNotOptimize(s->Initialize(file, ""));
  for (CSceneBitmap* s : sprites) s->release();
  free_image_cache();
  wxRemoveFile(file);
  wxRemoveFile(base);
}
BENCHMARK(BM_InitializeCached1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return run_benchmarks_with_images(argc, argv);
}
