/*
 * Turns a typed name into the request record, and the server's reply into the lines the dialog
 * lists. The reply is first parsed into a find_answer_t; the line builder works from that alone
 * and no longer needs the payload. Names are converted to the wire code page on the way out and
 * back from it on the way in.
 */
#include "lobby/find_player.h"

#include "lobby/record_dispatch.h"
#include "lobby/user_list.h"
#include "net/msg_ids.h"
#include "net/payload.h"

#include <wx/intl.h>

#include <cinttypes>
#include <cstring>

tableEventIn find_player_request(const wxString& name, std::vector<uint8_t>& payload)
{
  const std::string bytes = codepage_from_text(name, wire_codepage());
  payload.assign(bytes.begin(), bytes.end());
  payload.push_back(0);
  tableEventIn h;
  h.w[0] = MSG_FIND_PLAYER;
  return h;
}

find_answer_t parse_find_player(const tableEventOut& h, const void* payload, size_t size)
{
  find_answer_t a;
  // Without a payload the player counts as not found, and the header's entry count is not looked
  // at.
  if (!payload || size == 0) return a;
  a.found = true;
  CPayloadReader r(payload, size);
  const std::string name = r.cstr(0, size);
  a.name = codepage_to_text(name, wire_codepage());
  // Entries begin after the name's NUL. With a 5-byte name and 320 bytes, first is 6 and room is
  // 314 / 152 = 2; an incomplete last entry is dropped.
  const size_t first = name.size() + 1;
  const size_t room = size > first ? (size - first) / kFindEntrySize : 0;
  const uint32_t count = uint32_t(h.w[1]);
  a.truncated = count > room;
  // The count comes from the wire, so what the payload can hold limits both the reserve and the
  // loop.
  const size_t n = std::min<size_t>(count, room);
  a.tables.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t off = first + i * kFindEntrySize;
    find_table_t t;
    t.id = r.u64(off);
    t.game = r.u32(off + 8);
    t.name = r.text(off + 12, kFindTableNameSize);
    a.tables.push_back(std::move(t));
  }
  return a;
}

namespace {

wxString game_name(uint32_t game)
{
  switch (game) {
  case 1: return _("Hold'em");
  case 2: return _("Omaha");
  case 3: return _("Omaha H/L");
  case 4: return _("7 card stud");
  case 5: return _("7 card stud H/L");
  default: return wxString();
  }
}

}  // namespace

std::vector<find_line_t> find_player_lines(const find_answer_t& answer, const wxString& typed_name)
{
  std::vector<find_line_t> lines;
  if (!answer.found) {
    lines.push_back({wxString::Format(_("Player '%1$s' not found."), typed_name), std::nullopt});
    return lines;
  }
  if (answer.tables.empty()) {
    lines.push_back({wxString::Format(_("Player '%1$s' is logged in."), answer.name), std::nullopt});
    return lines;
  }
  lines.push_back({wxString::Format(_("Player '%1$s' found at the following tables:"), answer.name), std::nullopt});
  lines.push_back({wxString(), std::nullopt});
  for (const find_table_t& t : answer.tables) {
    wxString where;
    // A tourney table's id carries the table number in its low 10 bits and the tourney number
    // above them: 5123 is tourney 5, table 3.
    if (is_tourney_table(t.id))
      where = wxString::Format(_("Tourney #%1$s (table no. %2$s)"), wxString::Format("%" PRIu64, t.id >> 10),
                               wxString::Format("%" PRIu64, t.id & 0x3ff));
    else
      where = markup_to_plain(t.name);
    lines.push_back({"    " + where + " - " + game_name(t.game), t.id});
  }
  return lines;
}
