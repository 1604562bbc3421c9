#include "updater/upd_app.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <unistd.h>

#include <cerrno>

#include "common/debug.h"
#include "common/ini_file.h"
#include "room_config.h"
#include "updater/install_lock.h"
#include "updater/self_update.h"
#include "updater/update_files.h"

namespace upd {

namespace {

// More than any settings file the client writes.
constexpr size_t settings_limit = 1u << 20;

}  // namespace

void select_language()
{
  std::string error, text;
  int fd = open_installed_file(".", "settings.ini", error);
  if (fd >= 0) {
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || text.size() + size_t(n) > settings_limit) break;
      text.append(buffer, size_t(n));
    }
    ::close(fd);
  }
  ini_file_t settings = parse_ini_text(text.data(), text.size());
  wxString code;
  if (ini_section_t* s = settings.find_section("registry")) {
    for (auto* p = s->entries.first(); p;) {
      const ini_entry_t& e = s->entries.next(p);
      if (e.key == "language") {
        code = e.value;
        break;
      }
    }
  }
  if (code != "ro" && code != "hu" && code != "de" && code != "bg") return;
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix("locale");
  auto* translations = new wxTranslations;
  translations->SetLanguage(code);
  translations->AddCatalog("morvaskholdem");
  wxTranslations::Set(translations);
}

bool CMyApp::second_phase(const std::string& dir, const std::string& target)
{
  debug_print("updating :):):):):):):):)\n");
  m_exit_status = UPD_EXIT_SELF_UPDATE;
  std::string error;
  const std::string my_name = get_my_name();
  if (!replace_updater(dir, my_name, target, error)) {
    // The old updater stays as it was; nothing is started.
    debug_print("%s\n", error.c_str());
    m_dialogs.message(_("copyfile error!"), _("Error"));
    return false;
  }
  if (m_on_replaced) m_on_replaced();
  const std::string name = my_name.substr(4), path = "./" + name;
  int fd = open_installed_file(dir, name, error);
  if (fd >= 0) {
    // The restarted updater keeps the lock.
    exec_program(fd, path, {path}, install_lock_fd());
    ::close(fd);
  } else {
    debug_print("%s\n", error.c_str());
  }
  m_dialogs.message(_("Error updating the updater #2!"), _("Error"));
  return false;
}

bool CMyApp::OnInit()
{
  m_exit_status = UPD_EXIT_CANNOT_START;
  const std::string dir = get_my_path();
  if (dir.empty() || ::chdir(dir.c_str()) != 0) {
    // Relative names would land wherever the program was started from.
    m_dialogs.message(_("The installation directory cannot be found."), _("Fatal error"));
    return false;
  }
  select_language();
  if (m_refuse_root && ::geteuid() == 0) {
    m_dialogs.message(_("The updater must not be run as root."), _("Fatal error"));
    return false;
  }
  // One updater per installation, from here until the client takes our
  // place: before anything is deleted, downloaded or replaced.
  std::string lock_error;
  switch (take_install_lock(dir, lock_error)) {
    case lock_state::held:
      break;
    case lock_state::busy:
      m_exit_status = UPD_EXIT_BUSY;
      m_dialogs.message(_("The updater is already running."), _("Error"));
      return false;
    case lock_state::not_writable:
      // Nothing can be written here, by us or by another updater.
      debug_print("installation folder not writable: no lock\n");
      break;
    case lock_state::unavailable:
      // A file system without locks (a network folder whose lock service
      // is missing): no updater can hold one here, so we go on without.
      debug_print("%s: going on without the lock\n", lock_error.c_str());
      break;
    case lock_state::failed:
      debug_print("%s\n", lock_error.c_str());
      m_dialogs.message(_("The updater cannot lock its installation directory."), _("Fatal error"));
      return false;
  }
  if (argc == 3 && argv[2] == "update") return second_phase(dir, std::string(argv[1].utf8_str()));

  const std::string my_name = get_my_name();
  ::unlink(("tmp_" + my_name).c_str());
  // Part files and updater copies of a run that was killed before it
  // renamed them (only old ones when we run without the lock).
  remove_leftover_files(".", my_name);
  debug_print("normal start...\n");

  download_settings_t settings;
  settings.servers = split_server_list(room::update_servers);
  if (m_adjust) m_adjust(settings);

  m_frame = new CUpdFrame(wxString::FromUTF8(room::display_name), m_dialogs, my_name, ".", room::update_list_path);
  m_frame->report_exit_status_to(&m_exit_status);
  m_exit_status = UPD_EXIT_CANCELLED;  // until the window says how the run ended
  m_frame->Show();
  SetTopWindow(m_frame);
  if (!connect_start(settings, frame_event_gate())) {
    m_exit_status = UPD_EXIT_CANNOT_START;
    m_frame->report_exit_status_to(nullptr);
    m_frame->Destroy();
    m_frame = nullptr;
    return false;
  }
  m_frame->start();
  return true;
}

int CMyApp::OnExit()
{
  debug_print("OnExit()....\n");
  connect_close();
  m_frame = nullptr;
  return m_exit_status;
}

}  // namespace upd
