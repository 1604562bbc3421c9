// The logged-in player's notes on other players: one file per noted player,
// "notes/<HEX(login name)>/<HEX(player name)>" under a root folder (the
// working directory in the program). Hexadecimal names keep any player name
// inside its folder, and one login never sees another login's notes.
//
// A note file holds the note's UTF-8 bytes without a terminator. At most its
// first 256 bytes are read; the editor takes at most 255 characters and
// the stored text is cut to whole characters within those 256 bytes, so
// what is saved is what is read back. An empty file is no note.
#pragma once

#include <wx/string.h>

#include <string>

inline constexpr size_t kNoteMaxBytes = 256;
inline constexpr int kNoteMaxChars = 255;

// Every byte of the UTF-8 text as two upper-case hexadecimal digits
// ("Bob" -> "426F62").
wxString hex_encode(const wxString& text);

// "<root>/notes/<HEX(login)>" and that folder plus "/<HEX(player)>".
std::string note_folder(const std::string& root, const wxString& login);
std::string note_path(const std::string& root, const wxString& login, const wxString& player);

// The note of a file: its first 256 bytes up to the first NUL, a character
// cut by the limit dropped. A missing or empty file gives "".
wxString read_note(const std::string& path);

// The text as stored: cut to whole characters within 256 UTF-8 bytes.
std::string note_bytes(const wxString& text);

// Writes the note whole (a temporary file renamed over the old one, owner
// read and write only), making the folders first; the write itself is done
// on the writing thread of app/deferred_writes.h when it runs, and read_note
// sees the new note at once, also while that write fails and waits for its
// next try. False when the folders cannot be made, or a write done at once
// failed; the old note then stays.
bool write_note(const std::string& root, const wxString& login, const wxString& player, const wxString& text);

// Removes the temporary files that writes of notes killed midway left in
// the notes folders under `root` (at start-up).
void remove_note_leftovers(const std::string& root);
