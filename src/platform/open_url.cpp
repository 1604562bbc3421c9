/*
 * Checks an address, then hands the checked form to a launcher, by default xdg-open. Web addresses
 * pass as they are, while file: addresses are decoded, resolved on disk, tested against the
 * permitted directories and encoded again. A failed start is reported on the caller's thread; a
 * launcher that starts but soon gives up is reported from a detached thread that waits for it. The
 * failure handler is shared between those threads and therefore locked.
 */
#include "platform/open_url.h"

#include <wx/uri.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

url_launcher_t g_launcher;
std::mutex g_failure_lock;  // the reaping threads read the handler
url_failure_t g_failure;
std::string g_file_root;
std::vector<std::string> g_extra_roots;

// The prefix must be given in lower case, since only the characters of s are folded.
bool starts_with_nocase(const std::string& s, const char* prefix)
{
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int hex_value(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes; false on a broken escape or a NUL byte.
bool percent_decode(const std::string& in, std::string& out)
{
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must be there: "%4" at the end is refused, "%41" gives "A".
    if (i + 2 >= in.size()) return false;
    int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
    // A decoded NUL would end the path early in realpath's C string, so the path checked would
    // differ from the text.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string percent_encode_path(const std::string& path)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte such as 0xC3 indexes the digit table with 12 and 3 and gives "%C3".
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string real_path(const std::string& path)
{
  // With a null buffer realpath allocates the result, which must be freed here. It fails for a
  // path that doesn't exist, so empty also means no such file.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// A file: address of an existing .html page inside the installation
// directory, rebuilt from its resolved path so that "..", symbolic links and
// escapes cannot lead elsewhere.
std::string checked_file_url(const std::string& url)
{
  std::string rest = url.substr(5);  // after "file:"
  // Drops "//localhost" but keeps the slash after it, so both accepted forms leave an absolute
  // path.
  if (starts_with_nocase(rest, "//localhost/")) rest = rest.substr(11);
  else if (rest.rfind("///", 0) == 0) rest = rest.substr(2);
  else return {};
  std::string path;
  if (!percent_decode(rest, path)) return {};
  std::string resolved = real_path(path);
  if (resolved.empty()) return {};
  auto inside = [&resolved](const std::string& dir) {
    std::string root = real_path(dir);
    if (root.empty()) return false;
    // The closing slash makes the prefix test stop at a directory boundary: "/opt/app/" does not
    // match "/opt/app2/x.html".
    if (root != "/") root += '/';
    return resolved.compare(0, root.size(), root) == 0;
  };
  bool allowed = inside(g_file_root.empty() ? "." : g_file_root);
  for (size_t i = 0; !allowed && i < g_extra_roots.size(); ++i) allowed = inside(g_extra_roots[i]);
  if (!allowed) return {};
  size_t dot = resolved.rfind('.');
  // A slash after the last dot means the dot belongs to a directory name, as in "/a.b/page", and
  // the file has no extension.
  if (dot == std::string::npos || resolved.find('/', dot) != std::string::npos) return {};
  std::string ext = resolved.substr(dot);
  if (ext != ".html" && ext != ".htm") return {};
  return "file://" + percent_encode_path(resolved);
}

void report_failure(const std::string& url)
{
  // The handler is copied under the lock and called outside it, so a slow one holds up nobody and
  // one that sets a new handler cannot deadlock.
  url_failure_t handler;
  {
    std::lock_guard<std::mutex> lock(g_failure_lock);
    handler = g_failure;
  }
  if (handler) handler(url);
}

// xdg-open that gives up does so within seconds (no browser found, none
// could be started); later it only waits for a browser it started.
constexpr auto kLauncherVerdict = std::chrono::seconds(20);

bool spawn_xdg_open(const std::string& url)
{
  char program[] = "xdg-open";
  // argv needs writable characters, hence the copy.
  std::string arg = url;
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open may wait for the browser: reap it without holding the caller.
  std::thread([pid, url] {
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return;
    // Death by a signal counts as failure just like a non-zero exit code.
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (failed && std::chrono::steady_clock::now() - started < kLauncherVerdict) report_failure(url);
  }).detach();
  return true;
}

}  // namespace

void set_url_launcher(url_launcher_t launcher) { g_launcher = std::move(launcher); }

void set_url_failure_handler(url_failure_t handler)
{
  std::lock_guard<std::mutex> lock(g_failure_lock);
  g_failure = std::move(handler);
}

void set_url_file_root(const std::string& dir)
{
  // Set the root before adding directories, because this call clears the added ones.
  g_file_root = dir;
  g_extra_roots.clear();
}

void add_url_file_root(const std::string& dir)
{
  if (!dir.empty() && std::find(g_extra_roots.begin(), g_extra_roots.end(), dir) == g_extra_roots.end())
    g_extra_roots.push_back(dir);
}

std::string url_page_name(const std::string& url)
{
  const wxURI uri(wxString::FromUTF8(url));
  if (!uri.HasScheme()) return {};
  wxString page = uri.GetScheme() + "://" + uri.GetServer();
  if (uri.HasPort()) page += ":" + uri.GetPort();
  page += uri.GetPath();
  return page.utf8_string();
}

std::string checked_url(const wxString& url)
{
  std::string text = url.utf8_string();
  // Control characters are refused before any scheme is looked at, so the rule holds for web and
  // file addresses alike.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return {};
  if (starts_with_nocase(text, "https://") && text.size() > 8) return text;
  if (starts_with_nocase(text, "http://") && text.size() > 7) return text;
  if (starts_with_nocase(text, "file:")) return checked_file_url(text);
  return {};
}

bool open_url(const wxString& url)
{
  std::string target = checked_url(url);
  if (target.empty()) {
    // The debug output (this layer sits below common/debug.h).
    std::printf("open_url: refused '%s'\n", url.utf8_string().c_str());
    std::fflush(stdout);
    return false;
  }
  const bool started = g_launcher ? g_launcher(target) : spawn_xdg_open(target);
  // A start that fails has no waiting thread behind it, so the failure is reported once.
  if (!started) report_failure(target);
  return started;
}
