// Record queue: time from a push (or a release) to the hand-over of the next
// event to the window, through the queue's own thread (goal: well under 1 ms).
#include "ui/table_thread.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Stands for the window's event queue: the GUI thread waits for the event.
struct inbox_t {
  std::mutex m;
  std::condition_variable cv;
  std::unique_ptr<wxMyEventBase> event;

  CTableThread::post_sink_t sink()
  {
    return [this](std::unique_ptr<wxMyEventBase> e) {
      std::lock_guard<std::mutex> lock(m);
      event = std::move(e);
      cv.notify_one();
    };
  }
  std::unique_ptr<wxMyEventBase> take()
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [this] { return event != nullptr; });
    return std::move(event);
  }
};

// Push one record, receive it, release it.
void push_to_handover(benchmark::State& state)
{
  inbox_t inbox;
  CTableThread queue(inbox.sink());
  wxPokerEvent record(POKER_EVT_LANGUAGE);
  for (auto _ : state) {
    queue.push(record, false);
    auto e = inbox.take();
    queue.done(*e);
  }
}
BENCHMARK(push_to_handover)->UseRealTime();

// A backlog: each release hands over the next queued record.
void release_to_next(benchmark::State& state)
{
  inbox_t inbox;
  CTableThread queue(inbox.sink());
  wxPokerEvent record(POKER_EVT_LANGUAGE);
  queue.pause();
  for (int i = 0; i < 1000; ++i) queue.push(record, false);
  queue.resume();
  for (auto _ : state) {
    auto e = inbox.take();
    queue.push(record, false);  // keep the backlog
    queue.done(*e);
  }
}
BENCHMARK(release_to_next)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  wxInitializer init;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
