#include "app/crash_handler.h"

#include "app/deferred_writes.h"

#include "common/atomic_file.h"
#include "platform/alt_signal_stack.h"
#include "room_config.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace {

// Everything the handler touches is prepared here ahead of time: inside the
// handler only async-signal-safe calls run (no allocation, no stdio).

constexpr int handled_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr int signal_count = sizeof handled_signals / sizeof handled_signals[0];

struct sigaction previous_actions[signal_count];
bool installed = false;

char version_line[160];
char platform_line[600];

// Crash notice, double-buffered so that a language change never leaves a
// half-written text for a crash at that moment.
char notice_text[2][8192];
char notice_caption[2][256];
std::atomic<int> notice_current{0};

char notice_program[4096] = "/proc/self/exe";
std::atomic<bool> notice_enabled{true};

// Pipe for the readability test when process_vm_readv is not permitted.
int probe_pipe[2] = {-1, -1};

// Thread id of the thread writing the report; 0 while nobody crashed.
std::atomic<pid_t> crashing_thread{0};

// The report is composed here piece by piece (one writer at a time).
char report[64 * 1024];

// ---- async-signal-safe text building ---------------------------------------

struct text_out {
  char* buf;
  size_t cap;
  size_t len = 0;

  void put(const char* s)
  {
    while (*s && len < cap) buf[len++] = *s++;
  }
  void hex(uint64_t v, int digits)  // upper case, zero-padded to `digits`
  {
    char tmp[16];
    int n = 0;
    do {
      tmp[n++] = "0123456789ABCDEF"[v & 15];
      v >>= 4;
    } while (v && n < 16);
    while (n < digits && n < 16) tmp[n++] = '0';
    while (n > 0 && len < cap) buf[len++] = tmp[--n];
  }
  void dec(uint64_t v)
  {
    char tmp[24];
    int n = 0;
    do {
      tmp[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    while (n > 0 && len < cap) buf[len++] = tmp[--n];
  }
};


// Reads one 32-bit word at `addr` if it is readable, without faulting: the
// kernel does the copy and reports EFAULT for an unmapped address.
bool read_word(uintptr_t addr, uint32_t* out)
{
  if (addr > UINTPTR_MAX - sizeof(uint32_t)) return false;
  iovec local{out, sizeof *out};
  iovec remote{reinterpret_cast<void*>(addr), sizeof *out};
  long r = syscall(SYS_process_vm_readv, static_cast<long>(getpid()), &local, 1L, &remote, 1L, 0L);
  if (r == static_cast<long>(sizeof *out)) return true;
  if (r < 0 && errno == EFAULT) return false;
  // process_vm_readv refused (seccomp, old kernel): the pipe does the same check.
  if (probe_pipe[1] < 0) return false;
  long w = syscall(SYS_write, probe_pipe[1], reinterpret_cast<void*>(addr), sizeof *out);
  if (w != static_cast<long>(sizeof *out)) return false;
  return syscall(SYS_read, probe_pipe[0], out, sizeof *out) == static_cast<long>(sizeof *out);
}

void show_notice(const char* text, const char* caption)
{
  if (!notice_enabled.load()) return;
  char* argv[] = {notice_program, const_cast<char*>(crash_notice_flag), const_cast<char*>(text),
                  const_cast<char*>(caption), nullptr};
  // _Fork runs no fork handlers and is async-signal-safe; the box must not be
  // shown from this process, whose other threads may hold any lock.
  pid_t pid = _Fork();
  if (pid == 0) {
    execve(notice_program, argv, environ);
    _exit(127);
  }
  if (pid > 0) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

struct reg_dump {
  const char* title;
  const char* row_name;
  int greg;
  int rows;
};

constexpr reg_dump dumps[] = {
    {"Stack information:\r\n", "    RSP + ", REG_RSP, 32},
    {"Memory near rbp:\r\n", "    RBP + ", REG_RBP, 32},
    {"Code information:\r\n", "    RIP + ", REG_RIP, 32},
    {"Memory near rsi:\r\n", "    RSI + ", REG_RSI, 16},
    {"Memory near rdi:\r\n", "    RDI + ", REG_RDI, 16},
    {"Memory near rax:\r\n", "    RAX + ", REG_RAX, 16},
    {"Memory near rbx:\r\n", "    RBX + ", REG_RBX, 16},
    {"Memory near rcx:\r\n", "    RCX + ", REG_RCX, 16},
    {"Memory near rdx:\r\n", "    RDX + ", REG_RDX, 16},
};

struct reg_line {
  const char* label;
  int greg;
};

constexpr reg_line registers[] = {
    {"    RIP = 0x", REG_RIP}, {"    RBP = 0x", REG_RBP}, {"    RSP = 0x", REG_RSP},
    {"    RAX = 0x", REG_RAX}, {"    RBX = 0x", REG_RBX}, {"    RCX = 0x", REG_RCX},
    {"    RDX = 0x", REG_RDX}, {"    RSI = 0x", REG_RSI}, {"    RDI = 0x", REG_RDI},
};

void put_kind(text_out& t, int sig, const siginfo_t* si, const ucontext_t* uc)
{
  if (sig != SIGSEGV) {
    t.put("Other (see type)\r\n");
    return;
  }
  if (si->si_code <= 0) return;  // sent by kill(): no fault details to give
  t.put("Access violation ");
  // Bit 1 of the page-fault error code: the access was a write.
  if (uc->uc_mcontext.gregs[REG_ERR] & 2)
    t.put("while writing\r\n");
  else
    t.put("while reading\r\n");
}

void write_report(int fd, int sig, const siginfo_t* si, const ucontext_t* uc)
{
  const greg_t* g = uc->uc_mcontext.gregs;

  // Separator, version and platform.
  text_out t{report, sizeof report};
  t.put("----------------------------------------------------------\r\n");
  t.put(version_line);
  t.put(platform_line);
  write_all(fd, t.buf, t.len);

  // Kind and place of the fault, and the thread.
  t.len = 0;
  t.put("An unhandled exception 0x");
  t.hex(static_cast<uint64_t>(sig), 1);
  t.put(" occurred at 0x");
  t.hex(static_cast<uint64_t>(g[REG_RIP]), 16);
  t.put(": ");
  put_kind(t, sig, si, uc);
  t.put("[thread id = ");
  t.dec(static_cast<uint64_t>(gettid()));
  t.put("]\r\n");
  write_all(fd, t.buf, t.len);

  write_all(fd, "Context:\r\n", 10);

  t.len = 0;
  for (const reg_line& r : registers) {
    t.put(r.label);
    t.hex(static_cast<uint64_t>(g[r.greg]), 16);
    t.put("\r\n");
  }
  write_all(fd, t.buf, t.len);

  t.len = 0;
  t.put("\r\n");
  for (const reg_dump& d : dumps) {
    uintptr_t base = static_cast<uintptr_t>(g[d.greg]);
    uint32_t word;
    if (!read_word(base, &word)) continue;
    t.put(d.title);
    for (int row = 0; row < d.rows; ++row) {
      t.put(d.row_name);
      t.hex(static_cast<uint64_t>(row) * 32, 8);
      t.put(": ");
      for (int w = 0; w < 8; ++w) {
        uintptr_t a = base + static_cast<uintptr_t>(row) * 32 + static_cast<uintptr_t>(w) * 4;
        if (a >= base && read_word(a, &word)) {
          t.hex(word, 8);
          t.put("  ");
        } else {
          t.put("<invalid> ");
        }
      }
      t.put("\r\n");
    }
    t.put("\r\n");
  }
  write_all(fd, t.buf, t.len);
}

void crash_handler(int sig, siginfo_t* si, void* context)
{
  pid_t me = gettid();
  pid_t expected = 0;
  if (!crashing_thread.compare_exchange_strong(expected, me)) {
    // A fault inside the handler itself: end at once.
    if (expected == me) _exit(255);
    // Another thread is writing the report and will end the process.
    for (;;) pause();
  }

  int fd = open(crash_log_name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    deferred_writes_flush_in_crash();
    show_notice("Could not open/create log file!!", notice_caption[notice_current.load()]);
    _exit(253);
  }
  write_report(fd, sig, si, static_cast<const ucontext_t*>(context));
  close(fd);
  // Settings and notes still on their way to the disk land now.
  deferred_writes_flush_in_crash();

  const int current = notice_current.load();
  show_notice(notice_text[current], notice_caption[current]);
  _exit(255);
}

void prepare_lines()
{
  std::snprintf(version_line, sizeof version_line, "%s client version %d.%d, build %d\r\n",
                room::product_name, room::version_major, room::version_minor, room::build_number);
  utsname u;
  if (uname(&u) == 0) {
    std::snprintf(platform_line, sizeof platform_line,
                  "Platform %s, Release: %s, Version: %s, Machine %s\r\n\r\n", u.sysname, u.release,
                  u.version, u.machine);
  } else {
    std::snprintf(platform_line, sizeof platform_line, "Could not identify platform!!\r\n\r\n");
  }
}

}  // namespace

void crash_thread_init() { ensure_alt_signal_stack(); }

void install_crash_handler()
{
  prepare_lines();
  if (probe_pipe[0] < 0 && pipe2(probe_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    probe_pipe[0] = probe_pipe[1] = -1;
  }
  crash_thread_init();

  struct sigaction sa{};
  sa.sa_sigaction = crash_handler;
  sigemptyset(&sa.sa_mask);
  // No SA_RESETHAND: a second thread faulting meanwhile must wait in the
  // handler, not kill the process mid-report. SA_NODEFER lets a fault inside
  // the handler re-enter it, which then ends the process at once.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  for (int i = 0; i < signal_count; ++i) {
    struct sigaction old{};
    sigaction(handled_signals[i], &sa, &old);
    if (!installed) previous_actions[i] = old;
  }
  installed = true;
}

void restore_crash_handler()
{
  if (!installed) return;
  for (int i = 0; i < signal_count; ++i) sigaction(handled_signals[i], &previous_actions[i], nullptr);
  installed = false;
}

void set_crash_notice(const char* utf8_text, const char* utf8_caption)
{
  int next = 1 - notice_current.load();
  std::snprintf(notice_text[next], sizeof notice_text[next], "%s", utf8_text ? utf8_text : "");
  std::snprintf(notice_caption[next], sizeof notice_caption[next], "%s", utf8_caption ? utf8_caption : "");
  notice_current.store(next);
}

void set_crash_notice_program(const char* path)
{
  if (!path) {
    notice_enabled.store(false);
    return;
  }
  notice_enabled.store(false);
  std::snprintf(notice_program, sizeof notice_program, "%s", path);
  notice_enabled.store(true);
}

const char* crash_notice_from_args(int argc, char** argv)
{
  if (argc >= 3 && std::strcmp(argv[1], crash_notice_flag) == 0) return argv[2];
  return nullptr;
}

const char* crash_caption_from_args(int argc, char** argv)
{
  if (crash_notice_from_args(argc, argv) && argc >= 4 && argv[3][0]) return argv[3];
  return "Error";
}
