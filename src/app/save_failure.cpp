#include "app/save_failure.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstring>

wxString save_failure_cause(int error)
{
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("the disk is full");
    case EROFS:
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("the disk is read-only");
    case EACCES:
    case EPERM:
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("the program may not write into its folder");
    case EIO:
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("the disk reported a read or write error");
    case ENOENT:
    case ENOTDIR:
      // (A file in the folder's place leaves the folder missing too.)
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("their folder is missing");
    case EISDIR:
      // TRANSLATORS: the cause of a failed save. It stands after the colon of
      // "Your settings or notes could not be saved: %s." as a sentence of its own.
      return _("a folder stands where their file belongs");
    default:
      // The system's words, which are English: the last resort.
      // TRANSLATORS: the cause of a failed save; %s is the system's message,
      // in English. It stands after the colon of "Your settings or notes could
      // not be saved: %s." as a sentence of its own.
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
