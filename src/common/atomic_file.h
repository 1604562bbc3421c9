// Whole-file writes that never leave a half-written file in place, and the
// removal of what a killed write leaves behind.
//
// A write goes to a temporary file "<file>.tmp<pid>.<n>" in the same
// folder, held under an exclusive flock while it is written, every write
// checked, fsync, renamed over the file, and the folder synced so that the
// rename lasts. A temporary that can be locked belongs to nobody: its
// writer was killed between the write and the rename. It may hold a whole
// copy of private data (the settings file holds the remembered password),
// so the cleaner removes it.
//
// On a file system without locks (flock fails with ENOLCK, as on an NFSv3
// mount whose lock daemon is not running, or EOPNOTSUPP, ENOSYS) writes go
// on without the lock, and the cleaner removes only temporaries that stood
// unchanged for a day.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whether a flock that failed with `error` means the file system has no
// locks at all (rather than a lock held or refused). Async-signal-safe.
bool file_locks_unsupported(int error);

// Writes every byte, again after an interruption; false on any error.
// Async-signal-safe.
bool write_all(int fd, const void* data, size_t size);
inline bool write_all(int fd, std::string_view data) { return write_all(fd, data.data(), data.size()); }

// The next temporary name for a write of `target`, "<target>.tmp<pid>.<n>"
// (n counts the writes of this process), into `out`; false when it does not
// fit. Async-signal-safe (the crash handler's last writes use it).
bool atomic_temp_name(const char* target, size_t target_size, char* out, size_t out_size);

struct atomic_write_t {
  // Permissions of the new file: exactly these, or with `keep_mode` those of
  // the file it replaces (a new file then gets these less the umask).
  mode_t mode = 0600;
  bool keep_mode = false;
  // Does the rename (the deferred writer guards it against its crash
  // path); ::rename when empty.
  std::function<int(const char* from, const char* to)> rename;
};

// Replaces `target` with `bytes` as described above. On any failure returns
// false with errno set, and the old file stays as it was.
bool write_file_atomically(const std::string& target, std::string_view bytes, const atomic_write_t& how = {});

// Removes the temporaries of killed writes in `folder` that nobody holds
// locked: "<name>.tmp<pid>.<n>", and the older forms "<name>.tmp<pid>.w<n>"
// and "<name>.crash" that earlier versions wrote. With `name` only those of
// that file. Regular files only; links and folders are left alone.
void remove_stale_temporaries(const std::string& folder, const std::string& name = {});

// True when `file` (a name without its folder) is such a temporary.
bool is_write_temporary(std::string_view file);
