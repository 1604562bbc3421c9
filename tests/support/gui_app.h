// The application object of window tests: a failed toolkit assert becomes a
// test failure instead of a modal box, and log messages go to stderr.
#pragma once

#include <wx/app.h>

class TestApp : public wxApp {
public:
  bool OnInit() override;
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                       const wxChar* msg) override;
};

// Runs pending events until the queue is empty (or `max_rounds` passes).
void pump_events(int max_rounds = 100);
