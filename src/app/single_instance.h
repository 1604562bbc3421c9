// One client per user: a lock file in the user's runtime folder, held with
// flock for the life of the process. The kernel drops the lock whenever the
// process ends, however it ends, so a crash never leaves a stale lock.
#pragma once

#include <string>

// "$XDG_RUNTIME_DIR/morvaskholdem.lock"; without XDG_RUNTIME_DIR, under
// "$XDG_CACHE_HOME/morvaskholdem/" (else "~/.cache/morvaskholdem/").
std::string single_instance_lock_path();

// What taking the lock found.
enum class instance_t {
  first,         // this process holds the lock (until close_instance_event)
  another,       // another process holds it: this one is a second client
  no_locks,      // the lock file's file system has no locks (file_locks_unsupported): nothing is held
  no_lock_file,  // the lock file cannot be opened or locked: errno says why
};
// Takes the lock. A second call while holding it returns first.
instance_t check_single_instance();
instance_t check_single_instance(const std::string& lock_path);
// Releases the lock (also when never taken).
void close_instance_event();
