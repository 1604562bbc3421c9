#include "scene/scene_timer_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using usec_t = CSceneTimerQueue::usec_t;

// Runs the queue as the toolkit would: a wake at each next_wake, every
// taken step recorded with its wake time.
struct run_t {
  std::map<int, std::vector<usec_t>> steps;  // by id: the wake times it ran at
  std::vector<usec_t> wakes;                 // wakes that ran something
};

run_t simulate(CSceneTimerQueue& q, usec_t until)
{
  run_t r;
  while (auto wake = q.next_wake()) {
    if (*wake > until) break;
    const auto due = q.take_due(*wake);
    if (!due.empty()) r.wakes.push_back(*wake);
    for (const auto& d : due) r.steps[d.id].push_back(*wake);
  }
  return r;
}

TEST(SceneTimerQueue, StepsDueCloseTogetherShareAWakeAndEachKeepsItsCadence)
{
  // A lobby turn: four news lines fading in 16 ms steps, started within a
  // fraction of a millisecond, and the banner in 50 ms steps.
  CSceneTimerQueue q;
  for (int i = 0; i < 4; ++i) q.start(1 + i, 16, false, i * 100);
  q.start(9, 50, false, 5000);
  const run_t r = simulate(q, 215'000);
  // The news lines step together, 13 times in 208 ms (and a little).
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(r.steps.at(i), r.steps.at(1));
  EXPECT_EQ(r.steps.at(1).size(), 13u);
  // Every banner step came on a wake of the news: no frame of its own.
  const std::set<usec_t> news(r.steps.at(1).begin(), r.steps.at(1).end());
  for (usec_t w : r.steps.at(9)) EXPECT_TRUE(news.count(w)) << w;
  EXPECT_EQ(r.wakes.size(), 13u);
  // None ran further from its due time than its tolerance, and none drifted.
  for (const auto& [id, wakes] : r.steps) {
    const usec_t interval = id == 9 ? 50'000 : 16'000, start = id == 9 ? 5000 : (id - 1) * 100;
    for (size_t k = 0; k < wakes.size(); ++k) {
      const usec_t due = start + usec_t(k + 1) * interval;
      EXPECT_LE(std::abs(wakes[k] - due), CSceneTimerQueue::tolerance(interval)) << id << " step " << k;
    }
  }
}

TEST(SceneTimerQueue, OneShotsStopAndLateWakesDoNotBurst)
{
  CSceneTimerQueue q;
  EXPECT_FALSE(q.next_wake());
  q.start(1, 1, true, 0);
  q.start(2, 100, false, 0);
  ASSERT_TRUE(q.next_wake());
  EXPECT_EQ(*q.next_wake(), 1000 + 250);  // a 1 ms delay is at most a quarter late
  auto due = q.take_due(1250);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].id, 1);
  EXPECT_FALSE(q.is_running(1));
  EXPECT_TRUE(q.is_current(due[0]));
  // A wake 350 ms late runs the repeating step once and goes on from there.
  due = q.take_due(450'000);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(*q.next_wake(), 550'000 + CSceneTimerQueue::tolerance(100'000));
  EXPECT_TRUE(q.take_due(460'000).empty());
}

TEST(SceneTimerQueue, AStepThatStopsOrRestartsAnotherIsSeen)
{
  CSceneTimerQueue q;
  q.start(1, 10, false, 0);
  q.start(2, 10, true, 0);
  q.start(3, 10, false, 0);
  const auto due = q.take_due(10'000);
  ASSERT_EQ(due.size(), 3u);
  // The first step stops the second and starts the third afresh.
  q.stop(2);
  q.start(3, 40, true, 10'000);
  EXPECT_TRUE(q.is_current(due[0]));
  EXPECT_FALSE(q.is_current(due[1]));
  EXPECT_FALSE(q.is_current(due[2]));
  EXPECT_TRUE(q.is_running(3));
  EXPECT_FALSE(q.is_running(2));
  q.stop(1);
  q.stop(3);
  EXPECT_FALSE(q.next_wake());
}

}  // namespace
