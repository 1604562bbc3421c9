// What the player is told when settings or notes cannot be saved: the
// cause, from the error of the failed write, in the player's language.
#pragma once

#include <wx/string.h>

// The cause of a failed write with `error` (an errno value), as a phrase
// ("the disk is full"); the system's own words for an error without a
// phrase of ours.
wxString save_failure_cause(int error);

// The box shown while the program runs: the unsaved data is kept and tried
// again with the next change.
wxString save_failed_text(int error);

// The box shown at the end, when the last try failed too: the changes are lost.
wxString save_lost_text(int error);
