// The quiet timer on the toolkit's main loop: fires once per start, may be
// started again from its own function, and a stopped (or destroyed) timer
// never fires.
#include "platform/quiet_timer.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Runs the main loop until `done` holds or `ms` milliseconds go by.
void run_loop_until(const std::function<bool()>& done, int ms)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(QuietTimer, FiresOncePerStartAndMayStartItselfAgain)
{
  int fired = 0;
  std::unique_ptr<CQuietTimer> timer;
  timer = std::make_unique<CQuietTimer>([&] {
    ++fired;
    if (fired == 1) timer->start_once(5);  // as the lobby's clock schedules its next tick
  });
  EXPECT_FALSE(timer->running());
  timer->start_once(10);
  EXPECT_TRUE(timer->running());
  run_loop_until([&] { return fired >= 2; }, 5000);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(timer->running());
  // One shot: nothing more comes.
  run_loop_until([] { return false; }, 60);
  EXPECT_EQ(fired, 2);
}

TEST(QuietTimer, StoppedOrDestroyedTimerNeverFires)
{
  int fired = 0;
  {
    CQuietTimer timer([&] { ++fired; });
    timer.start_once(1);
    timer.stop();
    EXPECT_FALSE(timer.running());
    run_loop_until([] { return false; }, 60);
    EXPECT_EQ(fired, 0);
    // Started again, then started afresh: one tick, at the later time.
    timer.start_once(1);
    timer.start_once(20);
    run_loop_until([&] { return fired > 0; }, 5000);
    EXPECT_EQ(fired, 1);
    timer.start_once(1);
  }  // destroyed while running
  run_loop_until([] { return false; }, 60);
  EXPECT_EQ(fired, 1);
}

}  // namespace
