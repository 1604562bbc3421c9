// The updater's logic behind its window: it reacts to the download thread's
// notifications, processes the update list, counts the jobs, drives the two
// bars and the status line, and decides what the close does (start the
// client, or nothing). Everything the window must do goes through upd_host,
// so the whole state table runs without a display. GUI thread only.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "updater/update_files.h"
#include "updater/upd_event.h"

namespace upd {

// The platform part of the list's section names.
inline constexpr const char* platform_suffix = "_gtk";

enum class upd_state {
  fetching_list,  // waiting for the update list
  downloading,    // files queued; waiting for the last one
  self_updating,  // the new updater is queued (files may be before it)
  all_done,       // every file current: the close starts the client
  failed,         // an error was shown: the close starts nothing
  closed,         // the window is closing: notifications are dropped
};

// The updater's exit status, one for each way a run can end (CONTRIBUTING.md
// lists them). After a successful run the process is the client, whose
// status it then is.
enum upd_exit : int {
  UPD_EXIT_OK = 0,             // everything current; the list names no program to start
  UPD_EXIT_CANNOT_START = 1,   // the updater itself cannot run (no display, directory, libcurl; root)
  UPD_EXIT_SERVERS = 2,        // no update server delivered (down, HTTP errors, time-outs, too slow)
  UPD_EXIT_TLS = 3,            // TLS refused: certificate not of the room's CA, wrong name, handshake
  UPD_EXIT_DAMAGED = 4,        // a download was damaged, too large or not the listed file
  UPD_EXIT_LIST_REJECTED = 5,  // the update list was refused
  UPD_EXIT_STORAGE = 6,        // a file could not be written into the installation
  UPD_EXIT_CLIENT = 7,         // the program to start is missing, altered or cannot be run
  UPD_EXIT_SELF_UPDATE = 8,    // the new updater could not be started or put in place
  UPD_EXIT_CANCELLED = 9,      // the player cancelled or declined the update
  UPD_EXIT_BUSY = 10,          // another updater is running in this installation
};

enum class upd_area { whole, file_bar, total_bar };
enum class upd_question { ok_cancel, yes_no };

// What the controller asks of its window.
class upd_host {
public:
  virtual ~upd_host() = default;
  virtual void enqueue(const download_job_t& job) = 0;
  // True for OK (or Yes).
  virtual bool confirm(const wxString& text, const wxString& caption, upd_question kind) = 0;
  virtual void message(const wxString& text, const wxString& caption) = 0;
  virtual void repaint(upd_area area) = 0;
  // Closes the window; on_close() follows (at once or from the event loop).
  virtual void close_window() = 0;
  // Stops the downloads and replaces the process with the program open on
  // fd (`path` names it in messages); returns only on failure. The caller
  // keeps and closes fd. With `hand_on_lock` (the next program is the
  // updater's new copy) the installation lock passes to it.
  virtual void exec(int fd, const std::string& path, const std::vector<std::string>& argv, bool hand_on_lock) = 0;
};

class CUpdController {
public:
  // own_name: the updater's file name; root: the installation directory
  // (the working directory, in which exec paths are relative).
  CUpdController(upd_host& host, std::string own_name, std::string root = ".",
                 std::string list_path = "/updates/updates.def.gz");

  // Queues the update list.
  void start();
  // A notification from the download thread. Notifications that arrive
  // while a question is open wait until it is answered; after the close
  // they are dropped.
  void on_event(const wxPokerEvent& event);
  // The Cancel button: asks, and closes on Yes.
  void on_cancel();
  // The window closes: true when the client is to be started (after the
  // full bars have been shown for a moment: then call launch()).
  bool on_close();
  // Starts the program the list named, after checking it against its
  // digest; a program that cannot be started is reported in a box.
  void launch();

  // What the window shows.
  upd_state state() const { return m_state; }
  const wxString& status_text() const { return m_status_text; }
  int file_bar() const { return m_file_bar; }    // 0..100
  int total_bar() const { return m_total_bar; }  // 0..100
  // How the run ended so far (an upd_exit).
  int exit_status() const { return m_exit_status; }

  // Fields the list processing reads and sets.
  ini_file_t update_list;
  bool list_processed = false;
  int jobs_total = 0;
  int jobs_left = 0;
  std::string files_prefix;
  std::string exe_prefix;
  std::string program_name;
  std::string program_digest;
  std::string updater_digest;
  bool self_update_pending = false;
  bool launch_on_close = false;

  const std::string& own_name() const { return m_own_name; }
  const std::string& root() const { return m_root; }
  upd_host& host() { return m_host; }
  // root + "/" + name
  std::string local_path(const std::string& name) const;

  void set_state(upd_state state) { m_state = state; }
  // Closes the window without starting anything, ending with `status`.
  void close(upd_exit status);

private:
  friend void process_update_list(CUpdController& c, const char* text, size_t size);
  void handle(const wxPokerEvent& event);
  void on_progress(int64_t value, int64_t total, const std::string& path);
  void on_file_done(const wxPokerEvent& event);
  void on_error(const std::string& reason, int64_t failure);
  void all_done();
  void drain();

  upd_host& m_host;
  std::string m_own_name;
  std::string m_root;
  std::string m_list_path;
  upd_state m_state = upd_state::fetching_list;
  wxString m_status_text;
  int m_file_bar = 0;
  int m_total_bar = 0;
  int m_exit_status = UPD_EXIT_CANCELLED;  // until the run completes
  int m_depth = 0;  // handlers running (a question may be open)
  std::deque<wxPokerEvent> m_deferred;
};

// Parses the list and schedules the downloads (see the .cpp); may close the
// window. A list is refused whole when a name in "files" or the program
// section is unsafe, names the updater's own file or its lock file (only
// the self-update replaces the updater) or appears a second time in either
// section.
void process_update_list(CUpdController& c, const char* text, size_t size);
// The first phase of the self-update: checks "tmp_<own name>" against the
// listed digest and replaces the process with the file it checked
// ("./tmp_X" "./X" "update").
void update_updater(CUpdController& c);

// The file name shown for a remote path: its last segment without the last
// extension ("/exe/game.exe.gz" gives "game.exe").
std::string display_file_name(const std::string& remote_path);
// value * 100 / total in 64 bits, within 0..100 (0 when total is not positive).
int percent_of(int64_t value, int64_t total);

}  // namespace upd
