/*
 * Holds one reply time for all watches; a changed value applies from a watch's next start().
 */
#include "ui/reply_watch.h"

#include <wx/intl.h>

namespace {
int g_timeout_ms = 30000;
}

int CReplyWatch::timeout_ms() { return g_timeout_ms; }

void CReplyWatch::set_timeout_ms(int ms) { g_timeout_ms = ms > 0 ? ms : 30000; }

wxString unanswered_request_text()
{
  return _("The server did not answer your request. Please try again later.");
}
