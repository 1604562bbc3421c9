// One scripted hand at an open table window, with its animations on the real
// timers, as a player sees it: the snapshot, the blinds, the deal, two
// betting rounds with the player's answers, the board, the showdown and the
// award. Reports the CPU the hand took, how many paints the window and its
// controls received, the pixels they covered, how many covered the whole
// window, and the longest time the window took to bring the screen up to
// date after a change. Needs a display (run it under xvfb-run) and the
// default skin of the build tree.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "common/skin_path.h"
#include "net/events.h"
#include "net/records.h"
#include "net/timer_thread.h"
#include "scripted_hand.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "ui/dialog_ini.h"
#include "ui/skin_rep.h"
#include "table_window_bench.h"

namespace {

using namespace table_bench;

// Alice's lobby, with the animations and the hand strength on.
class HandLobby : public BenchLobby {
public:
  bool option(const wxString& name) const override
  {
    return name == "opt_animation" || name == "opt_show_strength";
  }
};

double cpu_seconds()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Every paint the window and its controls receive: count and area.
struct paint_counter {
  long paints = 0;
  long whole = 0;  // paints of the window itself that covered (nearly) all of it
  double pixels = 0;

  void watch(wxWindow* top, wxWindow* w)
  {
    w->Bind(wxEVT_PAINT, [this, top, w](wxPaintEvent& e) {
      const wxRect box = w->GetUpdateRegion().GetBox();
      long area = 0;
      for (wxRegionIterator it(w->GetUpdateRegion()); it; ++it) area += long(it.GetW()) * it.GetH();
      ++paints;
      pixels += double(area);
      const wxSize client = top->GetClientSize();
      if (w == top && box.width * 10 >= client.x * 9 && box.height * 10 >= client.y * 9) ++whole;
      e.Skip();
    });
    for (wxWindow* c : w->GetChildren()) watch(top, c);
  }
};

bool pump_until(CDlgTabl* w, double& longest_ms, const std::function<bool()>& done, int ms = 10000)
{
  wxStopWatch sw;
  while (!done() && sw.Time() < ms) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxStopWatch paint;
    w->Update();
    longest_ms = std::max(longest_ms, double(paint.TimeInMicro().GetValue()) / 1000.0);
    wxMilliSleep(1);
  }
  return done();
}

void scripted_hand(benchmark::State& state)
{
  const std::vector<scripted_record> hand = oak_hand();
  double cpu = 0, longest = 0;
  long paints = 0, whole = 0;
  double pixels = 0;
  int runs = 0;
  for (auto _ : state) {
    HandLobby lobby;
    auto* w = new CDlgTabl(5 << 10, lobby);
    w->set_sender([](const tableEventIn&) {});
    w->set_active_check([] { return true; });
    w->Create(nullptr);
    auto feed = [&](const scripted_record& r) {
      const int before = w->records_handled();
      w->enqueue(wxServerEvent(r.h, r.payload.empty() ? nullptr : r.payload.data(), int(r.payload.size())));
      return pump_until(w, longest, [&] { return w->records_handled() > before; });
    };
    if (!feed(hand[0]) || !pump_until(w, longest, [&] { return w->IsShownOnScreen(); })) {
      state.SkipWithError("the table window did not open");
      w->Destroy();
      return;
    }
    // The first frame of the table is painted whole; the hand is what is
    // measured.
    for (int i = 0; i < 20; ++i) pump_until(w, longest, [] { return false; }, 10);
    longest = 0;
    paint_counter counter;
    counter.watch(w, w);
    const double cpu0 = cpu_seconds();
    for (size_t i = 1; i < hand.size(); ++i) {
      if (!feed(hand[i])) {
        state.SkipWithError("a record was not handled");
        break;
      }
      if (hand[i].turn) w->click(hand[i].button);
    }
    pump_until(w, longest, [&] { return !w->any_anim_running(); });
    for (int i = 0; i < 20; ++i) pump_until(w, longest, [] { return false; }, 10);
    cpu += cpu_seconds() - cpu0;
    paints += counter.paints;
    whole += counter.whole;
    pixels += counter.pixels;
    ++runs;
    w->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  if (runs == 0) return;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["paints"] = double(paints) / runs;
  state.counters["whole_window_paints"] = double(whole) / runs;
  state.counters["painted_mpx"] = pixels / runs / 1e6;
  state.counters["longest_update_ms"] = longest;
}
BENCHMARK(scripted_hand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
  return table_bench::run(argc, argv, "bench_table_hand",
                          [] { use_dialogs_ini(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini"); });
}
