// The crash notice box, shown by the separate process the crash handler
// starts (never by the crashed process itself).
#include "app/crash_handler.h"

#include <wx/msgdlg.h>
#include <wx/string.h>

void show_crash_notice(const char* utf8_text, const char* utf8_caption)
{
  const wxString caption = utf8_caption && *utf8_caption ? wxString::FromUTF8(utf8_caption) : wxString("Error");
  wxMessageBox(wxString::FromUTF8(utf8_text ? utf8_text : ""), caption, wxOK | wxICON_ERROR);
}
