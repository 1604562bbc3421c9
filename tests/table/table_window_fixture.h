// What every table window test sets up: the default skin with its seat and
// action plates in the current language, the client's dialog layouts, the timer service (a pot's award holds the next record
// back on it), central European time and a scratch folder; afterwards every
// window goes before the skin does.
#pragma once

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/language.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "net/events.h"
#include "net/timer_thread.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/table_window.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_images.h"
#include "ui/skin_rep.h"

// Runs events until `pred` holds or the time is up; the last answer.
template <class F>
bool pump_until(F pred, int ms = 5000)
{
  wxStopWatch sw;
  while (!pred() && sw.Time() < ms) {
    pump_events();
    wxMilliSleep(2);
  }
  return pred();
}

// A scripted record as the record queue hands it to the window.
inline wxServerEvent event_of(const scripted_record& r)
{
  return wxServerEvent(r.h, r.payload.empty() ? nullptr : r.payload.data(), int(r.payload.size()));
}

class TableWindowTest : public testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    // As at the client's start: plates follow the language.
    skin_set_language_source(current_language_index);
    use_dialogs_ini(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini");
    start_timer_thread();
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    pump_events();
    stop_timer_thread();
    use_dialogs_ini(wxString());
    skin_set_language_source(nullptr);
    skin_done();
    ini_cache_clear();
  }
  // Queues one record to the window and waits until it is handled.
  void feed(CDlgTabl* w, const tableEventOut& h, const std::string& payload = {})
  {
    const int before = w->records_handled();
    w->enqueue(wxServerEvent(h, payload.empty() ? nullptr : payload.data(), int(payload.size())));
    ASSERT_TRUE(pump_until([&] { return w->records_handled() > before; })) << "record " << h.w[0];
  }

  TempDir dir;
  ScopedTz tz_;
};
