#include "app/save_failure.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstring>

wxString save_failure_cause(int error)
{
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return _("the disk is full");
    case EROFS:
      return _("the disk is read-only");
    case EACCES:
    case EPERM:
      return _("the program may not write into its folder");
    case EIO:
      return _("the disk reported a read or write error");
    default:
      // (The system's words, which are English.)
      return wxString::Format(_("the system reported: %s"), wxString::FromUTF8(std::strerror(error)));
  }
}

wxString save_failed_text(int error)
{
  return wxString::Format(_("Your settings or notes could not be saved: %s.\n"
                            "They are kept while the program runs and saved again with your next change."),
                          save_failure_cause(error));
}

wxString save_lost_text(int error)
{
  return wxString::Format(_("Your latest settings or notes could not be saved: %s.\n"
                            "They are lost when the program ends."),
                          save_failure_cause(error));
}
