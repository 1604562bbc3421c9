// Whole-file writes of player data (the settings file, player notes) done on
// a thread of their own, so that the GUI thread never waits for the disk.
//
// Each write replaces the whole file (write_file_atomically,
// common/atomic_file.h: a temporary file in the same folder, written,
// flushed to the disk with fsync and renamed over the old one).
// Writes of one file that queue up before the thread takes them become one
// write of the newest contents; the thread also waits a moment after the
// first write of a burst, so that a burst of changes is one write.
//
// Nothing is lost at the end: `deferred_writes_stop` (normal exit) writes
// everything still queued before it returns, and the crash handler calls
// `deferred_writes_flush_in_crash`, which writes the newest queued contents
// of every file with async-signal-safe calls only.
//
// A write that fails on the thread (a full disk, a folder that became
// read-only) is not dropped: its contents stay the newest that
// `deferred_pending` reads, each later pass of the thread (the next write
// of any file queues one) tries it again, and so does the stop. The
// program is told through `deferred_writes_on_failure`.
//
// Without the thread (before `deferred_writes_start`, after the stop, in
// tools and headless tests) every write is done at once by the caller.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

// Starts the writing thread; false when it runs already or cannot start.
bool deferred_writes_start();
// Writes what is queued (and what failed, once more), then ends the thread
// (shut-down). Returns 0 when everything reached the disk, else the error
// (errno) of a write that failed again: those contents are lost, and the
// program tells the player.
int deferred_writes_stop();
bool deferred_writes_running();

// Queues the whole new contents of `path`, which is written with the
// permissions `mode`. Returns false only when the write was done at once
// (no thread) and failed. Any thread.
bool deferred_write(const std::string& path, std::string bytes, mode_t mode);

// The newest contents queued for `path` and not yet on the disk: true and
// `bytes` set, or false when the disk holds the newest. Any thread.
bool deferred_pending(const std::string& path, std::string& bytes);

// True while the newest contents of `path` failed to reach the disk and
// wait for the next try. Any thread.
bool deferred_failed(const std::string& path);

// Called on the writing thread when a write fails while every earlier one
// had landed: once for a run of failures, not again until every file was
// written (the program shows the player a box).
void deferred_writes_on_failure(std::function<void()> told);

// The error (errno) of the write that failed last, 0 before any failed.
// Any thread; the failure callback reads it for the cause it names.
int deferred_last_write_error();

// Returns once everything queued before the call was tried (written, or
// failed and kept for the next try).
void deferred_writes_flush();

// Files written so far (each one write, with its fsync).
std::uint64_t deferred_write_count();

// Crash handler only: writes the newest queued contents of every file that
// is not yet on the disk, with async-signal-safe calls, without locks.
void deferred_writes_flush_in_crash();
