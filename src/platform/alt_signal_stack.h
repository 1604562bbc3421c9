// Per-thread alternate signal stack: a fault handler installed with
// SA_ONSTACK runs there, so even a stack overflow can still be reported.
#pragma once

// Gives the calling thread an alternate signal stack of its own (kept until
// the thread ends, then freed), unless it already has a usable one. Safe to
// call more than once. Every thread the program starts calls it first thing.
void ensure_alt_signal_stack();
