// One scripted hand at an open table window, with its animations on the real
// timers, as a player sees it: the snapshot, the blinds, the deal, two
// betting rounds with the player's answers, the board, the showdown and the
// award. Reports the CPU the hand took, how many paints the window and its
// controls received, the pixels they covered, how many covered the whole
// window, the paints' times (percentiles, the slowest with its area, how
// many took over 16 ms) and the longest time the window took to bring the
// screen up to date after a change. TRACE_PAINTS=1 prints every paint over
// 5 ms with its window, box, area and CPU time. Needs a display (run it
// under xvfb-run) and the default skin of the build tree.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/skin_path.h"
#include "net/events.h"
#include "net/records.h"
#include "net/timer_thread.h"
#include "scripted_hand.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "ui/dialog_ini.h"
#include "ui/paint_stats.h"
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

double thread_cpu_ms()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double cpu_seconds()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Every paint the window and its controls receive: count, area and time.
// A handler pushed in front of each window times the whole paint: the
// window's own handler with its buffer, the conversion and the copy to the
// screen.
struct paint_counter {
  struct sample_t {
    double ms;
    long area;
    double cpu_ms;  // the GUI thread's own CPU time of the paint
  };
  long paints = 0;
  long whole = 0;  // paints of the window itself that copied (nearly) all of it
  double pixels = 0;
  std::vector<sample_t> samples;

  class timing_t : public wxEvtHandler {
  public:
    timing_t(paint_counter& c, wxWindow* top, wxWindow* w) : m_counter(c), m_top(top), m_window(w) {}
    bool ProcessEvent(wxEvent& e) override
    {
      if (e.GetEventType() != wxEVT_PAINT) return wxEvtHandler::ProcessEvent(e);
      const wxRegion region = m_window->GetUpdateRegion();
      long area = 0;
      for (wxRegionIterator it(region); it; ++it) area += long(it.GetW()) * it.GetH();
      const int64_t converted = paint_stats_t::global().pixels;
      const auto start = std::chrono::steady_clock::now();
      const double cpu_start = thread_cpu_ms();
      const bool handled = wxEvtHandler::ProcessEvent(e);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const double cpu_ms = thread_cpu_ms() - cpu_start;
      // The pixels the window copied from its scene (under GTK 3 the update
      // region is only their bounding box); the region's area for a
      // control that draws itself.
      if (paint_stats_t::global().pixels > converted) area = long(paint_stats_t::global().pixels - converted);
      ++m_counter.paints;
      m_counter.pixels += double(area);
      m_counter.samples.push_back({ms, area, cpu_ms});
      if (getenv("TRACE_PAINTS") && ms > 5) { const wxRect box = region.GetBox(); fprintf(stderr, "PAINT %s %d,%d %dx%d area %ld %.2f ms cpu %.2f\n", wxString(m_window->GetClassInfo()->GetClassName()).utf8_str().data(), box.x, box.y, box.width, box.height, area, ms, cpu_ms); }
      const wxSize client = m_top->GetClientSize();
      if (m_window == m_top && area * 100 >= long(client.x) * client.y * 81) ++m_counter.whole;
      return handled;
    }

  private:
    paint_counter& m_counter;
    wxWindow* m_top;
    wxWindow* m_window;
  };
  std::vector<wxWindow*> watched;

  void watch(wxWindow* top, wxWindow* w)
  {
    w->PushEventHandler(new timing_t(*this, top, w));
    watched.push_back(w);
    for (wxWindow* c : w->GetChildren())
      if (!c->IsTopLevel()) watch(top, c);
  }
  // Before the windows go.
  void unwatch()
  {
    for (wxWindow* w : watched) w->PopEventHandler(true);
    watched.clear();
  }
};

double percentile(std::vector<double> v, double p)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
  return v[i];
}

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
  std::vector<double> times;
  std::vector<double> cpu_times;
  paint_counter::sample_t slowest{0, 0, 0}, largest{0, 0, 0};
  int runs = 0;
  for (auto _ : state) {
    HandLobby lobby;
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player);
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
    for (const paint_counter::sample_t& p : counter.samples) {
      times.push_back(p.ms);
      cpu_times.push_back(p.cpu_ms);
      if (p.ms > slowest.ms) slowest = p;
      if (p.area > largest.area || (p.area == largest.area && p.ms > largest.ms)) largest = p;
    }
    ++runs;
    counter.unwatch();
    w->Destroy();
    wxTheApp->ProcessPendingEvents();
    // The window is deleted on idle: now, while the skin and the timer
    // thread it uses are still there.
    wxTheApp->ProcessIdle();
  }
  if (runs == 0) return;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["paints"] = double(paints) / runs;
  state.counters["whole_window_paints"] = double(whole) / runs;
  state.counters["painted_mpx"] = pixels / runs / 1e6;
  state.counters["longest_update_ms"] = longest;
  // Each paint's time, from the window's paint handler to the copy on the
  // screen, over every run.
  state.counters["paint_p50_ms"] = percentile(times, 50);
  state.counters["paint_p90_ms"] = percentile(times, 90);
  state.counters["paint_p99_ms"] = percentile(times, 99);
  state.counters["slowest_paint_ms"] = slowest.ms;
  state.counters["slowest_paint_px"] = double(slowest.area);
  state.counters["largest_paint_px"] = double(largest.area);
  state.counters["largest_paint_ms"] = largest.ms;
  // The same on the GUI thread's CPU clock: what the paint costs without the
  // time the thread waited for a core on a loaded machine.
  state.counters["paint_cpu_p99_ms"] = percentile(cpu_times, 99);
  state.counters["slowest_paint_cpu_ms"] = *std::max_element(cpu_times.begin(), cpu_times.end());
  state.counters["paints_over_16ms"] =
      double(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 16.0; })) / runs;
}
BENCHMARK(scripted_hand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
  return table_bench::run(argc, argv, "bench_table_hand",
                          [] { use_dialogs_ini(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini"); });
}
