// The development room end to end: a real TLS game server on 127.0.0.1
// plays a scenario of the room against the real connection thread, and a
// small lobby stand-in opens the table window on the first snapshot and
// queues every record of that table to it.
#pragma once

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "morvask_gameserver/game_script.h"
#include "net/connect_thread.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "support/game_server.h"
#include "support/gui_app.h"
#include "support/test_paths.h"
#include "table/table_window.h"

inline std::string read_file(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TableRouter : public wxEvtHandler, public CMainFrame {
public:
  // `on_open` prepares a new window before it is created (e.g. its asker).
  TableRouter(CTableLobbyLink& lobby, const wxString& root, std::function<void(CDlgTabl&)> on_open)
      : m_lobby(lobby), m_root(root), m_on_open(std::move(on_open))
  {
    Bind(wxEVT_SERVER, &TableRouter::on_record, this);
    main_frame_open(this);
  }
  ~TableRouter() override { main_frame_close(); }
  wxEvtHandler* get_event_handler() override { return this; }
  void reset_idle_countdown() override {}
  wxWeakRef<CDlgTabl> window;  // cleared when the window goes

  // While `hold` answers true for a record's message id, that record and
  // every later one of the table wait here, in order, so that a test sees
  // the state between two records that may come close together (the room
  // keeps wall-clock time, a loaded machine does not). Checked again by
  // `release`.
  std::function<bool(int msg)> hold;
  void release()
  {
    while (!m_held.empty() && window && !holds(*m_held.front())) {
      window->enqueue(*m_held.front());
      m_held.erase(m_held.begin());
    }
  }

private:
  bool holds(const wxServerEvent& e) const { return hold && hold(int(e.get_record()->w[0] & 0x7fffffff)); }
  void on_record(wxServerEvent& e)
  {
    const uint64_t id = e.get_record()->id();
    if (!window && (e.get_record()->w[0] & 0x7fffffff) == 1021) {
      window = new CDlgTabl(id, m_lobby, cause_t::player, m_root);
      if (m_on_open) m_on_open(*window);
      window->Create(nullptr);
    }
    if (!window || window->get_id() != id) return;
    release();
    if (m_held.empty() && !holds(e))
      window->enqueue(e);
    else
      m_held.emplace_back(static_cast<wxServerEvent*>(e.Clone()));
  }
  CTableLobbyLink& m_lobby;
  wxString m_root;
  std::function<void(CDlgTabl&)> m_on_open;
  std::vector<std::unique_ptr<wxServerEvent>> m_held;
};

// Plays a scenario of the development room; `player` is called from the
// event loop with the table's window (once it exists and until it goes)
// until the script ends.
class DevRoom {
public:
  DevRoom(CTableLobbyLink& lobby, const wxString& root, const std::string& scenario,
          std::function<void(CDlgTabl&)> on_open = {})
      : router(lobby, root, std::move(on_open))
  {
    started = server.start();
    if (!started) return;
    connect_config_t config;
    config.servers = {server.entry()};
    config.slice_ms = 250;  // the scenarios pause for seconds: a read may wait 9 s
    config.sleep = [](int) { return 10; };
    started = connect_start(config) &&
              parse_game_script(read_file(devroom_path("scenarios/") + scenario), steps, error);
  }
  bool play(const std::function<void(CDlgTabl&)>& player, int ms = 60000)
  {
    std::atomic<bool> done{false};
    bool played = false;
    std::thread script([&] {
      played = run_game_script(server, steps, error);
      done = true;
    });
    wxStopWatch sw;
    while (!done && sw.Time() < ms) {
      pump_events();
      wxMilliSleep(5);
      router.release();
      CDlgTabl* w = router.window.get();
      if (w && !w->IsBeingDeleted()) player(*w);
    }
    if (!done) server.stop();
    script.join();
    connect_close();
    pump_events();
    return played;
  }
  // What the client sent, without the connection's own records.
  std::vector<ClientRecord> table_records() const
  {
    std::vector<ClientRecord> out;
    for (const ClientRecord& r : server.received()) {
      const int msg = int(uint32_t(r.header.w[0]) & 0x7fffffff);
      if (msg != 18 && msg != 1092 && msg != 19 && msg != 25) out.push_back(r);
    }
    return out;
  }

  TestGameServer server;
  TableRouter router;
  std::vector<script_step_t> steps;
  std::string error;
  bool started = false;
};
