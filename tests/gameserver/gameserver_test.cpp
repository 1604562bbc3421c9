// The development room program, run as a separate process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/connect_thread.h"
#include "net/connection.h"
#include "support/fake_main_frame.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// morvask_gameserver with the given arguments, its output collected.
class Program {
public:
  // Starts the child at once with both output streams on pipes. Nothing reads them in the
  // background: output is gathered only while wait_for_output or wait_exit runs, so out() and
  // err() show what those calls have collected so far.
  explicit Program(const std::vector<std::string>& args)
  {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of the executed program; the copies dup2 makes on 1
    // and 2 do not inherit the flag, so they alone survive execv.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    std::vector<char*> argv{const_cast<char*>(MORVASK_GAMESERVER)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process, and 127 then shows up as the exit status.
      _exit(127);
    }
    // The parent must give up its write ends, or read would never report end of file after the
    // child has gone.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
  }
  ~Program()
  {
    // A negative m_status means the child has not been reaped, so the pid still belongs to it.
    // Once it is reaped the number may be reused and must not be signalled.
    if (m_pid > 0 && m_status < 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
    if (m_err >= 0) close(m_err);
  }

  // Collects output until standard output holds `text` or `timeout` passes.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout)
  {
    const auto end = Clock::now() + timeout;
    while (m_stdout.find(text) == std::string::npos) {
      if (Clock::now() >= end || !pump(50ms)) return m_stdout.find(text) != std::string::npos;
    }
    return true;
  }
  // The exit status, or -1 when it still runs after `timeout`.
  int wait_exit(std::chrono::milliseconds timeout)
  {
    const auto end = Clock::now() + timeout;
    while (m_status < 0 && Clock::now() < end) {
      pump(50ms);
      int status = 0;
      // waitpid hands over a child's status once, so it is kept in m_status for later calls. A
      // child ended by a signal has no exit code and counts as 128.
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    // The last output can still sit in the pipes when the exit is noticed; reading goes on until
    // both have reached end of file.
    while (pump(0ms)) {
    }
    return m_status;
  }
  // Polls without blocking. If the child turns out to have ended, this call reaps it and stores
  // the status, which wait_exit then returns.
  bool running()
  {
    int status = 0;
    if (m_status < 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return m_status < 0;
  }
  void signal(int sig) { kill(m_pid, sig); }
  const std::string& out() const { return m_stdout; }
  const std::string& err() const { return m_stderr; }

private:
  // Reads what has come; false once both pipes are closed.
  bool pump(std::chrono::milliseconds wait)
  {
    // Both pipes are watched together so that the child cannot stall on a full error pipe while a
    // test waits for standard output. poll ignores a negative descriptor, so a closed pipe needs
    // no special case.
    pollfd p[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    if (m_out < 0 && m_err < 0) return false;
    if (::poll(p, 2, int(wait.count())) <= 0) return m_out >= 0 || m_err >= 0;
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? m_out : m_err;
      // A hang-up also sets revents, without POLLIN; the read then returns 0 and the pipe is
      // closed below.
      if (fd < 0 || !p[i].revents) continue;
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) (i == 0 ? m_stdout : m_stderr).append(buffer, size_t(n));
      else {
        close(fd);
        fd = -1;
      }
    }
    return true;
  }

  pid_t m_pid = -1;
  int m_out = -1, m_err = -1;
  int m_status = -1;
  std::string m_stdout, m_stderr;
};

// The port from the program's first line.
int listening_port(Program& program)
{
  if (!program.wait_for_output("\n", 20s)) return -1;
  const std::string prefix = "listening on 127.0.0.1:";
  const std::string& out = program.out();
  if (out.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = out.substr(prefix.size(), out.find('\n') - prefix.size());
  // At most five digits keeps stoi from overflowing; an empty or non-numeric port gives -1 like
  // every other failure here.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

TEST(GameServerProgram, RefusesBadArguments)
{
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "abc", "lobby_demo.txt"}, {"--port", "12x", "lobby_demo.txt"},
      {"--port", "70000", "lobby_demo.txt"}, {"--port", "-1", "lobby_demo.txt"},
      {"--port", "", "lobby_demo.txt"},     {"lobby_demo.txt", "--port"},
      {"--timeout", "0", "lobby_demo.txt"}, {"--timeout", "1.5", "lobby_demo.txt"},
      {"--cert", "", "lobby_demo.txt"},     {"--bogus", "lobby_demo.txt"},
      {"lobby_demo.txt", "other.txt"},      {},
  };
  for (const auto& args : cases) {
    // The brackets make an empty argument visible in a failure message: "--port" followed by ""
    // shows as "[--port] []".
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    Program program(args);
    // Status 2 is told apart from 127, which would mean the program never started.
    EXPECT_EQ(program.wait_exit(20s), 2);
    EXPECT_NE(program.err().find("usage: morvask_gameserver"), std::string::npos) << program.err();
    EXPECT_EQ(program.out().find("listening"), std::string::npos);
  }
}

TEST(GameServerProgram, HelpNamesEveryOption)
{
  Program program({"--help"});
  EXPECT_EQ(program.wait_exit(20s), 0);
  for (const char* option : {"--port", "--cert", "--key", "--timeout", "--stay", "--check", "--web", "SCENARIO"})
    EXPECT_NE(program.out().find(option), std::string::npos) << option;
}

TEST(GameServerProgram, PlaysTheShippedScenarioToItsEnd)
{
  FakeMainFrame lobby;
  // Port 0 lets the system choose a free port, so the number has to be read back from the
  // program's first line.
  Program program({"--port", "0", "lobby_demo.txt"});  // found among the shipped scenarios
  const int port = listening_port(program);
  ASSERT_GT(port, 0) << program.out() << program.err();

  connect_config_t config;
  config.servers = {"127.0.0.1:" + std::to_string(port)};
  // The program's own read time-out (36 s): the scenario is silent for 10 s at a time.
  ASSERT_TRUE(connect_start(config));
  ASSERT_TRUE(lobby.wait_for(POKER_EVT_CONNECTED));
  tableEventIn version;
  version.w[0] = 18;  // MSG_VERSION
  version.w[1] = 1;
  version.w[2] = 32;
  ASSERT_TRUE(connect_send(&version, nullptr, 0));

  // Printed as it arrives, while the scenario still has 20 s to go.
  EXPECT_TRUE(program.wait_for_output("client record 18 (words 1 32 0 0 0), payload 0 bytes\n", 10s))
      << program.out();
  // Still running here proves that the line was written out on arrival and not flushed at exit.
  EXPECT_TRUE(program.running());

  // The reply, then two keep-alives 10 s apart; then the program ends well.
  EXPECT_EQ(program.wait_exit(60s), 0) << program.out() << program.err();
  EXPECT_NE(program.out().find("scenario done\n"), std::string::npos) << program.out();
  ASSERT_TRUE(lobby.wait_for(0, 3, 5s));
  const auto records = lobby.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].get_record()->w[0], 18);
  EXPECT_EQ(records[0].get_record()->w[2], 32);
  EXPECT_EQ(records[1].get_record()->w[0], 1092);
  EXPECT_EQ(records[2].get_record()->w[0], 1092);
  connect_close();
}

TEST(GameServerProgram, OverallLimitEndsAScenarioThatWouldWaitLonger)
{
  // The scenario waits up to 10 minutes for a client; none comes.
  Program program({"--port", "0", "--timeout", "1", "lobby_demo.txt"});
  ASSERT_GT(listening_port(program), 0);
  // Taken after the port is known, so start-up time does not count. The 10 s bound leaves ample
  // slack over the 1 s limit.
  const auto start = Clock::now();
  EXPECT_EQ(program.wait_exit(20s), 1);
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_NE(program.err().find("overall limit"), std::string::npos) << program.err();
}

TEST(GameServerProgram, EndsPromptlyOnSigterm)
{
  Program program({"--port", "0", "--stay", "lobby_demo.txt"});
  ASSERT_GT(listening_port(program), 0);
  program.signal(SIGTERM);
  // Either ending passes: a normal exit gives its own status, death by the signal gives 128.
  EXPECT_GE(program.wait_exit(5s), 0);
}

}  // namespace
