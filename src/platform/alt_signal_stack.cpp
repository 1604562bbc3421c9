#include "platform/alt_signal_stack.h"

#include <csignal>
#include <cstddef>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// An alternate signal stack smaller than this is replaced by our own.
constexpr size_t min_alt_stack = 16 * 1024;
constexpr size_t own_alt_stack = 64 * 1024;

size_t page_size() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// Frees the thread's own alternate stack when the thread ends.
struct alt_stack_holder {
  void* base = nullptr;
  size_t size = 0;

  ~alt_stack_holder()
  {
    if (!base) return;
    stack_t cur;
    if (sigaltstack(nullptr, &cur) == 0 && cur.ss_sp == static_cast<char*>(base) + page_size()) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
    }
    munmap(base, size);
  }
};

thread_local alt_stack_holder thread_alt_stack;

}  // namespace

void ensure_alt_signal_stack()
{
  stack_t cur;
  if (sigaltstack(nullptr, &cur) == 0 && !(cur.ss_flags & SS_DISABLE) && cur.ss_size >= min_alt_stack)
    return;  // the thread already has a usable one (the sanitizer gives every thread one)
  if (thread_alt_stack.base) return;

  const size_t page = page_size();
  const size_t total = own_alt_stack + page;
  void* mem = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                   -1, 0);
  if (mem == MAP_FAILED) return;
  mprotect(mem, page, PROT_NONE);  // guard page below the stack
  stack_t ss{};
  ss.ss_sp = static_cast<char*>(mem) + page;
  ss.ss_size = own_alt_stack;
  if (sigaltstack(&ss, nullptr) != 0) {
    munmap(mem, total);
    return;
  }
  thread_alt_stack.base = mem;
  thread_alt_stack.size = total;
}
