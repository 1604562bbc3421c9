// Timer service: one thread serves the periodic timers of windows and posts
// a wxPokerEvent POKER_EVT_TIMER (value = timer id) to the window each time a
// period has run out. Also the millisecond tick helpers.
//
// A window removes its timers before it is destroyed; once remove_timer (or
// remove_all_timers) has returned, no further event is posted for them (one
// already queued may still arrive).
#pragma once

#include <cstdint>

class wxEvtHandler;

// Starts the thread (start-up). False when it runs already.
bool start_timer_thread();
// Stops and joins the thread and drops every timer (shut-down).
void stop_timer_thread();

// Adds a timer of `period_ms`; its first expiry is one full period later.
// False when that handler and id run already (the running one is kept).
bool add_timer(wxEvtHandler* handler, int id, int period_ms);
// False when there is no such timer. Does not wake the thread.
bool remove_timer(wxEvtHandler* handler, int id);
// Removes every timer of the handler (a window being destroyed); returns how many.
int remove_all_timers(wxEvtHandler* handler);

// Milliseconds of the program's monotonic clock (platform/monotonic_clock.h).
uint64_t get_tick_count();
uint64_t get_tick_count64();
uint64_t get_tick_count64(uint64_t& out);
// Whole seconds from `tick` to now.
int64_t seconds_since(uint64_t tick);

// The wake event: waits up to `ms` or until woken (then resets it).
void timer_wait(int64_t ms);
void timer_wake();
