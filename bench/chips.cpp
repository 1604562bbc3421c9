// Building chip stacks: a table rebuilds a stack whenever a bet changes,
// one picture overlay per chip (goal: a 30-chip stack well under 1 ms).
#include "bench_support.h"
#include "scene/scene_bitmap.h"
#include "ui/cards_money.h"

#include <benchmark/benchmark.h>

namespace {

// A 28 x 23 chip picture and its mask: an opaque disc with soft edges.
void chip_pictures(wxImage& chip, wxImage& mask)
{
  chip.Create(28, 23);
  mask.Create(28, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 28; ++x) {
      const double dx = (x - 13.5) / 14.0, dy = (y - 11.0) / 11.5, r = dx * dx + dy * dy;
      const unsigned char m = r < 0.8 ? 0 : r < 1.0 ? (unsigned char)((r - 0.8) * 1275) : 255;
      chip.SetRGB(x, y, 200, (unsigned char)(x * 9), (unsigned char)(y * 11));
      mask.SetRGB(x, y, m, m, m);
    }
}

void BM_ChipStack(benchmark::State& state)
{
  wxImage chip, mask;
  chip_pictures(chip, mask);
  const int chips = int(state.range(0));
  for (auto _ : state) {
    CSceneBitmap* s = new CSceneBitmap(nullptr);
    s->set_images(chip, mask, true, true, false);
    for (int i = 1; i < chips; ++i) overlay_image(s, 0, s->height() - chip_step_y * i - 23, chip, mask);
    benchmark::DoNotOptimize(s->height());
    s->release();
  }
}
BENCHMARK(BM_ChipStack)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ChipCount(benchmark::State& state)
{
  std::int64_t units = 1;
  for (auto _ : state) {
    chip_counts_t counts{};
    benchmark::DoNotOptimize(count_chips(units, units % 100, counts));
    units = units * 7 % 2147483647;
  }
}
BENCHMARK(BM_ChipCount);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_images(argc, argv); }
