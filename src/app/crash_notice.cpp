// The crash notice box, shown by the separate process the crash handler
// starts (never by the crashed process itself).
#include "app/crash_handler.h"

#include <wx/msgdlg.h>
#include <wx/string.h>

void show_crash_notice(const char* utf8_text)
{
  wxMessageBox(wxString::FromUTF8(utf8_text ? utf8_text : ""), "Error", wxOK | wxICON_ERROR);
}
