// morvask_gameserver: a TLS game server on 127.0.0.1 that plays a scenario
// file (see tests/support/game_script.h) against the client that connects,
// and prints every client record it receives.
//
//   morvask_gameserver [--port N] [--cert FILE --key FILE] [--stay] SCRIPT
//   morvask_gameserver --check SCRIPT     only parse the scenario
//
// The default certificate is the development room's (the build generates
// it); --port defaults to 7443, the development room's first game server
// (0: a free port, printed on the first line).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "net/records.h"
#include "support/game_script.h"
#include "support/game_server.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;
void on_signal(int) { g_quit = 1; }

int usage()
{
  std::fprintf(stderr, "usage: morvask_gameserver [--port N] [--cert FILE --key FILE] [--stay] SCRIPT\n"
                       "       morvask_gameserver --check SCRIPT\n");
  return 2;
}

void print_records(const TestGameServer& server, size_t& printed)
{
  const auto got = server.received();
  for (; printed < got.size(); ++printed) {
    const ClientRecord& r = got[printed];
    std::printf("client record %d (words %d %d %d %d %d), payload %zu bytes\n",
                int32_t(uint32_t(r.header.w[0]) & ~kPayloadFlag), r.header.w[1], r.header.w[2],
                r.header.w[3], r.header.w[4], r.header.w[5], r.payload.size());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  std::signal(SIGPIPE, SIG_IGN);
  int port = 7443;
  bool stay = false, check = false;
  std::string cert = devroom_file("server.pem"), key = devroom_file("server.key"), script;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
    else if (a == "--cert" && i + 1 < argc) cert = argv[++i];
    else if (a == "--key" && i + 1 < argc) key = argv[++i];
    else if (a == "--stay") stay = true;
    else if (a == "--check") check = true;
    else if (!a.empty() && a[0] != '-' && script.empty()) script = a;
    else return usage();
  }
  if (script.empty() || port < 0 || port > 65535) return usage();

  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", script.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  if (!parse_game_script(text.str(), steps, error)) {
    std::fprintf(stderr, "%s: %s\n", script.c_str(), error.c_str());
    return 1;
  }
  if (check) {
    std::printf("%s: %zu steps\n", script.c_str(), steps.size());
    return 0;
  }

  TestGameServer server(cert, key);
  if (!server.start(uint16_t(port))) return 1;
  std::printf("listening on 127.0.0.1:%u\n", unsigned(server.port()));
  std::fflush(stdout);
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);

  const bool ok = run_game_script(server, steps, error);
  size_t printed = 0;
  print_records(server, printed);
  if (!ok) std::fprintf(stderr, "%s: %s\n", script.c_str(), error.c_str());
  while (ok && stay && !g_quit) {
    server.wait_for_records(printed + 1, std::chrono::milliseconds(200));
    print_records(server, printed);
  }
  server.stop();
  return ok ? 0 : 1;
}
