// One client per user: a lock file in the user's runtime folder, held with
// flock for the life of the process. The kernel drops the lock whenever the
// process ends, however it ends, so a crash never leaves a stale lock.
#pragma once

#include <string>

// "$XDG_RUNTIME_DIR/morvaskholdem.lock"; without XDG_RUNTIME_DIR, under
// "$XDG_CACHE_HOME/morvaskholdem/" (else "~/.cache/morvaskholdem/").
std::string single_instance_lock_path();

// True when this process now holds the lock (kept until
// close_instance_event); false when another process holds it or the lock
// file cannot be opened. A second call while holding it returns true.
bool check_single_instance();
bool check_single_instance(const std::string& lock_path);
// Releases the lock (also when never taken).
void close_instance_event();
