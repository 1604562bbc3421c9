// Finding a player: the request (record 1091 with the name), the server's
// answer (where the player sits) read through the bounded payload reader,
// and the lines the find-player dialog shows for it.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr size_t kFindEntrySize = 152;     // one table entry of the answer
inline constexpr size_t kFindTableNameSize = 140;  // its name field
inline constexpr size_t kMinFindName = 3;

// Record 1091 to the server: the name and its NUL (wire code page).
tableEventIn find_player_request(const wxString& name, std::vector<uint8_t>& payload);

struct find_table_t {
  uint64_t id = 0;
  uint32_t game = 0;  // 1 Hold'em ... 5 Stud H/L
  wxString name;      // may hold mark-up
};
struct find_answer_t {
  bool found = false;       // a payload came: the player is logged in
  wxString name;            // as the server spells it
  std::vector<find_table_t> tables;
  bool truncated = false;   // word 1 promised more entries than the payload holds
};
// Record 1091 from the server: word 1 the entry count; payload the name
// (NUL-terminated), then the entries of 152 bytes (u64 table id, u32 game at
// 8, name at 12 in a 140-byte field). Never reads past the payload.
find_answer_t parse_find_player(const tableEventOut& h, const void* payload, size_t size);

// One line of the dialog's list; table lines carry the table's id.
struct find_line_t {
  wxString text;
  std::optional<uint64_t> table_id;
};
std::vector<find_line_t> find_player_lines(const find_answer_t& answer, const wxString& typed_name);
