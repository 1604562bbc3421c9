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

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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
};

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
    run_result r;
    const std::string out = dir.file("out.txt");
    pid_t pid = fork();
    if (pid == 0) {
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::setenv("MORVASK_UPDATER_SERVERS", servers.c_str(), 1);
      if (allow_root) ::setenv("MORVASK_UPDATER_ALLOW_ROOT", "1", 1);
      // The toolkit's own leaks would replace the exit status under test.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
      for (auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
      if (::chdir(dir.path().c_str()) != 0) _exit(126);
      const std::string exe = install + "/morvaskupdater";
      ::execl(exe.c_str(), "morvaskupdater", static_cast<char*>(nullptr));
      _exit(127);
    }
    r.pid = pid;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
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
    r.output = read_file(out);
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
  EXPECT_FALSE(fs::exists(install + "/morvaskupdater.new"));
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
  // 5 bytes a second: never a stall, but the list would take minutes and
  // the file hours. The deadlines are shortened for the test.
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
      {"a file", "/files/a/b.dat.gz", {"MORVASK_UPDATER_GRACE_MS=1500", "MORVASK_UPDATER_MIN_RATE=1000"}},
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
