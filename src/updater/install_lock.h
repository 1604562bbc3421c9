// One updater per installation: an exclusive flock on a file in the
// installation folder, held by the updater from its start until it becomes
// the client.
//
// The lock lives on an open file description, so it survives an exec as
// long as the descriptor stays open. A self-update runs three processes one
// after the other (the old updater, its temporary copy, the new updater);
// each hands its descriptor to the next through the exec, naming it in
// MORVASK_UPDATER_LOCK_FD, and the next adopts it, so no other updater can
// slip in between. The exec of the client closes the descriptor: the client
// never holds the lock.
#pragma once

#include <string>

namespace upd {

inline constexpr const char* lock_fd_variable = "MORVASK_UPDATER_LOCK_FD";

// The lock file's name in the installation folder. It is the
// installation's, not the running file's: the updater's own name reads
// otherwise while a self-update renames the new file over it, and under
// "tmp_" in the self-update's second phase.
inline constexpr const char* install_lock_name = "morvaskupdater.lock";

// Once in main(), before any thread starts: reads and removes
// MORVASK_UPDATER_LOCK_FD from the environment (so no program started
// later sees it) and remembers the descriptor it names.
void claim_inherited_lock();

enum class lock_state {
  held,          // this process holds the lock
  busy,          // another updater holds it
  not_writable,  // the folder cannot take a lock file: no updater can write there either
  unavailable,   // the folder's file system has no locks (NFS without its lock daemon)
  failed,        // the lock file is not a plain file, or locking failed
};

// Takes the lock in the folder `dir` (the installation): adopts the
// descriptor a previous phase handed on when it really is that lock file,
// else opens the lock file (never through a link, never blocking) and
// locks it without waiting. `error` says why on failed and unavailable.
lock_state take_install_lock(const std::string& dir, std::string& error);

// The descriptor holding the lock, or -1. Close-on-exec unless handed on.
int install_lock_fd();

// Whether this process holds the lock of the folder open on dir_fd: then no
// other updater writes there, and files a killed run left may be removed.
bool install_lock_covers(int dir_fd);

// Lets go of the lock (a test's second take in one process).
void release_install_lock();

}  // namespace upd
