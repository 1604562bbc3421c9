// Raster operations on a 1024 x 768 frame: blends through grey and through
// black/white masks, copies and mask operations, against a plain memcpy.
#include "scene/frames.h"
#include "scene/my_bitmap.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstring>
#include <random>

namespace {

// Times whole-frame blends and copies on bitmaps prepared before the loop, with a memcpy of the
// same frame size as the yardstick. The frame benchmarks end in set_rates, which turns the
// iteration count into comparable throughput figures. The nine-patch case works on a small picture
// and reports time alone.
constexpr int W = 1024, H = 768;

// The seed keeps bitmaps apart: callers use 1 for the target and 2 for the source, so their
// contents differ yet repeat from run to run.
CMyBitmap noise(unsigned seed)
{
  CMyBitmap b;
  b.create(W, H, false, 0);
  std::mt19937 rng(seed);
  unsigned char* p = b.image().GetData();
  for (int i = 0; i < W * H * 3; ++i) p[i] = static_cast<unsigned char>(rng());
  return b;
}

// Grey everywhere (1..254): every pixel is blended.
CMyBitmap grey_mask()
{
  CMyBitmap m;
  m.create(W, H, false, 0);
  std::mt19937 rng(3);
  unsigned char* p = m.image().GetData();
  // The remainder is 0 to 253, so adding 1 leaves out both 0 and 255, the values that would need
  // no blending. All three channels get the same value.
  for (int i = 0; i < W * H; ++i, p += 3) p[0] = p[1] = p[2] = static_cast<unsigned char>(1 + rng() % 254);
  return m;
}

// Like a sprite's mask: opaque, with transparent runs at the row ends.
CMyBitmap black_white_mask()
{
  CMyBitmap m;
  m.create(W, H, true, 0);
  for (int y = 0; y < H; ++y) {
    // The runs are 16 to 47 pixels long and change with the row. Row 31 has 47 white pixels at x =
    // 0..46 and 47 more at 977..1023.
    m.hline(0, y, 16 + y % 32, *wxWHITE);
    m.hline(W - 16 - y % 32, y, 16 + y % 32, *wxWHITE);
  }
  return m;
}

// Call it after the timed loop, when the iteration count is final. Only the target frame is
// counted, 2,359,296 bytes a pass, so 1000 passes in one second give about 2.36 GB/s and 786
// Mpx/s.
void set_rates(benchmark::State& state)
{
  const double bytes = static_cast<double>(W) * H * 3;
  state.counters["GB_per_s"] = benchmark::Counter(bytes * state.iterations() / 1e9, benchmark::Counter::kIsRate);
  state.counters["Mpx_per_s"] =
      benchmark::Counter(static_cast<double>(W) * H * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_MaskBltGrey(benchmark::State& state)
{
  CMyBitmap dst = noise(1), src = noise(2), mask = grey_mask();
  for (auto _ : state) benchmark::DoNotOptimize(dst.MaskBlt(0, 0, W, H, src, 0, 0, mask, 0, 0, 0));
  set_rates(state);
}
BENCHMARK(BM_MaskBltGrey)->Unit(benchmark::kMillisecond);

void BM_MaskBltBlackWhite(benchmark::State& state)
{
  CMyBitmap dst = noise(1), src = noise(2), mask = black_white_mask();
  for (auto _ : state) benchmark::DoNotOptimize(dst.MaskBlt(0, 0, W, H, src, 0, 0, mask, 0, 0, 0));
  set_rates(state);
}
BENCHMARK(BM_MaskBltBlackWhite)->Unit(benchmark::kMillisecond);

void BM_BitBlt(benchmark::State& state)
{
  // The blit mode travels as the benchmark's integer argument and is cast back here.
  const auto mode = static_cast<std::uint32_t>(state.range(0));
  CMyBitmap dst = black_white_mask(), src = black_white_mask();
  for (auto _ : state) benchmark::DoNotOptimize(dst.BitBlt(0, 0, W, H, src, 0, 0, mode, 0, 0));
  set_rates(state);
  state.SetLabel(mode == BLT_COPY ? "copy" : mode == BLT_OR ? "or" : "black_if_key");
}
BENCHMARK(BM_BitBlt)->Arg(BLT_COPY)->Arg(BLT_BLACK_IF_KEY)->Arg(BLT_OR)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
  CMyBitmap dst = noise(1), src = noise(2);
  for (auto _ : state) {
    std::memcpy(dst.image().GetData(), src.image().GetData(), static_cast<size_t>(W) * H * 3);
    // Makes the compiler treat the copied bytes as observed, so it can't drop the memcpy as a dead
    // store.
    benchmark::ClobberMemory();
  }
  set_rates(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_NinePatch(benchmark::State& state)
{
  CMyBitmap src;
  src.create(60, 20, true, 128);
  CMyBitmap dst;
  for (auto _ : state) stretch_nine_patch(wxRect(4, 4, 4, 4), wxRect(0, 0, 60, 20), 200, 30, src, dst);
}
BENCHMARK(BM_NinePatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  // Lives until main returns, so wxWidgets stays initialized while the benchmarks create and use
  // their bitmaps.
  wxInitializer init;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
