// The player's settings file "settings.ini" in the working directory, read
// through the ini cache and rewritten whole (atomically, owner-only, through
// app/deferred_writes.h). GUI thread only.
//
// Writes: by default every change is written at once. The program defers
// them (settings_defer_commits): a burst of changes made in one go becomes
// one write, done on the writing thread; the program commits what is left
// before it ends.
//
// Sections: "registry" (language, last_loginname, last_password, opt_*,
// opt_deck_id, filter_%d_%d, dealer_level, prefseat_%d), "<login>_chat" and
// "<login>_image" (player name -> "blocked"/"on"), "buddies" (player name ->
// "%u" time of the last search; at most ten).
//
// Keys and section names may hold any text: the bytes the file format cannot
// hold in a name ('%', '=', '[', ']', blank, tab, CR, LF) are stored
// percent-encoded, so ordinary names read the same in the file.
#pragma once

#include "common/ini_file.h"

#include <ctime>
#include <functional>
#include <vector>

#include <wx/string.h>

// The value, or "" when missing.
wxString settings_get(const wxString& key, const wxString& section);
// Stores the value and rewrites the file; false when it cannot be written
// (the value still holds for this run). With commits deferred the write
// comes later and this is false only while an earlier write of the file
// failed (the writer tries again with this change, and tells the program).
bool settings_set(const wxString& key, const wxString& value, const wxString& section);

// Runs a function later on the GUI thread, once the event being handled is
// done (the program passes the toolkit's CallAfter).
using settings_scheduler_t = std::function<void(std::function<void()>)>;
// With a scheduler, changes are written once per burst: the first change
// asks the scheduler for a commit and later ones join it. An empty scheduler
// commits what is left and goes back to a write per change.
void settings_defer_commits(settings_scheduler_t scheduler);
// Hands the changes not yet written to the writer (app/deferred_writes.h);
// false when that write was done at once and failed.
bool settings_commit();
// False when the key is missing.
bool settings_delete(const wxString& key, const wxString& section);
// The first section of that name as the disk holds it now (not the cache),
// with its names decoded; an empty section when there is none.
ini_section_t settings_get_section(const wxString& section);

// Uses another settings file (tests, or a run outside the installation).
void settings_use_file(const wxString& file);
wxString settings_file();

// Typed values of "registry" with the defaults of a first start.
wxString settings_language();                          // "en" when unset
bool settings_get_option(const wxString& key);         // opt_*: number != 0
bool settings_set_option(const wxString& key, bool on);  // written "0" or "1"
int settings_get_int(const wxString& key, int def);    // C decimal conversion
bool settings_set_int(const wxString& key, int value);
int settings_deck_id();                                // 0, 1 or 2; any other reads 0
int settings_dealer_level();                           // 3 when unset

// Sections of blocked chat and pictures of the player logged in as `login`.
wxString settings_chat_section(const wxString& login);
wxString settings_image_section(const wxString& login);

// Recently searched players: name and time of the last search.
struct buddy_t {
  wxString name;
  unsigned long time = 0;
};
inline constexpr size_t max_buddies = 10;
// Records a search; with ten names already kept the oldest goes first,
// even when the name searched is one of them.
bool settings_add_buddy(const wxString& name, std::time_t when);
std::vector<buddy_t> settings_buddies();

// The name encoding of the file (exposed for tests and tools).
wxString settings_encode_name(const wxString& name);
wxString settings_decode_name(const wxString& name);
