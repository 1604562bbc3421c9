// Pieces of the hand-history text: amounts, names, the fold street, the
// date line, and the names that go into the history's folders and files.
// The history is English and never translated.
#pragma once

#include <ctime>

#include <wx/string.h>

#include "common/money_text.h"

// "1200" on play tables; "$12.50" or "$12" (whole dollars) on real-money
// tables; negative amounts sign first ("-$1.50", "-5").
wxString format_money(money_t amount, bool real_money);

// A player name inside a history line: line ends and other control
// characters are dropped, so that no name can start a line of its own.
wxString hh_name(const wxString& name);

// A text without its text mark-up (the plain text of its runs).
wxString strip_markup(const wxString& text);

// Only unaccented Latin letters, digits and "_" are kept.
wxString safe_file_name(const wxString& text);

// The player's folder under HandHistory: safe_file_name of the name, or,
// when nothing of it is left, its UTF-8 bytes in upper-case hexadecimal, so
// that players whose names have no Latin letters do not share a folder.
wxString history_player_folder(const wxString& name);

// The table name in the file name: without mark-up, path separators,
// the characters  : * ? " < > |  and control characters, and at most
// 200 bytes of UTF-8.
wxString history_table_file_name(const wxString& table_name);

// "on the Flop", "on the 5th Street", ... by the stage the seat folded at.
wxString fold_street_text(int stage, bool stud);

// The server time as local time: "2008/03/05 - 20:00:00 (CET)" (the
// program runs in Central European time).
wxString hh_time_text(time_t server_time);
