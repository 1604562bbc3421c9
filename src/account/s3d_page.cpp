#include "account/s3d_page.h"

#include "common/atomic_file.h"
#include "platform/open_url.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "room_config.h"

namespace {

const char* const kPageName = "s3d.html";

bool ensure_private_dir(const std::string& dir)
{
  if (dir.empty()) return false;
  // Parents (e.g. ~/.cache) may be missing; they are the user's own.
  for (size_t pos = 1; pos < dir.size(); ++pos) {
    // For "/a/b/c" this creates "/a" and "/a/b"; starting at 1 skips the root slash, which would
    // give an empty name. The full path is left to the mkdir after the loop.
    if (dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // EEXIST only says that the name is taken, so the entry itself must be looked at; unlike stat,
  // lstat does not follow a link found there.
  if (lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  // A folder with mode 0755 leaves 0055 under this mask and is tightened; one with 0700 leaves 0
  // and is not touched.
  if ((st.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

wxString escape_html(const wxString& text)
{
  wxString out;
  out.reserve(text.length());
  // One pass over the input, so the "&" of a reference just written is not escaped again.
  for (wxUniChar c : text) {
    switch (c.GetValue()) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c;
    }
  }
  return out;
}

bool is_https_url(const wxString& url)
{
  if (!url.Lower().StartsWith("https://")) return false;
  // The scheme takes 8 characters, so this also guarantees that url[8] exists.
  if (url.length() <= 8) return false;
  wxUniChar first = url[8];
  if (first == '/' || first == '?' || first == '#') return false;
  for (wxUniChar c : url)
    if (c.GetValue() <= 0x20 || c.GetValue() == 0x7f) return false;
  return true;
}

wxString s3d_term_url(const wxString& backend_address)
{
  wxString rest = backend_address;
  int scheme = rest.Find("://");
  if (scheme == wxNOT_FOUND) return wxString();
  rest = rest.Mid(size_t(scheme) + 3);
  wxString host = rest.BeforeFirst('/');
  if (host.empty()) return wxString();
  return "https://" + host + "/backend/tkvrterm.php";
}

std::string s3d_page_text(const wxString& action, const wxString& pareq, const wxString& md,
                          const wxString& term_url)
{
  wxString page;
  page << "<HTML>\r\n"
       << "<SCRIPT LANGUAGE='javascript'>\r\n"
       << "function onLoaded() {\r\n"
       << "\tdocument.getElementById('s3d').submit();\r\n}\r\n"
       << "</SCRIPT>\r\n"
       << "<BODY onLoad='onLoaded()'>\r\n"
       << "<TABLE WIDTH=100% HEIGHT=100% BORDER=0><TR><TD VALIGN=center HALIGN=center>"
       << "<FORM name=\"s3d\" id=\"s3d\" action=\"" << escape_html(action) << "\" method=\"post\">\r\n"
       << "<input type=\"hidden\" name=\"PaReq\" value=\"" << escape_html(pareq) << "\">\r\n"
       << "<input type=\"hidden\" name=\"MD\" value=\"" << escape_html(md) << "\">\r\n"
       << "<input type=\"hidden\" name=\"TermUrl\" value=\"" << escape_html(term_url) << "\">\r\n"
       << "<center>If you are not redirected in a few seconds, please click on the button<br>"
          "<input type=\"submit\" value=\"Continue\"></center>\r\n"
       << "</FORM>\r\n</TD></TR></TABLE>"
       << "</BODY>\r\n"
       << "</HTML>\r\n";
  // The byte count comes from the buffer, as UTF-8 can need more bytes than the page has
  // characters.
  const wxScopedCharBuffer utf8 = page.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

std::string s3d_default_dir()
{
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only absolute paths count; a relative value falls through to HOME. The empty result at the end
  // makes write_s3d_page fail and remove_s3d_page do nothing.
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + room::product_name;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/" + room::product_name;
  return std::string();
}

wxString write_s3d_page(const std::string& dir, const wxString& action, const wxString& pareq,
                        const wxString& md, const wxString& term_url)
{
  if (!ensure_private_dir(dir)) return wxString();
  const std::string path = dir + "/" + kPageName;
  // ENOENT is the usual case of no earlier page. Any other failure leaves the name taken, and
  // O_EXCL would then refuse it.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return wxString();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return wxString();
  bool ok = write_all(fd, s3d_page_text(action, pareq, md, term_url));
  // close stands first so that it runs even after a failed write; its own error also counts as a
  // failed page.
  ok = (close(fd) == 0) && ok;
  if (!ok) {
    unlink(path.c_str());
    return wxString();
  }
  // The browser is handed this page through open_url, which opens pages of
  // known folders only.
  add_url_file_root(dir);
  return "file://" + wxString::FromUTF8(path.c_str());
}

void remove_s3d_page(const std::string& dir)
{
  // With an empty folder the path would become "/s3d.html", in the root folder.
  if (dir.empty()) return;
  unlink((dir + "/" + kPageName).c_str());
}
