// The crash handler is exercised in forked children: each child installs it,
// faults, and the parent reads the crash log and the exit status.
#include "app/crash_handler.h"

#include "common/debug.h"
#include "room_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/temp_dir.h"

namespace {

// A write through a pointer known only at run time, unseen by the sanitizers
// (they would report it themselves instead of letting the fault happen).
__attribute__((noinline, no_sanitize("address", "undefined"))) void write_through(volatile int* p)
{
  *p = 1;
}

volatile int* null_pointer = nullptr;

// Points RSP at unmapped memory, then writes there: only a handler running on
// an alternate stack can report this.
[[noreturn]] void fault_with_bad_stack()
{
  asm volatile("mov $0x10, %%rsp\n\tmovq $0, (%%rsp)\n" ::: "memory");
  __builtin_unreachable();
}

// Loads RSI with `rsi` and faults by writing to address 0.
[[noreturn]] void fault_with_rsi(uintptr_t rsi)
{
  asm volatile("mov %0, %%rsi\n\tmovl $0, 0\n" ::"r"(rsi) : "rsi", "memory");
  __builtin_unreachable();
}

int count_of(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const std::string separator = std::string(58, '-') + "\r\n";

class CrashHandlerTest : public ::testing::Test {
protected:
  // Runs `body` in a child whose working directory is the test's folder,
  // with the handler installed; returns the raw wait status.
  template <class F>
  int run_child(F body, const char* notice_program = nullptr, const std::string& cwd = {})
  {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(cwd.empty() ? dir.path().c_str() : cwd.c_str()) != 0) _exit(1);
      umask(0);  // the log's mode must come from the handler alone
      set_crash_notice_program(notice_program);
      install_crash_handler();
      body();
      _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child_pid = pid;
    return status;
  }

  std::string log() const { return dir.read(crash_log_name); }

  TempDir dir;
  pid_t child_pid = 0;
};

TEST_F(CrashHandlerTest, NullWriteAppendsReportAndExits255)
{
  int status = run_child([] { write_through(null_pointer); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);

  std::string text = log();
  ASSERT_EQ(text.rfind(separator, 0), 0u) << text.substr(0, 200);
  char version[128];
  snprintf(version, sizeof version, "%s client version %d.%d, build %d\r\n", room::product_name,
           room::version_major, room::version_minor, room::build_number);
  EXPECT_EQ(text.substr(separator.size(), strlen(version)), version);
  EXPECT_NE(text.find("\r\nPlatform Linux, Release: "), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nAn unhandled exception 0xB occurred at 0x"), std::string::npos);
  EXPECT_NE(text.find(": Access violation while writing\r\n[thread id = " +
                      std::to_string(child_pid) + "]\r\nContext:\r\n    RIP = 0x"),
            std::string::npos);
  for (const char* reg : {"RIP", "RBP", "RSP", "RAX", "RBX", "RCX", "RDX", "RSI", "RDI"}) {
    SCOPED_TRACE(reg);
    size_t at = text.find(std::string("    ") + reg + " = 0x");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find("\r\n", at) - at, 4 + 3 + 5 + 16u);  // 16 hex digits
  }
  EXPECT_NE(text.find("    RDI = 0x"), std::string::npos);
  // Dumps: the stack and the code are readable here.
  size_t stack = text.find("\r\n\r\nStack information:\r\n    RSP + 00000000: ");
  ASSERT_NE(stack, std::string::npos);
  EXPECT_NE(text.find("    RSP + 000003E0: "), std::string::npos);  // row 31
  EXPECT_EQ(text.find("    RSP + 00000400: "), std::string::npos);
  EXPECT_NE(text.find("Code information:\r\n    RIP + 00000000: "), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  for (size_t at = text.find("    RSP + "); at != std::string::npos && at < text.find("Memory near");
       at = text.find("    RSP + ", at + 1)) {
    std::string row = text.substr(at, text.find("\r\n", at) - at);
    EXPECT_EQ(row.size(), 20 + 8 * 10u) << row;
  }

  struct stat st {};
  ASSERT_EQ(stat(dir.file(crash_log_name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second crash appends a second report.
  status = run_child([] { write_through(null_pointer); });
  EXPECT_EQ(WEXITSTATUS(status), 255);
  std::string both = log();
  EXPECT_EQ(both.substr(0, text.size()), text);
  EXPECT_EQ(count_of(both, separator), 2);
  EXPECT_EQ(both.find(separator, text.size()), text.size());
}

TEST_F(CrashHandlerTest, UnusableStackPointerIsStillReported)
{
  int status = run_child([] { fault_with_bad_stack(); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);
  std::string text = log();
  EXPECT_NE(text.find("Access violation while writing"), std::string::npos) << text;
  EXPECT_NE(text.find("    RSP = 0x0000000000000010\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Stack information:"), std::string::npos);
  EXPECT_NE(text.find("Code information:\r\n"), std::string::npos);
}

TEST_F(CrashHandlerTest, UnreadableWordsAreMarkedInvalid)
{
  // Two pages of which the second is unmapped: RSI points 16 bytes before the gap.
  long page = sysconf(_SC_PAGESIZE);
  char* mem = static_cast<char*>(
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(mem, MAP_FAILED);
  ASSERT_EQ(munmap(mem + page, page), 0);
  for (int i = 0; i < 4; ++i) reinterpret_cast<uint32_t*>(mem + page - 16)[i] = 0xA1B2C3D0u + i;
  uintptr_t rsi = reinterpret_cast<uintptr_t>(mem + page - 16);

  int status = run_child([rsi] { fault_with_rsi(rsi); });
  munmap(mem, page);
  EXPECT_EQ(WEXITSTATUS(status), 255);
  std::string text = log();
  EXPECT_NE(text.find("Memory near rsi:\r\n    RSI + 00000000: A1B2C3D0  A1B2C3D1  A1B2C3D2  "
                      "A1B2C3D3  <invalid> <invalid> <invalid> <invalid> \r\n"
                      "    RSI + 00000020: <invalid> "),
            std::string::npos)
      << text;
}

TEST_F(CrashHandlerTest, FaultInOtherThreadReportsThatThread)
{
  std::string tid_file = dir.file("tid");
  int status = run_child([&tid_file] {
    std::thread t([&tid_file] {
      crash_thread_init();
      std::string tid = std::to_string(gettid());
      int fd = open(tid_file.c_str(), O_WRONLY | O_CREAT, 0600);
      if (write(fd, tid.data(), tid.size()) < 0) _exit(2);
      close(fd);
      write_through(null_pointer);
    });
    t.join();
  });
  EXPECT_EQ(WEXITSTATUS(status), 255);
  std::string tid = dir.read("tid");
  ASSERT_FALSE(tid.empty());
  EXPECT_NE(tid, std::to_string(child_pid));
  EXPECT_NE(log().find("[thread id = " + tid + "]\r\n"), std::string::npos);
}

TEST_F(CrashHandlerTest, TwoThreadsFaultingTogetherGiveOneReport)
{
  int status = run_child([] {
    std::atomic<int> ready{0};
    auto crash = [&ready] {
      crash_thread_init();
      ready.fetch_add(1);
      while (ready.load() < 2) {
      }
      write_through(null_pointer);
    };
    std::thread a(crash), b(crash);
    a.join();
    b.join();
  });
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(count_of(log(), separator), 1);
  EXPECT_EQ(count_of(log(), "Context:"), 1);
}

TEST_F(CrashHandlerTest, FailedAssertIsReported)
{
  int status = run_child([] { assert_failed("void check_invariant()"); });
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_NE(log().find("An unhandled exception 0x6 occurred at 0x"), std::string::npos);
  EXPECT_NE(log().find(": Other (see type)\r\n[thread id = "), std::string::npos);
}

TEST_F(CrashHandlerTest, NoticeProcessGetsThePreparedText)
{
  TempDir out;
  std::string script = out.write("notice.sh", "#!/bin/sh\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$3\" > \"" +
                                                  out.file("notice.txt") + "\"\n");
  chmod(script.c_str(), 0755);
  set_crash_notice("first", "First");
  // The text and its caption in the player's language (Bulgarian "Error").
  set_crash_notice("MorvaskHoldem crashed. Please send the 'morvask.log' file\nto x \xC3\xBC",
                   "\xD0\x93\xD1\x80\xD0\xB5\xD1\x88\xD0\xBA\xD0\xB0");
  int status = run_child([] { write_through(null_pointer); }, script.c_str());
  set_crash_notice("", "");
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(out.read("notice.txt"),
            "--crash-notice|MorvaskHoldem crashed. Please send the 'morvask.log' file\nto x \xC3\xBC|"
            "\xD0\x93\xD1\x80\xD0\xB5\xD1\x88\xD0\xBA\xD0\xB0");

  char a0[] = "prog", a1[] = "--crash-notice", a2[] = "text", a3[] = "Hiba";
  char* args[] = {a0, a1, a2, a3, nullptr};
  EXPECT_STREQ(crash_notice_from_args(3, args), "text");
  EXPECT_EQ(crash_notice_from_args(2, args), nullptr);
  EXPECT_STREQ(crash_caption_from_args(4, args), "Hiba");
  EXPECT_STREQ(crash_caption_from_args(3, args), "Error");  // a notice without its caption
  char b1[] = "--other";
  char* other[] = {a0, b1, a2, nullptr};
  EXPECT_EQ(crash_notice_from_args(3, other), nullptr);
}

TEST_F(CrashHandlerTest, ReadOnlyWorkingDirectoryExits253)
{
  TempDir out;  // where the notice goes: writable by anyone
  chmod(out.path().c_str(), 0777);
  std::string script = out.write("notice.sh", "#!/bin/sh\nprintf '%s' \"$2\" > \"" +
                                                  out.file("notice.txt") + "\"\n");
  chmod(script.c_str(), 0755);
  std::string ro = dir.file("ro");
  std::filesystem::create_directory(ro);
  chmod(ro.c_str(), 0555);

  int status = run_child(
      [] {
        // Root writes anywhere: become an ordinary user for this check.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
          _exit(77);
        write_through(null_pointer);
      },
      script.c_str(), ro);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root here";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 253);
  EXPECT_FALSE(std::filesystem::exists(ro + "/" + crash_log_name));
  EXPECT_EQ(out.read("notice.txt"), "Could not open/create log file!!");
}

TEST(CrashHandlerInstallTest, RestorePutsBackThePreviousActions)
{
  struct sigaction before {}, during {}, after {};
  sigaction(SIGSEGV, nullptr, &before);
  install_crash_handler();
  install_crash_handler();  // twice: the first previous actions are kept
  sigaction(SIGSEGV, nullptr, &during);
  restore_crash_handler();
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
  EXPECT_NE(reinterpret_cast<void*>(during.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
  EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
  // The C library adds flags of its own (SA_RESTORER) to what it installs;
  // the ones a handler's behaviour depends on must come back as they were.
  const int meaningful = SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER | SA_RESETHAND | SA_NOCLDSTOP;
  EXPECT_EQ(after.sa_flags & meaningful, before.sa_flags & meaningful);
  for (int s = 1; s < NSIG; ++s) EXPECT_EQ(sigismember(&after.sa_mask, s), sigismember(&before.sa_mask, s)) << s;
}

TEST(CrashHandlerInstallTest, ThreadsGetAnAlternateStack)
{
  std::thread t([] {
    crash_thread_init();
    stack_t ss{};
    ASSERT_EQ(sigaltstack(nullptr, &ss), 0);
    EXPECT_FALSE(ss.ss_flags & SS_DISABLE);
    EXPECT_GE(ss.ss_size, 16u * 1024);
  });
  t.join();
}

}  // namespace
