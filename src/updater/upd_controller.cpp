/*
 * Runs the update as a state machine fed by download notifications. start() queues the update
 * list; when it arrives, process_update_list() checks its names and queues jobs for entries that
 * are not current. Later file-done events count those jobs down until all_done() asks the window
 * to close, and on_close() tells whether the client is to be launched. A newer updater cuts this
 * short: its download leads to update_updater(), which executes the new copy. Dialogs can let
 * further events in, so on_event() handles one at a time and defers the rest.
 */
#include "updater/upd_controller.h"

#include <wx/intl.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "common/debug.h"
#include "room_config.h"
#include "updater/install_lock.h"
#include "updater/self_update.h"

namespace upd {

namespace {

wxString from_utf8(const std::string& s)
{
  wxString w = wxString::FromUTF8(s.data(), s.size());
  // FromUTF8 gives an empty string for invalid UTF-8. Latin-1 has a character for each byte value,
  // so such a name still shows as something.
  if (w.empty() && !s.empty()) w = wxString(s.data(), wxConvISO8859_1, s.size());
  return w;
}

std::string to_utf8(const wxString& s)
{
  const wxScopedCharBuffer b = s.utf8_str();
  return std::string(b.data(), b.length());
}

// A name as it may be shown: control characters become '?'.
wxString printable(const std::string& s)
{
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return from_utf8(out);
}

}  // namespace

// Drops the directory and the last extension, which for a queued file is the ".gz" of the
// transfer: "img/card.png.gz" becomes "card.png".
std::string display_file_name(const std::string& remote_path)
{
  size_t slash = remote_path.rfind('/');
  std::string name = slash == std::string::npos ? remote_path : remote_path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Rounds down, so 100 appears only once value reaches total: 999 of 1000 gives 99. An unknown
// (zero or negative) total gives 0.
int percent_of(int64_t value, int64_t total)
{
  if (total <= 0 || value <= 0) return 0;
  if (value >= total) return 100;
  return int(value * 100 / total);  // value < total <= 2^50 here: no overflow
}

CUpdController::CUpdController(upd_host& host, std::string own_name, std::string root, std::string list_path)
    : m_host(host), m_own_name(std::move(own_name)), m_root(std::move(root)), m_list_path(std::move(list_path)),
      m_status_text(_("Connecting..."))
{
}

std::string CUpdController::local_path(const std::string& name) const { return m_root + "/" + name; }

void CUpdController::start()
{
  download_job_t job;
  job.remote_path = m_list_path;
  job.local_name = "updates.def.gz";
  // The list is not written to disk; its text comes back as the blob of the file-done event.
  job.keep_in_memory = true;
  m_host.enqueue(job);
}

void CUpdController::on_event(const wxPokerEvent& event)
{
  if (m_state == upd_state::closed) return;
  // A handler is still on the stack, typically inside a dialog that keeps dispatching events.
  // Handling this one now would change the job counts and state under that handler, so it waits
  // for drain().
  if (m_depth > 0) {
    m_deferred.push_back(event);
    return;
  }
  ++m_depth;
  handle(event);
  --m_depth;
  drain();
}

void CUpdController::drain()
{
  while (m_depth == 0 && !m_deferred.empty()) {
    wxPokerEvent next = m_deferred.front();
    m_deferred.pop_front();
    // Once the window has closed, what is left in the queue is taken out without being handled.
    if (m_state == upd_state::closed) continue;
    ++m_depth;
    handle(next);
    --m_depth;
  }
  if (m_state == upd_state::closed) m_deferred.clear();
}

void CUpdController::handle(const wxPokerEvent& event)
{
  switch (event.GetId()) {
    case UPD_EVT_PROGRESS:
      on_progress(event.get_value(), event.get_total(), event.get_text());
      break;
    case UPD_EVT_FILE_DONE:
      on_file_done(event);
      break;
    case UPD_EVT_ERROR:
      on_error(event.get_text(), event.get_value());
      break;
    default:
      break;
  }
}

void CUpdController::on_progress(int64_t value, int64_t total, const std::string& path)
{
  m_file_bar = percent_of(value, total);
  m_host.repaint(upd_area::file_bar);
  wxString status = wxString::Format(_("Downloading: %s"), printable(display_file_name(path)));
  // Progress comes many times per file but the text changes only with the file name, so the whole
  // window is repainted just then.
  if (status != m_status_text) {
    m_status_text = status;
    m_host.repaint(upd_area::whole);
  }
}

void CUpdController::on_file_done(const wxPokerEvent& event)
{
  debug_print("file done...\n");
  // Jobs finish in the order they were queued and the list was first, so the first file-done event
  // carries the list.
  if (!list_processed) {
    const char* data = event.get_blob();
    size_t size = data ? size_t(std::max<int64_t>(0, event.get_value())) : 0;
    // Keeps the size below the blob's, leaving its last byte out of the text: a value of 101 with
    // a blob of 101 bytes is cut to 100.
    if (data && size >= size_t(event.get_blob_size())) size = size_t(event.get_blob_size()) - 1;
    process_update_list(*this, data ? data : "", size);
    // A rejected list or a declined question leaves the state failed. Without this return, zero
    // jobs left would look like a finished update and start the client.
    if (m_state == upd_state::closed || m_state == upd_state::failed) return;
  } else if (self_update_pending && jobs_left == 0) {
    update_updater(*this);
    return;
  } else {
    if (jobs_left > 0) --jobs_left;
    // With 4 jobs and 3 left, (4 - 3) of 4 shows 25.
    m_total_bar = jobs_total > 0 ? percent_of(jobs_total - jobs_left, jobs_total) : 100;
    m_host.repaint(upd_area::total_bar);
  }
  // Also reached straight after the list: when everything is current no job was queued, and the
  // run is done at once.
  if (self_update_pending || jobs_left != 0) return;
  all_done();
}

void CUpdController::all_done()
{
  m_state = upd_state::all_done;
  m_status_text = wxString::Format(_("All done. Launching %s."), wxString::FromUTF8(room::product_name));
  m_host.repaint(upd_area::whole);
  debug_print("all files up-to-date...\n");
  launch_on_close = true;
  m_exit_status = UPD_EXIT_OK;
  m_host.close_window();
}

void CUpdController::on_error(const std::string& reason, int64_t failure)
{
  upd_exit status = UPD_EXIT_SERVERS;
  switch (failure) {
    case UPD_FAIL_TLS: status = UPD_EXIT_TLS; break;
    case UPD_FAIL_DAMAGED: status = UPD_EXIT_DAMAGED; break;
    case UPD_FAIL_STORAGE: status = UPD_EXIT_STORAGE; break;
    case UPD_FAIL_START: status = UPD_EXIT_CANNOT_START; break;
    default: break;
  }
  // Set before the message box, so the state already reads failed while the box is open.
  m_state = upd_state::failed;
  m_status_text = _("Error");
  m_host.repaint(upd_area::whole);
  m_host.message(wxString::Format(_("Error updating the software! ('%s').\nPlease contact support!"), printable(reason)),
                 _("Fatal error"));
  close(status);
}

// Records the exit status even when the window is already gone, so a question answered by closing
// the window still reports its outcome. The state becomes closed only in on_close().
void CUpdController::close(upd_exit status)
{
  launch_on_close = false;
  m_exit_status = status;
  if (m_state == upd_state::closed) return;
  if (m_state != upd_state::failed) m_state = upd_state::failed;  // nothing is started from here on
  m_host.close_window();
}

void CUpdController::on_cancel()
{
  if (m_state == upd_state::closed) return;
  // Holds back notifications while the question is open; drain() below handles them if the player
  // stays.
  ++m_depth;
  bool yes = m_host.confirm(_("Are you sure you want to exit?"), _("Question"), upd_question::yes_no);
  --m_depth;
  if (yes && m_state != upd_state::closed) {
    // Only the all-done step starts the client; a cancel never does.
    launch_on_close = false;
    m_exit_status = UPD_EXIT_CANCELLED;
    m_host.close_window();
  }
  drain();
}

bool CUpdController::on_close()
{
  m_state = upd_state::closed;
  m_deferred.clear();
  if (!launch_on_close) return false;
  m_file_bar = 100;
  m_total_bar = 100;
  m_host.repaint(upd_area::whole);
  // True asks the caller to launch the client, which needs a name from the list's executables
  // section.
  return !program_name.empty();
}

void CUpdController::launch()
{
  if (program_name.empty()) return;
  const wxString shown = printable(program_name);
  // Set before the attempt, since a successful exec does not come back; if the start fails, this
  // is the status left behind.
  m_exit_status = UPD_EXIT_CLIENT;
  // The program comes from the download just checked; check it again, and
  // start the very file that was checked, so nothing altered or put in its
  // way since then is started.
  std::string error;
  int fd = open_installed_file(m_root, program_name, error);
  if (fd < 0) debug_print("%s\n", error.c_str());
  if (fd < 0 || !same_digest(fd_md5(fd), program_digest)) {
    if (fd >= 0) ::close(fd);
    m_host.message(wxString::Format(_("Could not start %s"), shown), _("Error"));
    return;
  }
  const std::string path = "./" + program_name;
  m_host.exec(fd, path, {path}, false);
  ::close(fd);
  m_host.message(wxString::Format(_("Could not start %s"), shown), _("Error"));
}

// Works in two passes: the first only checks names and changes nothing, the second asks the player
// and collects jobs.
void process_update_list(CUpdController& c, const char* text, size_t size)
{
  c.update_list = parse_ini_text(text, size);
  if (c.update_list.sections.empty()) {
    c.m_state = upd_state::failed;
    c.host().message(_("Fatal error #2"), _("Fatal error"));
    c.close(UPD_EXIT_LIST_REJECTED);
    return;
  }
  const wxString exe_section = wxString("executables") + platform_suffix;
  const wxString exe_prefix_key = wxString("exeprefix") + platform_suffix;

  // Every name the list gives must stay inside the installation, may not
  // be the updater's own file (only the self-update replaces that) and may
  // appear once: one bad name rejects the whole list before anything is
  // queued.
  auto reject = [&](const wxString& text) {
    c.m_state = upd_state::failed;
    c.host().message(text, _("Fatal error"));
    c.close(UPD_EXIT_LIST_REJECTED);
  };
  std::set<std::string> seen;
  for (auto* p = c.update_list.sections.first(); p;) {
    const ini_section_t* s = c.update_list.sections.next(p);
    if (s->name != "files" && s->name != exe_section) continue;
    for (auto* q = s->entries.first(); q;) {
      const ini_entry_t& e = s->entries.next(q);
      const bool updater_entry = s->name == exe_section && e.key == "updater";
      const std::string key = to_utf8(e.key);
      // The updater's entry stands for its own file.
      const std::string name = updater_entry ? c.own_name() : key;
      if (!updater_entry) {
        if (!is_safe_relative_path(name)) {
          reject(wxString::Format(_("The update list names a file outside the installation: '%s'"), printable(name)));
          return;
        }
        // "tmp_" plus the own name is where a self-update puts its download, and the lock file
        // must stay the same file for the lock to mean anything.
        if (name == c.own_name() || name == "tmp_" + c.own_name() || name == install_lock_name) {
          reject(wxString::Format(_("The update list names the updater's own file: '%s'"), printable(name)));
          return;
        }
      }
      // One set serves both sections, so a name in "files" and again among the executables is also
      // refused.
      if (!seen.insert(name).second) {
        reject(wxString::Format(_("The update list names '%s' more than once."), printable(key)));
        return;
      }
    }
  }

  c.list_processed = true;
  bool confirmed = false;
  // Jobs are queued once the pass is over: a question asked during the pass
  // must not see notifications of downloads it has already started.
  std::vector<download_job_t> jobs;
  // Asks once per run; after a yes, later outdated files are added without another question.
  auto confirm_software = [&]() {
    if (confirmed) return true;
    confirmed = c.host().confirm(_("New version of the software found.\nPlease press Ok to install."),
                                 _("Confirmation"), upd_question::ok_cancel);
    return confirmed;
  };
  auto declined = [&]() {
    c.close(UPD_EXIT_CANCELLED);
  };

  for (auto* p = c.update_list.sections.first(); p;) {
    const ini_section_t* s = c.update_list.sections.next(p);
    for (auto* q = s->entries.first(); q;) {
      const ini_entry_t& e = s->entries.next(q);
      const std::string key = to_utf8(e.key), value = to_utf8(e.value);
      if (s->name == "global") {
        // Prefixes are used as soon as a job is built, so the "global" section has to come before
        // the sections that rely on it.
        if (key == "filesprefix") c.files_prefix = value;
        if (e.key == exe_prefix_key) c.exe_prefix = value;
      } else if (s->name == exe_section && key == "updater") {
        c.updater_digest = value;
        if (is_installed_current(c.root(), c.own_name(), value)) continue;
        if (!c.host().confirm(_("New version of the updater found.\nPress Ok to update"), _("Confirmation"),
                              upd_question::ok_cancel)) {
          declined();
          return;
        }
        debug_print("downloading updater...\n");
        download_job_t job;
        job.remote_path = c.exe_prefix + "/" + c.own_name() + ".gz";
        job.local_name = "tmp_" + c.own_name() + ".gz";
        job.executable = true;
        job.md5 = value;
        jobs.push_back(job);
        // This job is not counted in jobs_left. With one file queued before it, the first
        // file-done event brings jobs_left from 1 to 0 and the second finds 0 and calls
        // update_updater().
        c.self_update_pending = true;
        c.m_state = upd_state::self_updating;
        // Leaves both loops: the rest of the list waits for the new updater, which makes a normal
        // start and fetches the list again.
        goto queue;
      } else if (s->name == exe_section) {
        if (!is_installed_current(c.root(), key, value)) {
          if (!confirm_software()) {
            declined();
            return;
          }
          download_job_t job;
          job.remote_path = c.exe_prefix + "/" + key + ".gz";
          job.local_name = key + ".gz";
          job.executable = true;
          job.md5 = value;
          jobs.push_back(job);
          ++c.jobs_left;
          ++c.jobs_total;
        }
        // Recorded even when the file is current, because it still has to be launched. With
        // several executables the last one listed wins.
        c.program_name = key;
        c.program_digest = value;
      } else if (s->name == "files") {
        if (is_installed_current(c.root(), key, value)) continue;
        if (!confirm_software()) {
          declined();
          return;
        }
        debug_print("scheduling file '%s' for download...\n", key.c_str());
        download_job_t job;
        job.remote_path = c.files_prefix + "/" + key + ".gz";
        job.local_name = key + ".gz";
        job.md5 = value;
        jobs.push_back(job);
        ++c.jobs_left;
        ++c.jobs_total;
      }
    }
  }
queue:
  // The window may have been closed while a question was open; then nothing is queued.
  if (c.state() == upd_state::closed) return;
  if (!c.self_update_pending && c.jobs_left > 0) c.m_state = upd_state::downloading;
  for (const download_job_t& job : jobs) c.host().enqueue(job);
}

void update_updater(CUpdController& c)
{
  debug_print("updating updater............................\n");
  const std::string tmp = "tmp_" + c.own_name();
  const std::string new_path = "./" + tmp, old_path = "./" + c.own_name();
  std::string error;
  int fd = open_installed_file(c.root(), tmp, error);
  if (fd < 0) debug_print("%s\n", error.c_str());
  // Digest and exec use the same descriptor, so the file started is the one just checked.
  if (fd >= 0 && same_digest(fd_md5(fd), c.updater_digest)) {
    debug_print("buf0='%s', buf1='%s'\n", new_path.c_str(), old_path.c_str());
    // These three words are what OnInit() recognises as the second phase: the program, the file to
    // replace and "update". The last argument is true here, where an updater follows, and false
    // for the client in launch().
    c.host().exec(fd, new_path, {new_path, old_path, "update"}, true);
  }
  // Reached when the check failed or exec came back. The temporary copy is removed and the run
  // ends without starting the client.
  if (fd >= 0) ::close(fd);
  ::unlink(c.local_path(tmp).c_str());
  c.set_state(upd_state::failed);
  c.host().message(_("Error updating the updater !"), _("Fatal error"));
  c.close(UPD_EXIT_SELF_UPDATE);
}

}  // namespace upd
