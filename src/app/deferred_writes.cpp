#include "app/deferred_writes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "common/atomic_file.h"
#include "common/debug.h"
#include "platform/alt_signal_stack.h"

namespace {

struct job_t {
  std::string path;
  std::string bytes;
  mode_t mode = 0600;
  bool failed = false;  // its write failed: kept for the next pass to try again
};

// One slot per file being written. A job belongs to whoever takes it out of
// its slot with an exchange: the writing thread, the crash handler, or the
// queueing side when it replaces a job nobody took yet. A job whose write
// failed goes back into its slot (unless a newer one came meanwhile): its
// contents stay what deferred_pending reads, and every later pass of the
// thread tries it again. Jobs are deleted only under g_lock (or by their
// queueing side, which holds it), so a reader holding g_lock may look into
// them.
constexpr size_t kSlots = 64;
std::array<std::atomic<job_t*>, kSlots> g_pending{};
std::array<std::atomic<job_t*>, kSlots> g_writing{};
// Taken around each rename: once the crash handler has renamed its copy in
// place, an older copy of the writing thread can no longer land over it.
std::array<std::atomic<bool>, kSlots> g_rename_lock{};

// A burst of changes that comes within this time after the first is one write.
constexpr auto kBurst = std::chrono::milliseconds(40);

std::mutex g_lock;
std::condition_variable g_work;   // a job was queued, a flush or the stop asked
std::condition_variable g_done;   // a pass of the thread ended
std::unordered_map<std::string, size_t> g_slot_of;
uint64_t g_queued_seq = 0;  // writes queued so far
uint64_t g_done_seq = 0;    // every write queued up to this one was tried
int g_flush_waiters = 0;
bool g_stop = false;
std::thread g_thread;
std::atomic<bool> g_running{false};
std::atomic<uint64_t> g_written{0};
std::atomic<int> g_last_error{0};  // errno of the write that failed last
// Told of failed writes, once until every file is written again (g_lock).
std::function<void()> g_on_failure;
bool g_failure_told = false;

// The writing thread waits as long as it takes (once the crash handler has
// taken the lock it never lets go: the process is ending). The handler waits
// a bounded time, so a crash of the writing thread between its lock and
// unlock cannot hold it for ever.
void lock_rename(size_t slot, bool bounded)
{
  for (long spins = 0; g_rename_lock[slot].exchange(true, std::memory_order_acquire); ++spins) {
    if (bounded && spins > 50'000'000) return;
    if (!bounded) std::this_thread::yield();
  }
}

void unlock_rename(size_t slot) { g_rename_lock[slot].store(false, std::memory_order_release); }

// The ordinary write (common/atomic_file.h), its rename guarded against the
// crash handler's.
bool write_file(const job_t& job, size_t slot)
{
  atomic_write_t how;
  how.mode = job.mode;
  if (slot < kSlots)
    how.rename = [slot](const char* from, const char* to) {
      lock_rename(slot, false);
      const int r = ::rename(from, to);
      const int error = errno;
      unlock_rename(slot);
      errno = error;
      return r;
    };
  if (!write_file_atomically(job.path, job.bytes, how)) {
    const int error = errno != 0 ? errno : EIO;
    g_last_error.store(error);
    debug_print("deferred write: '%s' was not written: %s\n", job.path.c_str(), std::strerror(error));
    return false;
  }
  g_written.fetch_add(1);
  return true;
}

// Under g_lock: whether some file's newest contents failed to reach the disk.
bool any_failed()
{
  for (size_t slot = 0; slot < kSlots; ++slot)
    if (const job_t* job = g_pending[slot].load(); job && job->failed) return true;
  return false;
}

void writer_loop()
{
  ensure_alt_signal_stack();
  std::unique_lock<std::mutex> lock(g_lock);
  for (;;) {
    g_work.wait(lock, [] { return g_stop || g_queued_seq != g_done_seq; });
    if (g_queued_seq == g_done_seq) break;  // stopping, nothing left
    // The rest of a burst joins this write, unless someone waits for it.
    if (!g_stop && g_flush_waiters == 0)
      g_work.wait_for(lock, kBurst, [] { return g_stop || g_flush_waiters > 0; });
    const uint64_t pass = g_queued_seq;
    for (size_t slot = 0; slot < kSlots; ++slot) {
      job_t* job = g_pending[slot].exchange(nullptr);
      if (!job) continue;
      g_writing[slot].store(job);
      lock.unlock();
      const bool ok = write_file(*job, slot);
      lock.lock();
      // The crash handler may have taken it meanwhile: then it is its own.
      if (g_writing[slot].exchange(nullptr) != job) continue;
      job_t* newer = nullptr;
      job->failed = !ok;
      if (ok || !g_pending[slot].compare_exchange_strong(newer, job)) delete job;
    }
    // The player hears of it once; again only after everything was saved.
    // Before the pass counts as done: a flush returns after the telling.
    if (!any_failed()) {
      g_failure_told = false;
    } else if (!g_failure_told && g_on_failure) {
      g_failure_told = true;
      const std::function<void()> tell = g_on_failure;
      lock.unlock();
      tell();
      lock.lock();
    }
    g_done_seq = pass;
    g_done.notify_all();
  }
}

// A slot for `path`, under g_lock: its own, a new one, or one whose file has
// no write in flight. SIZE_MAX when every slot is busy.
size_t slot_for(const std::string& path)
{
  if (const auto it = g_slot_of.find(path); it != g_slot_of.end()) return it->second;
  if (g_slot_of.size() < kSlots) {
    const size_t slot = g_slot_of.size();
    g_slot_of.emplace(path, slot);
    return slot;
  }
  for (auto it = g_slot_of.begin(); it != g_slot_of.end(); ++it) {
    const size_t slot = it->second;
    if (g_pending[slot].load() || g_writing[slot].load()) continue;
    g_slot_of.erase(it);
    g_slot_of.emplace(path, slot);
    return slot;
  }
  return SIZE_MAX;
}

}  // namespace

bool deferred_writes_start()
{
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_running.load()) return false;
  g_stop = false;
  try {
    g_thread = std::thread(writer_loop);
  } catch (const std::system_error&) {
    return false;
  }
  g_running.store(true);
  return true;
}

int deferred_writes_stop()
{
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_running.load()) return 0;
    g_stop = true;
  }
  g_work.notify_all();
  g_thread.join();
  std::lock_guard<std::mutex> lock(g_lock);
  // What failed gets one more try before the end.
  int lost = 0;
  for (size_t slot = 0; slot < kSlots; ++slot)
    if (job_t* job = g_pending[slot].exchange(nullptr)) {
      if (!write_file(*job, SIZE_MAX)) lost = g_last_error.load();
      delete job;
    }
  g_running.store(false);
  g_slot_of.clear();
  g_failure_told = false;
  return lost;
}

bool deferred_writes_running() { return g_running.load(); }

bool deferred_write(const std::string& path, std::string bytes, mode_t mode)
{
  auto job = std::make_unique<job_t>(job_t{path, std::move(bytes), mode});
  std::unique_lock<std::mutex> lock(g_lock);
  if (!g_running.load() || g_stop) {
    lock.unlock();
    return write_file(*job, SIZE_MAX);
  }
  size_t slot = slot_for(path);
  if (slot == SIZE_MAX) {
    // Sixty-four files in flight at once: wait for the thread's pass.
    const uint64_t target = g_queued_seq;
    ++g_flush_waiters;
    g_work.notify_all();
    g_done.wait(lock, [target] { return g_done_seq >= target; });
    --g_flush_waiters;
    slot = slot_for(path);
  }
  if (slot == SIZE_MAX) {
    // Every slot holds a write that keeps failing: this one is done at once.
    lock.unlock();
    return write_file(*job, SIZE_MAX);
  }
  delete g_pending[slot].exchange(job.release());  // a newer copy replaces one not yet taken
  ++g_queued_seq;
  lock.unlock();
  g_work.notify_all();
  return true;
}

bool deferred_pending(const std::string& path, std::string& bytes)
{
  std::lock_guard<std::mutex> lock(g_lock);
  const auto it = g_slot_of.find(path);
  if (it == g_slot_of.end()) return false;
  const job_t* job = g_pending[it->second].load();
  if (!job) job = g_writing[it->second].load();
  if (!job) return false;
  bytes = job->bytes;
  return true;
}

void deferred_writes_flush()
{
  std::unique_lock<std::mutex> lock(g_lock);
  if (!g_running.load()) return;
  const uint64_t target = g_queued_seq;
  ++g_flush_waiters;
  g_work.notify_all();
  g_done.wait(lock, [target] { return g_done_seq >= target; });
  --g_flush_waiters;
}

bool deferred_failed(const std::string& path)
{
  std::lock_guard<std::mutex> lock(g_lock);
  const auto it = g_slot_of.find(path);
  if (it == g_slot_of.end()) return false;
  const job_t* job = g_pending[it->second].load();
  return job && job->failed;
}

void deferred_writes_on_failure(std::function<void()> told)
{
  std::lock_guard<std::mutex> lock(g_lock);
  g_on_failure = std::move(told);
}

std::uint64_t deferred_write_count() { return g_written.load(); }

int deferred_last_write_error() { return g_last_error.load(); }

void deferred_writes_flush_in_crash()
{
  static char temp[4096];
  for (size_t slot = 0; slot < kSlots; ++slot) {
    // The newest copy: one not yet taken, else the one being written.
    job_t* job = g_pending[slot].exchange(nullptr);
    if (!job) job = g_writing[slot].exchange(nullptr);
    if (!job) continue;
    // The ordinary write's temporary name and lock, so that what a kill
    // leaves here is cleaned up the same way.
    if (!atomic_temp_name(job->path.data(), job->path.size(), temp, sizeof temp)) continue;
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, job->mode);
    if (fd < 0) continue;
    // (Without locks where the file system has none, as the ordinary write.)
    const bool ok = (::flock(fd, LOCK_EX) == 0 || file_locks_unsupported(errno)) && ::fchmod(fd, job->mode) == 0 &&
                    write_all(fd, job->bytes.data(), job->bytes.size()) && ::fsync(fd) == 0;
    if (!ok) {
      ::unlink(temp);
      ::close(fd);
      continue;
    }
    lock_rename(slot, true);  // kept: nothing older may land after this one
    ::rename(temp, job->path.c_str());
    ::close(fd);  // the lock goes only once the name is gone
  }
}
