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

namespace {

class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

class BenchLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
};

void pump()
{
  for (int i = 0; i < 100; ++i) {
    wxYield();
    if (!wxTheApp->HasPendingEvents()) break;
    wxTheApp->ProcessPendingEvents();
  }
}

// A six-seat play-money Hold'em table with two players.
std::string snapshot()
{
  std::string p(kTableStateSize + 6 * kSeatStateSize, '\0');
  auto i32 = [&](size_t off, int32_t v) { std::memcpy(&p[off], &v, 4); };
  i32(12, -1);
  for (size_t i = 0; i < 5; ++i) p[36 + i] = char(254);
  std::memcpy(&p[41], "Oak", 3);
  i32(185, 10);
  i32(189, 20);
  i32(197, 5);
  i32(201, 10);
  i32(205, 1);
  i32(209, 1);
  p[225] = 0x40;
  p[226] = 6;
  const char* names[] = {"Alice", "Bob"};
  for (size_t s = 0; s < 6; ++s) {
    const size_t at = kTableStateSize + s * kSeatStateSize;
    for (size_t c = 0; c < 8; ++c) p[at + 48 + c] = char(254);
    if (s >= 2) continue;
    std::memcpy(&p[at], names[s], std::strlen(names[s]));
    i32(at + 24, 1000);
  }
  return p;
}

struct open_table {
  BenchLobby lobby;
  CDlgTabl* window = nullptr;

  open_table()
  {
    window = new CDlgTabl(5 << 10, lobby);
    window->set_sender([](const tableEventIn&) {});
    window->Create(nullptr);
    tableEventOut h;
    h.w[0] = 1021;
    h.set_id(5 << 10);
    const std::string snap = snapshot();
    window->enqueue(wxServerEvent(h, snap.data(), int(snap.size())));
    wxStopWatch sw;
    while (!window->IsShown() && sw.Time() < 10000) {
      pump();
      wxMilliSleep(2);
    }
  }
  ~open_table()
  {
    window->Destroy();
    pump();
  }
};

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
  open_table table;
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

int main(int argc, char** argv)
{
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "bench_table_broadcast: no display (run it under xvfb-run)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  skin_set_dir(MORVASK_SKIN_DIR);
  skin_init();
  start_timer_thread();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop_timer_thread();
  skin_done();
  wxEntryCleanup();
  return 0;
}
