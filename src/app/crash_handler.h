// Crash handler: on a fault in any thread (or an abort, which the assert
// convention ends in) a report is appended to the crash log "morvask.log" in
// the working directory, a fresh process shows the crash notice, and the
// process ends with status 255 (253 when the log cannot be opened).
#pragma once

#include <sys/types.h>

// Name of the crash log, relative to the working directory.
inline constexpr const char* crash_log_name = "morvask.log";

// Command-line flag of the notice process: "<program> --crash-notice <text>".
inline constexpr const char* crash_notice_flag = "--crash-notice";

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// SIGTRAP, keeping the previous actions, captures the platform line and gives
// the calling thread its alternate signal stack. GUI thread, at start-up.
void install_crash_handler();

// Puts back the actions that were in place before `install_crash_handler`.
void restore_crash_handler();

// Gives the calling thread an alternate signal stack (kept until the thread
// ends), so that a stack overflow can still be reported: the same as
// ensure_alt_signal_stack (platform/alt_signal_stack.h), which the service
// threads' base calls for every thread it starts.
void crash_thread_init();

// The notice shown after a crash and its box's caption (UTF-8, both in the
// player's language), prepared ahead because nothing may be built inside the
// handler. Called at every language change; empty until the first call (an
// empty caption reads "Error").
void set_crash_notice(const char* utf8_text, const char* utf8_caption);

// The program that shows the notice: it is started as
// "<path> --crash-notice <text> <caption>". Default "/proc/self/exe" (this program);
// nullptr shows no notice (the report is still written).
void set_crash_notice_program(const char* path);

// When argv asks for the notice ("--crash-notice <text> <caption>"), returns
// its text; else nullptr. Start-up checks this first and then only shows the box.
const char* crash_notice_from_args(int argc, char** argv);
// The caption of that notice; "Error" when none was given.
const char* crash_caption_from_args(int argc, char** argv);

// Shows the notice in a plain message box with the caption and an OK button.
// Needs the toolkit's GUI initialised.
void show_crash_notice(const char* utf8_text, const char* utf8_caption);
