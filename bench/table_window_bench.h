// What the table window benchmarks share: the application, a logged-in
// lobby, the event pump, a six-seat table with two players opened from its
// snapshot, and main()'s toolkit, skin and timer set-up. They need a display
// (run them under xvfb-run) and the default skin of the build tree.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "common/skin_path.h"
#include "net/events.h"
#include "net/records.h"
#include "net/timer_thread.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "ui/skin_rep.h"

namespace table_bench {

class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

// The lobby as the table sees it: Alice, logged in.
class BenchLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
};

inline void pump()
{
  for (int i = 0; i < 100; ++i) {
    wxYield();
    if (!wxTheApp->HasPendingEvents()) break;
    wxTheApp->ProcessPendingEvents();
  }
}

// A six-seat play-money Hold'em table with two players.
inline std::string snapshot()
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

// The table of snapshot() in its window, shown, with a sender that drops
// what the player sends.
template <class Lobby = BenchLobby>
struct open_table {
  Lobby lobby;
  CDlgTabl* window = nullptr;

  open_table()
  {
    window = new CDlgTabl(5 << 10, lobby, cause_t::player);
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
  open_table(const open_table&) = delete;
  open_table& operator=(const open_table&) = delete;
};

// main() of a table window benchmark `name`: the toolkit on the display, the
// build's skin, then `prepare`, the timer thread and the registered
// benchmarks; `finish` runs once the toolkit is gone.
inline int run(int argc, char** argv, const char* name, const std::function<void()>& prepare = {},
               const std::function<void()>& finish = {})
{
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "%s: no display (run it under xvfb-run)\n", name);
    return 1;
  }
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  skin_set_dir(MORVASK_SKIN_DIR);
  skin_init();
  if (prepare) prepare();
  start_timer_thread();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop_timer_thread();
  skin_done();
  wxEntryCleanup();
  if (finish) finish();
  return 0;
}

}  // namespace table_bench
