/*
 * Chooses the layout file the dialogs read, an override or the process-wide one, and answers a
 * dialog's size and caption from it.
 */
#include "ui/dialog_ini.h"

#include "ui/dlg_base.h"

#include <memory>

namespace {

std::unique_ptr<ini_file_t>& override_file()
{
  static std::unique_ptr<ini_file_t> file;
  return file;
}

}  // namespace

const ini_file_t& get_dialogs_ini()
{
  if (override_file()) return *override_file();
  return dialog_layout_file();
}

void use_dialogs_ini(const wxString& path)
{
  // Either branch destroys the previous override, and with it what references from
  // get_dialogs_ini() pointed to.
  if (path.empty())
    override_file().reset();
  else
    override_file() = std::make_unique<ini_file_t>(load_ini_file(path));
}

wxSize dialog_client_size(const wxString& section, const wxSize& requested)
{
  // Both sides must be positive: 300 x 0 is dropped whole for the minimum size.
  const wxSize fallback =
      requested.x > 0 && requested.y > 0 ? requested : wxSize(kMinDialogWidth, kMinDialogHeight);
  return dialog_client_size(get_dialogs_ini(), section, fallback);
}

wxString dialog_caption(const wxString& section) { return dialog_title(get_dialogs_ini(), section); }
