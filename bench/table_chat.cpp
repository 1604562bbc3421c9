// Chat lines into an open table window whose chat box is full: each line
// a record 49 from the server, taken by the window from its record queue,
// decoded by the table's model (which reads the player's blocked list from
// the settings, here a section of 10,000 names), appended to the chat box
// (the oldest line dropped, the view kept at the bottom) and painted before
// the next arrives. The rate is lines per second of the GUI thread's CPU
// time. Needs a display (run it under xvfb-run) and the default skin of the
// build tree.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "net/events.h"
#include "net/msg_ids.h"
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

// The lobby as the table sees it: logged in, settings from the real file.
class BenchLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    return settings_get(key, section);
  }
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

// Bob's chat line number n.
wxServerEvent chat_record(int n)
{
  tableEventOut h;
  h.w[0] = MSG_CHAT;
  h.set_id(5 << 10);
  std::string p = "Bob";
  p.push_back('\0');
  p += "line " + std::to_string(n) + ": who plays 7-2 offsuit from early position? :)";
  p.push_back('\0');
  return wxServerEvent(h, p.data(), int(p.size()));
}

// One record through the window's queue, then the paint it asked for.
bool deliver(CDlgTabl* w, int n)
{
  const int before = w->records_handled();
  w->enqueue(chat_record(n));
  wxStopWatch sw;
  while (w->records_handled() == before) {
    if (sw.Time() > 5000) return false;
    wxTheApp->ProcessPendingEvents();
    if (w->records_handled() == before) std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  w->Update();
  return true;
}

void chat_lines_into_full_box(benchmark::State& state)
{
  open_table table;
  if (!table.window->IsShown()) {
    state.SkipWithError("the table window did not open");
    return;
  }
  int n = 0;
  for (int i = 0; i < 150; ++i) deliver(table.window, n++);  // the box keeps 100
  for (auto _ : state)
    if (!deliver(table.window, n++)) {
      state.SkipWithError("a chat record was not handled");
      break;
    }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(chat_lines_into_full_box)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "bench_table_chat: no display (run it under xvfb-run)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  skin_set_dir(MORVASK_SKIN_DIR);
  skin_init();
  // A player who blocked the chat of 10,000 others.
  const wxString settings = wxFileName::CreateTempFileName("bench_table_chat");
  {
    std::ofstream out(settings.utf8_string());
    out << "[registry]\nlanguage=en\n[Alice_chat]\n";
    for (int i = 0; i < 10000; ++i) out << "player" << i << "=blocked\n";
  }
  settings_use_file(settings);
  start_timer_thread();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop_timer_thread();
  skin_done();
  wxEntryCleanup();
  ini_cache_clear();
  wxRemoveFile(settings);
  return 0;
}
