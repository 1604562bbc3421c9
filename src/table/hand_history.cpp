/*
 * Collects the lines of the running hand and appends them, with the summary, to a text file once
 * the hand is over. The dealt-in flag must be set before append, which otherwise drops the text,
 * and the summary before write, which otherwise writes nothing. write empties the buffer and the
 * summary whatever happens, but the file path is remembered only after a successful write.
 */
#include "table/hand_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/atomic_file.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "table/history_text.h"

namespace {

// Creates every missing folder of `dir` (0755 under the umask).
bool make_folders(const std::string& dir)
{
  // Runs up to pos == size so that the last folder is made without a closing slash: "a/b" makes
  // "a", then "a/b". Starting at 1 skips the empty name before a leading slash.
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos < dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a plain file of that name, so the final check asks for a real
  // directory.
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool append_all(const std::string& path, const std::string& data)
{
  // O_APPEND puts the data at the file's end, and O_NOFOLLOW makes the open fail when the last
  // path component is a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const bool ok = write_all(fd, data);
  // close comes first in the expression so that the descriptor is released even after a failed
  // write; an error from close counts as failure too.
  return ::close(fd) == 0 && ok;
}

}  // namespace

wxString hand_history_path(const wxString& root, const wxString& player, const wxString& table_name,
                           time_t server_time, wxString* folder)
{
  struct tm t {};
  // The date follows the time zone of this machine.
  localtime_r(&server_time, &t);
  const int year = t.tm_year + 1900, month = t.tm_mon + 1;
  const wxString dir =
      root + "/" + history_player_folder(player) + wxString::Format("/%d-%02d", year, month);
  if (folder) *folder = dir;
  return dir + wxString::Format("/%d-%02d-%02d-", year, month, t.tm_mday) +
         history_table_file_name(table_name) + ".txt";
}

CHandHistory::CHandHistory(const wxString& root) : m_root(root) {}

void CHandHistory::append(const wxString& text, bool seated)
{
  if (seated && m_dealt_in) m_buffer += text;
}

void CHandHistory::reset()
{
  m_dealt_in = false;
  m_buffer.clear();
}

bool CHandHistory::write(bool seated, const wxString& player, const wxString& table_name,
                         time_t server_time)
{
  bool written = false;
  if (seated && m_dealt_in && !m_summary.empty()) {
    // Work on copies: if the first write fails, the members stay empty and the next hand works out
    // its path anew.
    wxString path = m_path, folder = m_folder;
    if (path.empty()) {
      const wxString root = m_root.empty() ? skin_get_path("../HandHistory") : m_root;
      path = hand_history_path(root, player, table_name, server_time, &folder);
    }
    // Made again at every hand: a folder removed meanwhile comes back.
    if (!make_folders(std::string(folder.utf8_str()))) {
      debug_print("hand history: folder %s cannot be made\n", (const char*)folder.utf8_str());
    } else {
      const wxString hand = m_buffer + m_summary + "\r\n\r\n\r\n";
      const wxScopedCharBuffer bytes = hand.utf8_str();
      written = append_all(std::string(path.utf8_str()), std::string(bytes.data(), bytes.length()));
      if (written) {
        m_path = path;
        m_folder = folder;
      } else {
        debug_print("hand history: %s cannot be written\n", (const char*)path.utf8_str());
      }
    }
  }
  m_buffer.clear();
  m_summary.clear();
  return written;
}
