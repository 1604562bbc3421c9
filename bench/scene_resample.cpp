// Lanczos-3 resampling of window-sized pictures. With MORVASK_BENCH_IMAGES
// set to a folder holding src800x600.png and src1600x1200.png (written by
// compare_lanczos.py) the pictures come from there, so Pillow and this
// resampler work on the same images.
#include "bench_support.h"
#include "scene/resample.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdlib>
#include <random>

namespace {

wxImage source_image(int w, int h)
{
  if (const char* dir = std::getenv("MORVASK_BENCH_IMAGES")) {
    wxImage img;
    wxLogNull quiet;
    if (img.LoadFile(wxString::Format("%s/src%dx%d.png", dir, w, h)) && img.GetWidth() == w)
      return img;
  }
  wxImage img(w, h, false);
  std::mt19937 rng(7);
  unsigned char* p = img.GetData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 3) {
      p[0] = static_cast<unsigned char>(x * 255 / w);
      p[1] = static_cast<unsigned char>(y * 255 / h);
      p[2] = static_cast<unsigned char>(rng() & 0xFF);
    }
  return img;
}

void BM_Lanczos(benchmark::State& state)
{
  const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
  const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
  const wxImage src = source_image(sw, sh);
  for (auto _ : state) {
    wxImage out = resample_image(dw, dh, src);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.counters["out_Mpx_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * dw * dh / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lanczos)->Args({800, 600, 1024, 768})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lanczos)->Args({1600, 1200, 800, 600})->Unit(benchmark::kMillisecond);
// A 52-card strip scaled by 0.75.
BENCHMARK(BM_Lanczos)->Args({3796, 98, 2847, 73})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return run_benchmarks_with_images(argc, argv);
}
