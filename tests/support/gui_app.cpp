/*
 * Prepares logging and image handlers for window tests, reports toolkit asserts as test failures,
 * and drains the event queue on request.
 */
#include "gui_app.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

bool TestApp::OnInit()
{
  wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  return true;
}

void TestApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                              const wxChar* cond, const wxChar* msg)
{
  ADD_FAILURE() << "toolkit assert in " << wxString(func).utf8_string() << " ("
                << wxString(file).utf8_string() << ":" << line << "): " << wxString(cond).utf8_string()
                << " " << wxString(msg ? msg : wxT("")).utf8_string();
}

void pump_events(int max_rounds)
{
  // Handling an event may queue another, hence the repeated rounds; the limit stops handlers that
  // requeue endlessly.
  for (int i = 0; i < max_rounds; ++i) {
    wxYield();
    if (!wxTheApp->HasPendingEvents()) break;
    wxTheApp->ProcessPendingEvents();
  }
}
