// A headless table model's surroundings for tests: a lobby link logged in
// as Alice (the player of the scripted hands) with the server clock of
// 2008-03-05 20:00:00 CET, hand histories in a temporary folder, the time
// zone of that clock, and feed() to hand the model one record.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/table_model.h"

class TestTableLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  wxString login = "Alice";
  wxString registry;  // every registry value (the preferred seat, ...)
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return registry; }
  time_t server_time() const override { return 1204743600; }  // 2008-03-05 20:00:00 CET
};

class TableModelFixture : public testing::Test {
protected:
  static table_effects_t feed(CTableModel& m, const tableEventOut& h, const std::string& payload = {})
  {
    return m.handle(h, payload.empty() ? nullptr : payload.data(), payload.size());
  }
  // The hand-history folder to give the model.
  wxString history_root(const char* folder = "HandHistory") const { return wxString::FromUTF8(dir.file(folder).c_str()); }

  TempDir dir;
  TestTableLobby lobby;
  ScopedTz tz_;
};
