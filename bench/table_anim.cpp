// One tick of each table animation on a full ten-seat table (800 x 560,
// and at three-quarter size): the sprites that move are hidden and shown
// again at their new place, as the table window does each tick. The deal
// flies 20 cards, the collect 10 stacks, the board 3 cards, the award 10
// piles; the table around them holds plates, cards, chips and the board.
#include "bench_support.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "table/table_animation.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int W = 800, H = 560, kSeats = 10;

CMyBitmap noise(std::mt19937& rng, int w, int h)
{
  CMyBitmap b;
  b.create(w, h, false, 0);
  unsigned char* p = b.image().GetData();
  for (int i = 0; i < w * h * 3; ++i) p[i] = static_cast<unsigned char>(rng());
  return b;
}

CMyBitmap rounded_mask(int w, int h)
{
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

wxPoint seat_point(int seat, int dx, int dy)
{
  const double a = 2 * M_PI * seat / kSeats + M_PI / 2;
  return wxPoint(int(400 + 330 * std::cos(a)) + dx, int(260 + 200 * std::sin(a)) + dy);
}

// A full table: the scene at the given scale with the sprites that stay.
struct full_table {
  CMyScene scene{nullptr};
  std::vector<CSceneBitmap*> sprites;
  std::mt19937 rng{7};
  int num, den;

  full_table(int n, int d) : num(n), den(d)
  {
    scene.set_scale(n, d);
    scene.backdrop() = noise(rng, W * n / d, H * n / d);
    scene.screen().copy(scene.backdrop());
    for (int s = 0; s < kSeats; ++s) {
      add(120, 52, seat_point(s, -60, -26), 1);
      add(45, 62, seat_point(s, -30, -70), 2);
      add(45, 62, seat_point(s, -8, -70), 2);
      add(40, 44, seat_point(s, 0, -110), 3);
    }
    for (int b = 0; b < 5; ++b) add(60, 84, wxPoint(238 + 66 * b, 206), 2);
  }
  ~full_table()
  {
    for (CSceneBitmap* s : sprites) s->release();
  }
  // A sprite of w x h (scaled by the table's factor), shown at p unless hidden.
  CSceneBitmap* add(int w, int h, const wxPoint& p, int layer, bool show = true)
  {
    const int sw = std::max(1, w * num / den), sh = std::max(1, h * num / den);
    auto* s = new CSceneBitmap(&scene);
    s->set_mybitmaps(noise(rng, sw, sh), rounded_mask(sw, sh), false, false, false);
    s->set_layer(layer);
    if (show) s->show_at(p.x, p.y, false);
    sprites.push_back(s);
    return s;
  }
};

void move(CSceneBitmap* s, const wxPoint& p)
{
  s->hide(false);
  s->show_at(p.x, p.y, false);
}

// The deal: 20 small card backs from the dealer to the seats, round by round.
void BM_DealTick(benchmark::State& state)
{
  full_table t(int(state.range(0)), 4);
  std::vector<deal_step_t> steps(kSeats);
  for (int s = 0; s < kSeats; ++s) {
    steps[size_t(s)].seat = s;
    steps[size_t(s)].count = 2;
  }
  std::vector<CSceneBitmap*> cards;
  for (int i = 0; i < 2 * kSeats; ++i) cards.push_back(t.add(34, 46, wxPoint(400, 120), 4, false));
  CDealAnimation deal;
  const auto seat_cards = [](int seat) { return seat_point(seat, -30, -70); };
  deal.start(steps);
  for (auto _ : state) {
    const CDealAnimation::tick_t tick = deal.tick(wxPoint(400, 120), seat_cards);
    for (size_t i : tick.moved) move(cards[i], deal.position(i));
    for (size_t i : tick.landed) cards[i]->hide(false);
    if (deal.done()) {
      state.PauseTiming();
      deal.start(steps);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DealTick)->Arg(4)->Arg(3)->Unit(benchmark::kMicrosecond);

// The collect: ten stacks of chips slide into the pot.
void BM_CollectTick(benchmark::State& state)
{
  full_table t(int(state.range(0)), 4);
  std::vector<CSceneBitmap*> chips;
  std::vector<wxPoint> from;
  for (int s = 0; s < kSeats; ++s) {
    from.push_back(seat_point(s, 0, -110));
    chips.push_back(t.add(40, 44, from.back(), 4));
  }
  const wxPoint pot(400, 318);
  CStepAnimation a;
  a.start(kCollectSteps);
  for (auto _ : state) {
    if (!a.tick()) a.start(kCollectSteps);
    for (size_t i = 0; i < chips.size(); ++i) move(chips[i], a.at(from[i], pot));
  }
}
BENCHMARK(BM_CollectTick)->Arg(4)->Arg(3)->Unit(benchmark::kMicrosecond);

// The flop: three board cards slide out card from card.
void BM_BoardTick(benchmark::State& state)
{
  full_table t(int(state.range(0)), 4);
  const std::vector<wxPoint> targets = {{238, 206}, {304, 206}, {370, 206}};
  std::vector<CSceneBitmap*> cards;
  for (const wxPoint& p : targets) cards.push_back(t.add(60, 84, p, 2));
  CStepAnimation a;
  a.start(kBoardSteps);
  for (auto _ : state) {
    if (!a.tick()) a.start(kBoardSteps);
    for (size_t k = 0; k < cards.size(); ++k)
      move(cards[k], a.at(board_slide_start(3, int(k), targets, targets[0]), targets[k]));
  }
}
BENCHMARK(BM_BoardTick)->Arg(4)->Arg(3)->Unit(benchmark::kMicrosecond);

// The award: a pot split ten ways flies to every seat.
void BM_AwardTick(benchmark::State& state)
{
  full_table t(int(state.range(0)), 4);
  const wxPoint pot(400, 318);
  std::vector<CSceneBitmap*> piles;
  for (int s = 0; s < kSeats; ++s) piles.push_back(t.add(60, 50, pot, 4));
  CStepAnimation a;
  a.start(kAwardSteps);
  for (auto _ : state) {
    if (!a.tick()) a.start(kAwardSteps);
    for (int s = 0; s < kSeats; ++s) move(piles[size_t(s)], a.at(pot, seat_point(s, 0, -110)));
  }
}
BENCHMARK(BM_AwardTick)->Arg(4)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_images(argc, argv); }
