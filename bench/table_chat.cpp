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
#include "table_window_bench.h"

namespace {

using namespace table_bench;

// The lobby as the table sees it, with the settings of the real file.
class ChatLobby : public BenchLobby {
public:
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    return settings_get(key, section);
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
  open_table<ChatLobby> table;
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
  // A player who blocked the chat of 10,000 others.
  const wxString settings = wxFileName::CreateTempFileName("bench_table_chat");
  return table_bench::run(
      argc, argv, "bench_table_chat",
      [&] {
        {
          std::ofstream out(settings.utf8_string());
          out << "[registry]\nlanguage=en\n[Alice_chat]\n";
          for (int i = 0; i < 10000; ++i) out << "player" << i << "=blocked\n";
        }
        settings_use_file(settings);
      },
      [&] {
        ini_cache_clear();
        wxRemoveFile(settings);
      });
}
