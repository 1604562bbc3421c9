// The real updater program (its test build) against local HTTPS servers:
// an installation in a temporary directory, a release served as gzip files
// with its update list, and a stub client (a small program) that records
// how it was started.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/whole_file.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
#include "updater/update_files.h"
#include "updater_fixtures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The updater's exit statuses, as CONTRIBUTING.md documents them.
enum : int {
  exit_ok = 0,
  exit_cannot_start = 1,
  exit_servers = 2,
  exit_tls = 3,
  exit_damaged = 4,
  exit_list_rejected = 5,
  exit_storage = 6,
  exit_client = 7,
  exit_self_update = 8,
  exit_cancelled = 9,
  exit_busy = 10,
};

std::string md5_of(const std::string& s) { return upd::md5_hex(s.data(), s.size()); }

std::string read_file(const std::string& path)
{
  std::string s;
  read_whole_file(path, s);
  return s;
}

struct run_result {
  pid_t pid = 0;
  int status = -1;  // exit status, or -1 when it had to be killed
  std::string output;
  long max_rss_kib = 0;  // the peak resident size of the program it ran last (VmHWM)
};

// The peak resident size of the program a process runs now (0 when it is
// gone). A forked child's own figure in rusage would count the pages it
// shared with the test before its exec.
long vm_hwm_kib(pid_t pid)
{
  std::istringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A release: what the update server offers.
struct release_t {
  std::map<std::string, std::string> files, exes;  // name -> content
  std::string updater;                             // the updater's content ("" lists none)
  std::string list_extra;                          // appended to the list
  std::string files_section_extra;

  std::string list() const
  {
    std::string t = "[global]\nfilesprefix=/files\nexeprefix_gtk=/exe\n[files]\n";
    for (auto& [n, c] : files) t += n + "=" + md5_of(c) + "\n";
    t += files_section_extra;
    t += "[executables_gtk]\n";
    if (!updater.empty()) t += "updater=" + md5_of(updater) + "\n";
    for (auto& [n, c] : exes) t += n + "=" + md5_of(c) + "\n";
    return t + list_extra;
  }
  std::map<std::string, HttpResponse> routes() const
  {
    std::map<std::string, HttpResponse> r;
    auto add = [&](const std::string& path, const std::string& data) {
      HttpResponse resp;
      resp.body = data;
      resp.headers.push_back({"Content-Type", "application/gzip"});
      r[path] = resp;
    };
    add("/updates/updates.def.gz", gzip(list()));
    for (auto& [n, c] : files) add("/files/" + n + ".gz", gzip(c));
    for (auto& [n, c] : exes) add("/exe/" + n + ".gz", gzip(c));
    if (!updater.empty()) add("/exe/morvaskupdater.gz", gzip(updater));
    return r;
  }
};

HttpsTestServer::Script serve(std::map<std::string, HttpResponse> routes)
{
  return [routes](const HttpRequest& req) {
    auto it = routes.find(req.target);
    if (it != routes.end()) return it->second;
    HttpResponse nf;
    nf.status = 404;
    nf.body = "no";
    return nf;
  };
}

class UpdaterE2E : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(read_whole_file(MORVASK_UPDATER_BIN, v1));
    ASSERT_TRUE(read_whole_file(MORVASK_CLIENT_STUB_BIN, client_stub));
    fs::create_directories(install);
    fs::create_directories(canary);
    write(canary + "/keep", "canary");
    write(install + "/morvaskupdater", v1, 0755);
    write(install + "/a/b.dat", "stale data");
    release.files["a/b.dat"] = "fresh data";
    release.exes["client"] = client_stub;
    release.updater = v1;
  }

  static void write(const std::string& path, const std::string& data, mode_t mode = 0644)
  {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(write_whole_file(path, data));
    ::chmod(path.c_str(), mode);
  }

  std::string entry(const HttpsTestServer& s, const std::string& vhost = "localhost") const
  {
    return "127.0.0.1:" + std::to_string(s.port()) + ":" + vhost;
  }

  // Runs the installed updater from another working directory, as a
  // player would through a menu entry; kills it after the time limit.
  run_result run(const std::string& servers, std::vector<std::string> env = {},
                 std::chrono::seconds limit = 90s)
  {
    return finish(launch(servers, env), limit);
  }

  // Starts the updater (its output in `out_name` of the test's folder):
  // the installed file, or the file open on `exe_fd`.
  pid_t launch(const std::string& servers, std::vector<std::string> env = {},
               const std::string& out_name = "out.txt", int exe_fd = -1)
  {
    const std::string out = dir.file(out_name);
    pid_t pid = fork();
    if (pid == 0) {
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::setenv("MORVASK_UPDATER_SERVERS", servers.c_str(), 1);
      if (allow_root) ::setenv("MORVASK_UPDATER_ALLOW_ROOT", "1", 1);
      // The toolkit's own leaks would replace the exit status under test.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
      // "NAME=value" sets a variable, a bare "NAME" removes it.
      for (auto& e : env) {
        if (e.find('=') == std::string::npos)
          ::unsetenv(e.c_str());
        else
          ::putenv(const_cast<char*>(e.c_str()));
      }
      if (::chdir(dir.path().c_str()) != 0) _exit(126);
      const std::string exe = install + "/morvaskupdater";
      if (exe_fd >= 0) {
        char name[] = "morvaskupdater";
        char* const args[] = {name, nullptr};
        ::fexecve(exe_fd, args, environ);
        _exit(127);
      }
      ::execl(exe.c_str(), "morvaskupdater", static_cast<char*>(nullptr));
      _exit(127);
    }
    outputs[pid] = out;
    return pid;
  }

  // Waits for a launched updater (killing it after the time limit).
  run_result finish(pid_t pid, std::chrono::seconds limit = 90s)
  {
    run_result r;
    r.pid = pid;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      // The last figure before it ends (a zombie has none).
      if (long hwm = vm_hwm_kib(pid)) r.max_rss_kib = hwm;
      pid_t w = ::waitpid(pid, &status, WNOHANG);
      if (w == pid) {
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    r.output = read_file(outputs[pid]);
    return r;
  }

  // Nothing outside the installation changed, no part files, no client.
  void expect_untouched(const run_result& r)
  {
    EXPECT_NE(r.status, -1) << r.output;
    EXPECT_EQ(read_file(canary + "/keep"), "canary");
    EXPECT_EQ(std::distance(fs::directory_iterator(canary), fs::directory_iterator()), 1);
    EXPECT_EQ(read_file(install + "/a/b.dat"), "stale data");
    EXPECT_FALSE(fs::exists(install + "/marker.txt")) << r.output;
    EXPECT_FALSE(fs::exists(install + "/client"));
    EXPECT_EQ(read_file(install + "/morvaskupdater").size(), v1.size());
    for (auto& e : fs::recursive_directory_iterator(install)) EXPECT_NE(e.path().extension(), ".part");
    EXPECT_NE(r.output.find("box: Fatal error"), std::string::npos) << r.output;
  }

  // The client was started by exec, in the installation, as "./client".
  void expect_client_started(const run_result& r)
  {
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream marker(read_file(install + "/marker.txt"));
    std::string pid, cwd, argv0, argc;
    marker >> pid >> cwd >> argv0 >> argc;
    EXPECT_EQ(pid, std::to_string(r.pid)) << r.output;
    EXPECT_EQ(fs::canonical(cwd), fs::canonical(install));
    EXPECT_EQ(argv0, "./client");
    EXPECT_EQ(argc, "0");
  }

  TempDir dir;
  std::string install = dir.path() + "/install";
  std::string canary = dir.path() + "/canary";
  std::string v1, client_stub;
  release_t release;
  bool allow_root = true;
  std::map<pid_t, std::string> outputs;
};

int mode_of(const std::string& path)
{
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

TEST_F(UpdaterE2E, NormalUpdateStartsTheClient)
{
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  run_result r = run("localhost:" + std::to_string(server.port()) + ":");
  expect_client_started(r);
  EXPECT_EQ(read_file(install + "/a/b.dat"), "fresh data");
  EXPECT_EQ(read_file(install + "/client"), client_stub);
  EXPECT_EQ(mode_of(install + "/a/b.dat"), 0644);
  EXPECT_EQ(mode_of(install + "/client"), 0755);
  EXPECT_EQ(mode_of(install + "/a"), 0755);
  for (auto& e : fs::recursive_directory_iterator(install)) {
    EXPECT_NE(e.path().extension(), ".part");
    EXPECT_NE(e.path().filename().string().rfind("tmp_", 0), 0u);
  }
  auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].target, "/updates/updates.def.gz");
  EXPECT_EQ(read_file(canary + "/keep"), "canary");
}

TEST_F(UpdaterE2E, AScriptClientIsStartedInOurPlaceToo)
{
  // Started from the descriptor that was digested, a script reads itself
  // through /dev/fd: that descriptor must stay open for it.
  release.exes["client"] = "#!/bin/sh\necho \"$$ $(pwd)\" >> marker.txt\n";
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  run_result r = run(entry(server));
  ASSERT_EQ(r.status, exit_ok) << r.output;
  std::istringstream marker(read_file(install + "/marker.txt"));
  std::string pid, cwd;
  marker >> pid >> cwd;
  EXPECT_EQ(pid, std::to_string(r.pid)) << r.output;
  EXPECT_EQ(fs::canonical(cwd), fs::canonical(install));
}

TEST_F(UpdaterE2E, SelfUpdateRestartsAndThenStartsTheClient)
{
  const std::string v2 = v1 + "\n# version 2\n";
  release.updater = v2;
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  run_result r = run(entry(server));
  expect_client_started(r);
  EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(v2));
  EXPECT_EQ(mode_of(install + "/morvaskupdater"), 0755);
  EXPECT_FALSE(fs::exists(install + "/tmp_morvaskupdater"));
  for (auto& e : fs::directory_iterator(install)) EXPECT_NE(e.path().extension(), ".new") << e.path();
  const size_t phase2 = r.output.find("updating :):)");
  ASSERT_NE(phase2, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("normal start...", phase2), std::string::npos);
  EXPECT_EQ(read_file(install + "/a/b.dat"), "fresh data");
}

TEST_F(UpdaterE2E, FailsOverAcrossThreeEntries)
{
  HttpsTestServer a(serve({})), b(serve({})), c(serve(release.routes()));
  ASSERT_TRUE(a.start() && b.start() && c.start());
  run_result r = run(entry(a) + ";" + entry(b) + ";" + entry(c));
  expect_client_started(r);
  EXPECT_EQ(a.requests().size(), 5u);
  EXPECT_EQ(b.requests().size(), 1u);
  EXPECT_GE(c.requests().size(), 3u);

  // Every entry down: the fatal error, nothing started.
  fs::remove(install + "/marker.txt");
  fs::remove(install + "/client");
  write(install + "/a/b.dat", "stale data");
  HttpsTestServer d(serve({})), e(serve({})), f(serve({}));
  ASSERT_TRUE(d.start() && e.start() && f.start());
  run_result down = run(entry(d) + ";" + entry(e) + ";" + entry(f));
  expect_untouched(down);
  EXPECT_NE(down.output.find("http code: 404"), std::string::npos);
  EXPECT_EQ(down.status, exit_servers);
}

TEST_F(UpdaterE2E, HostileServersChangeNothingAndStartNothing)
{
  using routes_t = std::map<std::string, HttpResponse>;
  struct hostile_t {
    const char* what;
    std::function<void(routes_t&)> spoil_routes;
    std::function<void(release_t&)> spoil_release = {};
    int status;
    bool foreign_ca = false;
    std::string env = {};
  };
  const std::string bomb = gzip(std::string(64u << 20, '\0'));
  std::vector<hostile_t> cases = {
      {"path traversal", [](routes_t&) {},
       [](release_t& rel) { rel.files_section_extra = "../canary/evil=" + md5_of("x") + "\n"; },
       exit_list_rejected},
      {"another CA", [](routes_t&) {}, {}, exit_tls, true},
      {"redirect to http",
       [](routes_t& routes) {
         HttpResponse r;
         r.status = 302;
         r.headers.push_back({"Location", "http://127.0.0.1:1/updates/updates.def.gz"});
         routes["/updates/updates.def.gz"] = r;
       },
       {}, exit_servers},
      {"stall", [](routes_t& routes) { routes["/files/a/b.dat.gz"].hang = true; }, {}, exit_servers, false,
       "MORVASK_UPDATER_STALL_S=1"},
      {"truncated gzip",
       [](routes_t& routes) {
         std::string& b = routes["/files/a/b.dat.gz"].body;
         b.resize(b.size() - 6);
       },
       {}, exit_damaged},
      {"gzip bomb", [&](routes_t& routes) { routes["/files/a/b.dat.gz"].body = bomb; }, {}, exit_damaged},
      {"digest mismatch", [](routes_t& routes) { routes["/files/a/b.dat.gz"].body = gzip("tampered"); }, {},
       exit_damaged},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    release_t rel = release;
    if (c.spoil_release) c.spoil_release(rel);
    routes_t all = rel.routes();
    c.spoil_routes(all);
    std::unique_ptr<HttpsTestServer> server;
    if (c.foreign_ca)
      server = std::make_unique<HttpsTestServer>(serve(all), devroom_file("foreign-server.pem"),
                                                 devroom_file("foreign-server.key"));
    else
      server = std::make_unique<HttpsTestServer>(serve(all));
    ASSERT_TRUE(server->start());
    std::vector<std::string> env;
    if (!c.env.empty()) env.push_back(c.env);
    run_result r = run(entry(*server), env);
    expect_untouched(r);
    EXPECT_EQ(r.status, c.status) << r.output;
  }
}

TEST_F(UpdaterE2E, RefusesToRunAsRoot)
{
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  allow_root = false;
  run_result r = run(entry(server));
  expect_untouched(r);
  EXPECT_EQ(r.status, exit_cannot_start);
  EXPECT_NE(r.output.find("must not be run as root"), std::string::npos);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdaterE2E, ASymlinkedFolderLeadingOutIsNeitherDigestedNorRun)
{
  // install/link -> ../outside, with a program and a data file behind it
  // that match the list: reading them through the link would find them
  // current and start the program from outside the installation.
  const std::string outside = dir.path() + "/outside";
  const std::string evil = "#!/bin/sh\necho ran > '" + outside + "/ran.txt'\n";
  write(outside + "/evil.sh", evil, 0755);
  write(outside + "/data.dat", "outside data");
  fs::create_directory_symlink("../outside", install + "/link");
  release.files["link/data.dat"] = "outside data";
  release.exes["link/evil.sh"] = evil;  // the last program
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  run_result r = run(entry(server));
  EXPECT_EQ(r.status, exit_storage) << r.output;
  EXPECT_FALSE(fs::exists(outside + "/ran.txt")) << r.output;
  EXPECT_EQ(r.output.find(md5_of(evil)), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(md5_of("outside data")), std::string::npos) << r.output;
  EXPECT_EQ(read_file(outside + "/evil.sh"), evil);
  EXPECT_EQ(read_file(outside + "/data.dat"), "outside data");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2);
  EXPECT_TRUE(fs::is_symlink(install + "/link"));
  EXPECT_FALSE(fs::exists(install + "/marker.txt"));
}

TEST_F(UpdaterE2E, AFifoInTheInstallationNeitherBlocksNorStopsTheUpdate)
{
  // A FIFO where a listed file or the settings file should be: opening it
  // to read would wait for a writer forever.
  for (const char* name : {"a/b.dat", "settings.ini"}) {
    SCOPED_TRACE(name);
    const std::string path = install + "/" + name;
    fs::remove(install + "/marker.txt");
    write(install + "/a/b.dat", "stale data");
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    HttpsTestServer server(serve(release.routes()));
    ASSERT_TRUE(server.start());
    run_result r = run(entry(server), {}, 30s);
    expect_client_started(r);
    // (Reading a FIFO that is still there would block the test itself.)
    ASSERT_TRUE(fs::is_regular_file(install + "/a/b.dat"));
    EXPECT_EQ(read_file(install + "/a/b.dat"), "fresh data");
    fs::remove(path);
  }
}

TEST_F(UpdaterE2E, ListsNamingTheUpdaterOrANameTwiceAreRefused)
{
  struct case_t {
    const char* what;
    std::function<void(release_t&)> spoil;
  };
  const std::vector<case_t> cases = {
      // It would start itself again and again, fetching the list each time.
      {"the updater as the last program", [&](release_t& rel) { rel.exes["morvaskupdater"] = v1; }},
      // It would be overwritten by a data file (0644) and never start again.
      {"the updater as a data file", [](release_t& rel) { rel.files["morvaskupdater"] = "data"; }},
      {"the updater's temporary copy", [](release_t& rel) { rel.files["tmp_morvaskupdater"] = "data"; }},
      {"a name in both sections", [&](release_t& rel) { rel.files["client"] = client_stub; }},
      {"a name twice in one section",
       [](release_t& rel) { rel.files_section_extra = "a/b.dat=" + md5_of("other data") + "\n"; }},
      {"the updater's entry twice", [](release_t& rel) { rel.list_extra = "updater=" + md5_of("other") + "\n"; }},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    release_t rel = release;
    c.spoil(rel);
    HttpsTestServer server(serve(rel.routes()));
    ASSERT_TRUE(server.start());
    run_result r = run(entry(server), {}, 20s);
    expect_untouched(r);
    EXPECT_EQ(r.status, exit_list_rejected) << r.output;
    EXPECT_NE(r.output.find("box: Fatal error: The update list names"), std::string::npos) << r.output;
    EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(v1));
    EXPECT_EQ(mode_of(install + "/morvaskupdater"), 0755);
    EXPECT_FALSE(fs::exists(install + "/tmp_morvaskupdater"));
    EXPECT_EQ(server.requests().size(), 1u);  // the list, once
  }
}

TEST_F(UpdaterE2E, ATricklingServerIsLeftForTheNextOne)
{
  // 5 bytes a second: the list would take minutes and the file hours. The
  // limits are shortened for the test: the list's own bound, the stall rule
  // (100 bytes in 2 s) and the bound of an attempt (with no stall rule).
  std::string noise;
  for (unsigned x = 1; noise.size() < 4000; x = x * 1103515245u + 12345u) noise += char(x >> 24);
  release.files["a/b.dat"] = noise;
  struct case_t {
    const char* what;
    std::string path;
    std::vector<std::string> env;
  };
  const std::vector<case_t> cases = {
      {"the list", "/updates/updates.def.gz", {"MORVASK_UPDATER_LIST_TIMEOUT_MS=2000"}},
      {"a file that stalls", "/files/a/b.dat.gz", {"MORVASK_UPDATER_STALL_S=2", "MORVASK_UPDATER_STALL_BYTES=100"}},
      {"a file past the bound of an attempt", "/files/a/b.dat.gz",
       {"MORVASK_UPDATER_STALL_S=0", "MORVASK_UPDATER_ATTEMPT_LIMIT_S=2"}},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(install + "/marker.txt");
    fs::remove(install + "/client");
    write(install + "/a/b.dat", "stale data");
    auto slow_routes = release.routes();
    slow_routes[c.path].trickle_bytes_per_s = 5;
    HttpsTestServer slow(serve(slow_routes)), good(serve(release.routes()));
    ASSERT_TRUE(slow.start() && good.start());
    run_result r = run(entry(slow) + ";" + entry(good), c.env, 60s);
    expect_client_started(r);
    EXPECT_EQ(read_file(install + "/a/b.dat"), noise);
    size_t slow_tries = 0;
    for (const HttpRequest& q : slow.requests()) slow_tries += q.target == c.path;
    EXPECT_EQ(slow_tries, 5u);
    bool good_served = false;
    for (const HttpRequest& q : good.requests()) good_served |= q.target == c.path;
    EXPECT_TRUE(good_served);
  }
}

TEST_F(UpdaterE2E, EachFailureEndsWithItsOwnExitStatus)
{
  struct case_t {
    const char* what;
    std::function<void(release_t&)> spoil;
    int status;
    std::string env = {};
    bool server_down = false;
  };
  const std::vector<case_t> cases = {
      {"no server listening", [](release_t&) {}, exit_servers, {}, true},
      // A folder of the installation is a file: the download cannot be stored.
      {"storage failure",
       [&](release_t& rel) {
         write(install + "/c", "not a folder");
         rel.files["c/d.dat"] = "data";
       },
       exit_storage},
      {"a client that cannot be run", [](release_t& rel) { rel.exes["client"] = "not a program\n"; }, exit_client},
      {"a new updater that cannot be run", [](release_t& rel) { rel.updater = "not a program either\n"; },
       exit_self_update},
      {"the player declines", [](release_t&) {}, exit_cancelled, "MORVASK_UPDATER_ANSWER=no"},
      {"a list that names no program",
       [](release_t& rel) {
         rel.exes.clear();
         rel.updater.clear();
       },
       exit_ok},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    release_t rel = release;
    c.spoil(rel);
    HttpsTestServer server(serve(rel.routes()));
    ASSERT_TRUE(server.start());
    const std::string servers = entry(server);
    if (c.server_down) server.stop();
    std::vector<std::string> env;
    if (!c.env.empty()) env.push_back(c.env);
    run_result r = run(servers, env, 60s);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_FALSE(fs::exists(install + "/marker.txt")) << r.output;
    EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(v1));
    write(install + "/a/b.dat", "stale data");
    fs::remove(install + "/client");
  }
}

namespace {

// Serves `routes`, holding back the `nth` request for `held_path` until
// release() (or a minute passes).
class held_server {
public:
  held_server(std::map<std::string, HttpResponse> routes, std::string held_path, int nth)
      : m_routes(std::move(routes)), m_held_path(std::move(held_path)), m_nth(nth),
        m_server([this](const HttpRequest& req) { return answer(req); })
  {
  }
  ~held_server() { release(); }
  bool start() { return m_server.start(); }
  void release()
  {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_released = true;
    }
    m_cv.notify_all();
  }
  // Waits until the held request has come.
  bool wait_held()
  {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_cv.wait_for(lock, 60s, [&] { return m_holding; });
  }
  HttpsTestServer& server() { return m_server; }

private:
  HttpResponse answer(const HttpRequest& req)
  {
    if (req.target == m_held_path) {
      std::unique_lock<std::mutex> lock(m_lock);
      if (++m_seen == m_nth) {
        m_holding = true;
        m_cv.notify_all();
        m_cv.wait_for(lock, 60s, [&] { return m_released; });
      }
    }
    return serve(m_routes)(req);
  }

  std::map<std::string, HttpResponse> m_routes;
  std::string m_held_path;
  int m_nth;
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_seen = 0;
  bool m_holding = false;
  bool m_released = false;
  HttpsTestServer m_server;
};

size_t requests_for(const HttpsTestServer& server, const std::string& path)
{
  size_t n = 0;
  for (const HttpRequest& q : server.requests()) n += q.target == path;
  return n;
}

}  // namespace

TEST_F(UpdaterE2E, ASecondUpdaterOnTheSameInstallationIsRefused)
{
  // A larger file, so a second run would have had the time to meddle.
  std::string big;
  for (unsigned x = 7; big.size() < (4u << 20); x = x * 1103515245u + 12345u) big += char(x >> 23);
  struct case_t {
    const char* what;
    bool self_update;
    std::string held_path;
    int nth;
  };
  const std::vector<case_t> cases = {
      // The first one is downloading a file.
      {"while it downloads", false, "/files/a/b.dat.gz", 1},
      // The first one has replaced itself: the restarted updater asks for
      // the list again, holding the lock its temporary copy handed on.
      {"after its self-update", true, "/updates/updates.def.gz", 2},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(install + "/marker.txt");
    fs::remove(install + "/client");
    write(install + "/a/b.dat", "stale data");
    write(install + "/morvaskupdater", v1, 0755);
    release_t rel = release;
    rel.files["a/b.dat"] = big;
    const std::string v2 = v1 + "\n# version 2\n";
    if (c.self_update) rel.updater = v2;
    held_server held(rel.routes(), c.held_path, c.nth);
    ASSERT_TRUE(held.start());
    const std::string servers = entry(held.server());
    const pid_t first = launch(servers, {}, "first.txt");
    ASSERT_TRUE(held.wait_held());

    run_result second = run(servers, {}, 30s);
    EXPECT_EQ(second.status, exit_busy) << second.output;
    EXPECT_NE(second.output.find("box: Error: The updater is already running.\n"), std::string::npos)
        << second.output;
    EXPECT_EQ(requests_for(held.server(), "/updates/updates.def.gz"), c.self_update ? 2u : 1u);
    // (In the self-update the file came before the new updater.)
    if (!c.self_update) {
      EXPECT_EQ(read_file(install + "/a/b.dat"), "stale data");
    }

    held.release();
    run_result r = finish(first);
    expect_client_started(r);
    EXPECT_EQ(upd::file_md5(install + "/a/b.dat"), md5_of(big));
    EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(c.self_update ? v2 : v1));
    for (auto& e : fs::recursive_directory_iterator(install)) {
      EXPECT_NE(e.path().extension(), ".part") << e.path();
      EXPECT_NE(e.path().extension(), ".new") << e.path();
      EXPECT_NE(e.path().filename().string().rfind("tmp_", 0), 0u) << e.path();
    }
  }
}

TEST_F(UpdaterE2E, LockWhileReplacingRefusesAnUpdaterStartedFromTheOldFile)
{
  // The first updater replaces itself; its second phase is held between
  // the rename of the new file over the old and the new one's start. A
  // second updater started from the old file at that moment runs a file
  // that has lost its name in the installation.
  const std::string v2 = v1 + "\n# version 2\n";
  release.updater = v2;
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  const std::string hold = dir.file("hold.fifo");
  ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
  const int old_file = ::open((install + "/morvaskupdater").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old_file, 0);
  const pid_t first = launch(entry(server), {"MORVASK_UPDATER_HOLD_REPLACED=" + hold}, "first.txt");
  // The second phase opens the FIFO once it has renamed the new file.
  int held = -1;
  for (auto deadline = std::chrono::steady_clock::now() + 60s; held < 0 && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(20ms))
    held = ::open(hold.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0) << read_file(dir.file("first.txt"));
  ASSERT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(v2));
  auto listing = [&] {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(install)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  const size_t requests_before = server.requests().size();

  run_result second = finish(launch(entry(server), {}, "second.txt", old_file), 30s);
  ::close(old_file);
  EXPECT_EQ(second.status, exit_busy) << second.output;
  EXPECT_NE(second.output.find("box: Error: The updater is already running.\n"), std::string::npos) << second.output;
  EXPECT_EQ(server.requests().size(), requests_before);
  EXPECT_EQ(listing(), before);

  ::close(held);
  run_result r = finish(first);
  expect_client_started(r);
  EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(v2));
  for (auto& e : fs::recursive_directory_iterator(install)) {
    EXPECT_EQ(e.path().filename().string().find("deleted"), std::string::npos) << e.path();
    EXPECT_NE(e.path().extension(), ".new") << e.path();
    EXPECT_NE(e.path().filename().string().rfind("tmp_", 0), 0u) << e.path();
  }
  for (const HttpRequest& q : server.requests()) EXPECT_EQ(q.target.find("deleted"), std::string::npos) << q.target;
}

TEST_F(UpdaterE2E, ASteadySlowLinkFinishes)
{
  // About 6 KB at under 500 bytes a second, never pausing: some 15 s. The
  // stall rule is shortened for the test (256 bytes in 2 s, which the link
  // always beats). A deadline of a grace time plus 1 s per min_rate bytes,
  // as the updater once had (these two variables shortened it in its test
  // build), fails this link on every attempt: 2 s + 6 s for the file.
  std::string noise;
  for (unsigned x = 3; noise.size() < 6000; x = x * 1103515245u + 12345u) noise += char(x >> 24);
  release.files["a/b.dat"] = noise;
  auto routes = release.routes();
  routes["/files/a/b.dat.gz"].trickle_bytes_per_s = 500;
  HttpsTestServer slow(serve(routes));
  ASSERT_TRUE(slow.start());
  run_result r = run(entry(slow),
                     {"MORVASK_UPDATER_STALL_S=2", "MORVASK_UPDATER_STALL_BYTES=256", "MORVASK_UPDATER_GRACE_MS=2000",
                      "MORVASK_UPDATER_MIN_RATE=1000"},
                     60s);
  expect_client_started(r);
  EXPECT_EQ(read_file(install + "/a/b.dat"), noise);
  EXPECT_EQ(requests_for(slow, "/files/a/b.dat.gz"), 1u);
}

TEST_F(UpdaterE2E, WithoutADisplayTheUpdaterEndsWithStatusOne)
{
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  // With the X11 back end named (as the tests run) and with none, when GTK
  // stops at its first style context without a display.
  for (const char* backend : {"GDK_BACKEND=x11", "GDK_BACKEND"}) {
    SCOPED_TRACE(backend);
    run_result r = run(entry(server), {"DISPLAY=", "WAYLAND_DISPLAY", backend}, 30s);
    EXPECT_EQ(r.status, exit_cannot_start) << r.output;
    EXPECT_NE(r.output.find("DISPLAY"), std::string::npos) << r.output;  // the toolkit says why
    EXPECT_EQ(r.output.find("CRITICAL"), std::string::npos) << r.output;
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(read_file(install + "/a/b.dat"), "stale data");
    EXPECT_FALSE(fs::exists(install + "/marker.txt"));
  }
}

TEST_F(UpdaterE2E, ABodyOverTheCapIsDamagedAndTriedOncePerEntry)
{
  // A real 2 MiB file; the test build's cap is set to 1 MiB for the body
  // that comes without a length (the real cap is 256 MiB).
  std::string noise;
  for (unsigned x = 5; noise.size() < (2u << 20); x = x * 1103515245u + 12345u) noise += char(x >> 23);
  release.files["a/b.dat"] = noise;
  struct case_t {
    const char* what;
    std::function<void(HttpResponse&)> spoil;
    std::vector<std::string> env;
  };
  const std::vector<case_t> cases = {
      {"announced over the 256 MiB cap", [](HttpResponse& r) { r.announced_length = (256ll << 20) + 1; }, {}},
      {"sent without a length past the cap", [](HttpResponse& r) { r.chunked = true; },
       {"MORVASK_UPDATER_MAX_BODY=1048576"}},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    auto routes = release.routes();
    c.spoil(routes["/files/a/b.dat.gz"]);
    HttpsTestServer a(serve(routes)), b(serve(routes));
    ASSERT_TRUE(a.start() && b.start());
    run_result r = run(entry(a) + ";" + entry(b), c.env, 60s);
    expect_untouched(r);
    EXPECT_EQ(r.status, exit_damaged) << r.output;
    EXPECT_NE(r.output.find("download too large"), std::string::npos) << r.output;
    EXPECT_EQ(requests_for(a, "/files/a/b.dat.gz"), 1u);
    EXPECT_EQ(requests_for(b, "/files/a/b.dat.gz"), 1u);
  }
}

TEST_F(UpdaterE2E, AnOversizedListIsRefusedBeforeItIsHeldWhole)
{
  // 64 MiB of junk as the list, with and without a length: refused at its
  // few MiB, once on each entry. Held whole, it would raise the updater's
  // peak size by its 64 MiB and more; a list of 3 MiB (refused too, as it
  // is no gzip) gives the size to compare with. The margin leaves room for
  // what a loaded machine buffers on the way (a sanitized build keeps freed
  // buffers for a while), well under the 64 MiB.
  auto junk = [](size_t size) {
    auto body = std::make_shared<std::string>(size, '\0');
    for (size_t i = 0; i < size; ++i) (*body)[i] = char(i * 2654435761u >> 24);
    return body;
  };
  auto list_server = [](std::shared_ptr<const std::string> body, bool chunked) {
    return std::make_unique<HttpsTestServer>([body, chunked](const HttpRequest&) {
      HttpResponse r;
      r.body = *body;
      r.chunked = chunked;
      return r;
    });
  };
  const std::string list_path = "/updates/updates.def.gz";
  auto small = list_server(junk(3u << 20), false);
  ASSERT_TRUE(small->start());
  run_result baseline = run(entry(*small), {}, 60s);
  expect_untouched(baseline);
  EXPECT_EQ(baseline.status, exit_damaged) << baseline.output;

  const auto huge = junk(64u << 20);
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "without a length" : "with its length");
    auto a = list_server(huge, chunked), b = list_server(huge, chunked);
    ASSERT_TRUE(a->start() && b->start());
    run_result r = run(entry(*a) + ";" + entry(*b), {}, 60s);
    expect_untouched(r);
    EXPECT_EQ(r.status, exit_damaged) << r.output;
    EXPECT_NE(r.output.find("download too large"), std::string::npos) << r.output;
    EXPECT_EQ(requests_for(*a, list_path), 1u);
    EXPECT_EQ(requests_for(*b, list_path), 1u);
    EXPECT_LT(r.max_rss_kib, baseline.max_rss_kib + 40 * 1024)
        << "peak " << r.max_rss_kib << " KiB, with a small list " << baseline.max_rss_kib << " KiB";
  }
}

namespace {

// The environment of an updater whose every flock fails with `error`, as on
// a network folder without its lock service.
std::vector<std::string> without_file_locks(int error)
{
  return {std::string("LD_PRELOAD=" MORVASK_NO_FLOCK_LIB),
          // (The preloaded library comes before the sanitizer's.)
          "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
          "MORVASK_TEST_FLOCK_ERRNO=" + std::to_string(error)};
}

size_t count_of(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(UpdaterE2E, NoFileLocksTheUpdaterGoesOnWithoutTheLock)
{
  struct case_t {
    const char* what;
    int error;
    bool self_update;
  };
  const std::vector<case_t> cases = {
      {"ENOLCK", ENOLCK, false},
      // The old updater, its temporary copy and the new one each go on.
      {"EOPNOTSUPP, through a self-update", EOPNOTSUPP, true},
      {"ENOSYS", ENOSYS, false},
  };
  const std::string v2 = v1 + "\n# version 2\n";
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(install + "/marker.txt");
    fs::remove(install + "/client");
    write(install + "/a/b.dat", "stale data");
    write(install + "/morvaskupdater", v1, 0755);
    release_t rel = release;
    if (c.self_update) rel.updater = v2;
    HttpsTestServer server(serve(rel.routes()));
    ASSERT_TRUE(server.start());
    run_result r = run(entry(server), without_file_locks(c.error));
    expect_client_started(r);
    EXPECT_EQ(count_of(r.output, "going on without the lock"), c.self_update ? 3u : 1u) << r.output;
    EXPECT_EQ(read_file(install + "/a/b.dat"), "fresh data");
    EXPECT_EQ(upd::file_md5(install + "/morvaskupdater"), md5_of(c.self_update ? v2 : v1));
    EXPECT_FALSE(fs::exists(install + "/tmp_morvaskupdater"));
  }

  // A lock file that is not a plain file still stops it.
  fs::remove(install + "/marker.txt");
  fs::remove(install + "/client");
  write(install + "/a/b.dat", "stale data");
  fs::remove(install + "/morvaskupdater.lock");
  ASSERT_EQ(::mkfifo((install + "/morvaskupdater.lock").c_str(), 0644), 0);
  HttpsTestServer server(serve(release.routes()));
  ASSERT_TRUE(server.start());
  run_result r = run(entry(server), without_file_locks(ENOLCK), 30s);
  expect_untouched(r);
  EXPECT_EQ(r.status, exit_cannot_start) << r.output;
  EXPECT_NE(r.output.find("box: Fatal error: The updater cannot lock its installation directory."), std::string::npos)
      << r.output;
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdaterE2E, LeftoversOfAKilledRunAreRemovedAtTheStart)
{
  // What runs killed between writing a file and renaming it left: part
  // files beside a file this run stores, beside one that is current, of a
  // file that has left the list, and a copy of the updater from a
  // self-update that did not finish. This run does not update itself.
  const std::vector<std::string> leftovers = {"a/b.dat.~Abc123.part", "a/current.dat.~Abc123.part",
                                              "gone/x.png.~zZ09aa.part", "client.~Q1w2E3.part",
                                              "morvaskupdater.~Xy12ab.new"};
  const std::string old_one = "gone/x.png.~zZ09aa.part";
  // Not ours, or not to be reached.
  const std::vector<std::string> others = {"a/b.dat.part", "a/notes.~abc.part", "canary/c.dat.~abcdef.part"};
  release.files["a/current.dat"] = "current";
  fs::create_directory_symlink("../canary", install + "/link");

  for (bool locks : {true, false}) {
    SCOPED_TRACE(locks ? "under the lock" : "without file locks");
    fs::remove(install + "/marker.txt");
    fs::remove(install + "/client");
    write(install + "/a/b.dat", "stale data");
    write(install + "/a/current.dat", "current");
    for (const std::string& name : leftovers) write(install + "/" + name, "left by a killed run");
    for (const std::string& name : others) write((name.rfind("canary/", 0) == 0 ? dir.path() : install) + "/" + name, "other");
    // One that has stood for two days: no updater is writing it any more.
    const time_t then = ::time(nullptr) - 2 * 24 * 3600;
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (install + "/" + old_one).c_str(), times, 0), 0);

    HttpsTestServer server(serve(release.routes()));
    ASSERT_TRUE(server.start());
    run_result r = run(entry(server), locks ? std::vector<std::string>{} : without_file_locks(ENOLCK));
    expect_client_started(r);
    EXPECT_EQ(read_file(install + "/a/b.dat"), "fresh data");
    // Without the lock another updater may be writing its own part files
    // right now: only the old one is taken for a killed run's.
    for (const std::string& name : leftovers)
      EXPECT_EQ(fs::exists(install + "/" + name), !locks && name != old_one) << name << "\n" << r.output;
    EXPECT_EQ(read_file(install + "/a/b.dat.part"), "other");
    EXPECT_EQ(read_file(install + "/a/notes.~abc.part"), "other");
    EXPECT_EQ(read_file(canary + "/c.dat.~abcdef.part"), "other");
    EXPECT_EQ(read_file(canary + "/keep"), "canary");
  }
}
