// The updater's application object: the two ways the program starts (a
// normal start, or the second phase of a self-update) and its exit.
#pragma once

#include <wx/app.h>

#include <functional>
#include <string>

#include "updater/download_thread.h"
#include "updater/upd_frame.h"

namespace upd {

class CMyApp : public wxApp {
public:
  // `adjust` may change the download settings after the room's; only a
  // test build lets root through (test machines run as root). The run's
  // upd_exit status is left in `exit_status` (main returns it: the
  // toolkit's own result says nothing about the update).
  explicit CMyApp(upd_dialogs& dialogs, int& exit_status, std::function<void(download_settings_t&)> adjust = {},
                  bool refuse_root = true)
      : m_dialogs(dialogs), m_exit_status(exit_status), m_adjust(std::move(adjust)), m_refuse_root(refuse_root)
  {
  }

  // Test build only: called in the second phase of a self-update between
  // the rename of the new updater over the old and its start.
  void on_replaced(std::function<void()> hook) { m_on_replaced = std::move(hook); }

  bool OnInit() override;
  int OnExit() override;

private:
  bool second_phase(const std::string& dir, const std::string& target);

  upd_dialogs& m_dialogs;
  int& m_exit_status;
  std::function<void(download_settings_t&)> m_adjust;
  bool m_refuse_root;
  std::function<void()> m_on_replaced;
  CUpdFrame* m_frame = nullptr;
};

// The player's language from the client's settings file ("settings.ini" in
// the working directory, read like every file of the installation: not
// through a link, and never waiting on a FIFO), when it names one of the
// translated languages.
void select_language();

}  // namespace upd
