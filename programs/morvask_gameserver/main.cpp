// morvask_gameserver: the development room. A TLS game server on 127.0.0.1
// that plays a scenario file (see game_script.h) against the client that
// connects and prints every client record as it arrives. Run with --help for
// the options.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "morvask_gameserver/game_script.h"
#include "morvask_gameserver/game_server.h"
#include "morvask_gameserver/web_site.h"
#include "net/records.h"

namespace {

constexpr unsigned default_port = 7443;  // the development room's game servers

// The signal handler does nothing but set this flag, the kind of object C++ lets a handler write.
// The scenario's cancelled callback and the --stay loop poll it, so the program still leaves
// through server.stop().
volatile std::sig_atomic_t g_quit = 0;
void on_signal(int) { g_quit = 1; }

const char usage_text[] =
    "usage: morvask_gameserver [options] SCENARIO\n"
    "       morvask_gameserver --check SCENARIO\n"
    "\n"
    "The development room: a TLS game server on 127.0.0.1 that plays SCENARIO\n"
    "against the client that connects and prints each client record as it\n"
    "arrives. SCENARIO is a file, or the name of one in devroom/scenarios/ beside\n"
    "the program. First line on standard output: \"listening on 127.0.0.1:PORT\".\n"
    "\n"
    "  --port N          port to listen on (default 7443, the room's game server;\n"
    "                    the client started with LOCAL_TEST uses 34445; 0 picks a\n"
    "                    free port)\n"
    "  --cert FILE       server certificate, PEM (default devroom/server.pem beside\n"
    "                    the program)\n"
    "  --key FILE        its private key, PEM (default devroom/server.key)\n"
    "  --timeout SECONDS overall limit of the scenario (default: none; it runs as\n"
    "                    long as its steps need)\n"
    "  --stay            after the scenario, keep serving and printing records\n"
    "                    until SIGINT or SIGTERM\n"
    "  --web PORT        also serve the room's web site (news, banners; the files\n"
    "                    of devroom/web beside the program) over HTTPS on\n"
    "                    127.0.0.1:PORT (the client started with LOCAL_TEST reads\n"
    "                    it on 8444)\n"
    "  --check           only read and check SCENARIO, print its step count\n"
    "  --help            this text\n"
    "\n"
    "Exit status: 0 the scenario ran to its end (or checked well), 1 it failed\n"
    "or the server could not start, 2 bad arguments.\n";

int usage(const std::string& complaint)
{
  std::fprintf(stderr, "morvask_gameserver: %s\n%s", complaint.c_str(), usage_text);
  return 2;
}

// A whole decimal number in [low, high]; nothing else.
bool parse_count(const std::string& text, long low, long high, long& value)
{
  // Nine digits at most keep strtol() in range even where long has 32 bits: 999999999 fits. Signs
  // and blanks fail the digit test. A number out of range is still stored, as 70000 would be for a
  // port, so callers must drop value on false.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

bool is_file(const std::string& path)
{
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of this program (for the files shipped beside it).
std::string program_dir()
{
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  // readlink() adds no NUL, so the length has to come from its result.
  std::string dir(path, size_t(n));
  const size_t slash = dir.rfind('/');
  // For /opt/room/server the slash is at 9 and the folder is /opt/room; for /server it is at 0,
  // and one character is kept so that the result is / and not empty.
  return slash == std::string::npos ? "." : dir.substr(0, slash == 0 ? 1 : slash);
}

void print_record(const ClientRecord& r)
{
  // The flag bit tells that a length came with the record. It is cleared in unsigned arithmetic so
  // that the message id prints as a plain number.
  std::printf("client record %d (words %d %d %d %d %d), payload %zu bytes\n",
              int32_t(uint32_t(r.header.w[0]) & ~kPayloadFlag), r.header.w[1], r.header.w[2], r.header.w[3],
              r.header.w[4], r.header.w[5], r.payload.size());
  // Flushed per record, since output to a pipe or a file is otherwise held in a buffer and would
  // appear late.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  // A write to a connection the client has closed would otherwise raise SIGPIPE and end the
  // program; ignored, it comes back as an error from the SSL call.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string devroom = program_dir() + "/devroom";
  // For web_port, -1 means that no web site was asked for; 0 cannot serve for that, as it asks for
  // a free port.
  long port = default_port, timeout_s = 0, web_port = -1;
  bool stay = false, check = false;
  std::string cert = devroom + "/server.pem", key = devroom + "/server.key", script;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Checked before argv[++i], so an option at the end of the line gives a complaint instead of
    // reading past the arguments.
    const bool has_value = i + 1 < argc;
    if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      return 0;
    } else if (a == "--port") {
      if (!has_value || !parse_count(argv[++i], 0, 65535, port))
        return usage("--port needs a number from 0 to 65535");
    } else if (a == "--web") {
      if (!has_value || !parse_count(argv[++i], 0, 65535, web_port)) return usage("--web needs a number from 0 to 65535");
    } else if (a == "--timeout") {
      if (!has_value || !parse_count(argv[++i], 1, 24L * 3600 * 365, timeout_s))
        return usage("--timeout needs a whole number of seconds above 0");
    } else if (a == "--cert" || a == "--key") {
      if (!has_value || argv[i + 1][0] == '\0') return usage(a + " needs a file");
      (a == "--cert" ? cert : key) = argv[++i];
    } else if (a == "--stay") {
      stay = true;
    } else if (a == "--check") {
      check = true;
    } else if (!a.empty() && a[0] != '-' && script.empty()) {
      script = a;
    } else {
      // A second scenario name lands here too, because the branch above takes a name just while
      // script is empty.
      return usage(script.empty() || a.empty() || a[0] == '-' ? "unknown option: " + a : "one scenario only");
    }
  }
  if (script.empty()) return usage("no scenario given");
  // A bare name is looked up among the shipped scenarios.
  if (!is_file(script) && script.find('/') == std::string::npos && is_file(devroom + "/scenarios/" + script))
    script = devroom + "/scenarios/" + script;

  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "morvask_gameserver: cannot read %s\n", script.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  // Parsed before a socket is opened, so a faulty scenario ends here with status 1, and --check
  // needs neither port nor certificate.
  if (!parse_game_script(text.str(), steps, error)) {
    std::fprintf(stderr, "%s: %s\n", script.c_str(), error.c_str());
    return 1;
  }
  if (check) {
    std::printf("%s: %zu steps\n", script.c_str(), steps.size());
    return 0;
  }

  GameServer server(cert, key);
  if (!server.start(uint16_t(port))) return 1;
  std::printf("listening on 127.0.0.1:%u\n", unsigned(server.port()));
  std::fflush(stdout);
  WebSite web(devroom + "/web", cert, key);
  // Set before start(), because m_verbose is a plain bool that the connection threads read.
  web.set_verbose(true);
  if (web_port >= 0) {
    if (!web.start(uint16_t(web_port))) return 1;
    std::printf("web site on 127.0.0.1:%u\n", unsigned(web.port()));
    std::fflush(stdout);
  }
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);

  // Counts the records shown during the scenario, so the --stay loop goes on from there: after 3
  // it waits for a fourth and prints from index 3.
  size_t printed = 0;
  script_run_options_t options;
  options.limit = std::chrono::seconds(timeout_s);
  options.on_record = [&printed](const ClientRecord& r) {
    print_record(r);
    ++printed;
  };
  options.cancelled = [] { return g_quit != 0; };
  const bool ok = run_game_script(server, steps, error, options);
  if (!ok) std::fprintf(stderr, "%s: %s\n", script.c_str(), error.c_str());
  else std::printf("scenario done\n");
  std::fflush(stdout);

  while (ok && stay && !g_quit) {
    // The short wait lets g_quit be tested about five times a second when no record comes.
    server.wait_for_records(printed + 1, std::chrono::milliseconds(200));
    const auto got = server.received();
    for (; printed < got.size(); ++printed) print_record(got[printed]);
  }
  server.stop();
  // A signal during --stay leaves ok true, so the exit status is still 0.
  return ok ? 0 : 1;
}
