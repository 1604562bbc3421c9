// A flood of lobby broadcasts at an open table window: 5,000 of them posted
// at once, as the lobby posts one per record 1117. The time measured is how
// long the window keeps the event loop from drawing or taking input: every
// broadcast handled, the chat box and the banner brought up to date, and
// the window painted once. Needs a display (run it under xvfb-run) and the
// default skin of the build tree.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/skin_path.h"
#include "net/events.h"
#include "net/records.h"
#include "net/timer_thread.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "ui/skin_rep.h"
#include "table_window_bench.h"

namespace {

using namespace table_bench;

void post_broadcasts(CDlgTabl* w, int count, int round)
{
  for (int i = 0; i < count; ++i) {
    const std::string text = "Admin\\Notice " + std::to_string(round) + "." + std::to_string(i) +
                             ": the server restarts in [b5] minutes";
    wxPokerEvent e(POKER_EVT_BROADCAST);
    e.set_value(30 << 16);
    e.resize_blob(int(text.size()) + 1);
    std::memcpy(e.get_blob(), text.data(), text.size());
    w->post_event(e);
  }
}

// One burst: the longest stretch without a paint or an input event.
void broadcast_burst(benchmark::State& state)
{
  open_table<> table;
  if (!table.window->IsShown()) {
    state.SkipWithError("the table window did not open");
    return;
  }
  const int count = int(state.range(0));
  int round = 0;
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    post_broadcasts(table.window, count, round++);
    state.ResumeTiming();
    wxStopWatch sw;
    wxTheApp->ProcessPendingEvents();
    table.window->Update();
    longest = std::max(longest, double(sw.TimeInMicro().GetValue()) / 1000.0);
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(broadcast_burst)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return table_bench::run(argc, argv, "bench_table_broadcast"); }
