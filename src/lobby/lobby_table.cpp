/*
 * Decodes the server's table list replies, applies them to the map of rows, and paces the requests
 * for them. parse_table_list reads a payload into a table_list_t without touching the map;
 * apply_table_list then creates, updates or marks rows and returns their ids. CListRequests holds
 * back a request while replies are due and hands the parked list back from on_reply, so on_reply
 * has to be called for each reply, even one whose list number is out of range.
 */
#include "lobby/lobby_table.h"

#include "common/debug.h"
#include "net/msg_ids.h"
#include "net/payload.h"

#include <algorithm>

void lobby_table_t::clear()
{
  observers = 0;
  waiting = 0;
  small_blind = 0;
  big_blind = 0;
  flags = 0;
  locked = real_money = paused = in_list = deleted = false;
  row = kRowNone;
  waiting_list.clear();
  // Clears the names only; city and amount keep their old values in a free seat.
  for (auto& s : seats) s.clear();
}

void init_table_map(table_map_t& map)
{
  map.init([](const lobby_table_t& t) { return t.id; });
}

namespace {

// Longest text field of a list entry (names are short; the bound only
// keeps a NUL-less payload from being read as one endless text).
constexpr size_t kMaxListText = 1024;

// Reads a NUL-terminated text at `off`; false (nothing consumed) when the
// payload ends before its NUL.
bool read_text(CPayloadReader& r, size_t& off, wxString& out)
{
  const std::string bytes = r.cstr(off, kMaxListText);
  // The byte behind the text must exist and be NUL. off moves only after that check, so a failed
  // read leaves the caller's position unchanged.
  if (!r.has(off + bytes.size(), 1) || r.u8(off + bytes.size()) != 0) return false;
  out = codepage_to_text(bytes, wire_codepage());
  off += bytes.size() + 1;
  return true;
}

}  // namespace

table_list_t parse_table_list(const tableEventOut& header, const void* payload, size_t size,
                              const jackpot_values_t& current)
{
  table_list_t out;
  out.list = header.w[1];
  for (int i = 0; i < 4; ++i) out.stats[i] = header.w[3 + i];
  out.jackpot = current;
  if (!payload) size = 0;
  CPayloadReader r(payload, size);
  size_t off = 0;
  if (!r.has(off, 4)) {
    // Having no payload is fine when word 2 announces no entries; one to three bytes, or a count
    // without a payload, is truncation.
    out.truncated = size != 0 || header.w[2] != 0;
    return out;
  }
  out.list_flags = r.u32(off);
  off += 4;
  // Values are collected in a copy and stored once the whole fixed part has been read, so a
  // truncated one leaves the current jackpot rather than a mix of old and new.
  jackpot_values_t jp = current;
  if (out.list_flags & kListHasAmount) {
    if (!r.has(off, 4)) return out.truncated = true, out;
    jp.amount = r.i32(off);
    off += 4;
  }
  if (out.list_flags & kListHasMask) {
    if (!r.has(off, 8)) return out.truncated = true, out;
    jp.card_mask = r.u64(off);
    off += 8;
  }
  if (out.list_flags & kListHasSeconds) {
    if (!r.has(off, 4)) return out.truncated = true, out;
    jp.seconds = r.u32(off);
    off += 4;
  }
  if (out.list_flags & kListHasLeader) {
    if (!read_text(r, off, jp.leader)) return out.truncated = true, out;
  }
  out.jackpot = jp;

  // An entry is at least 12 bytes: never reserve more than the payload holds.
  const uint32_t count = uint32_t(header.w[2]);
  // A negative word 2 becomes a huge count here, but the bytes left limit the reservation: 120
  // bytes reserve at most 10 entries.
  out.entries.reserve(std::min<size_t>(count, (size - off) / 12));
  for (uint32_t i = 0; i < count; ++i) {
    if (!r.has(off, 12)) {
      out.truncated = true;
      break;
    }
    table_entry_t e;
    e.id = r.u64(off);
    e.mask = r.u32(off + 8);
    size_t p = off + 12;
    bool complete = true;
    for (size_t k = 0; k < kFieldOrder.size(); ++k) {
      // Values are packed without gaps, so p advances for set bits only. Mask 0x5 puts the value
      // of 0x1 at off + 12 and that of 0x4 at off + 16, kept in values[0] and values[2].
      if (!(e.mask & kFieldOrder[k])) continue;
      if (!r.has(p, 4)) {
        complete = false;
        break;
      }
      e.values[k] = r.u32(p);
      p += 4;
    }
    if (complete && (e.mask & kFieldName)) complete = read_text(r, p, e.name);
    if (!complete) {
      out.truncated = true;
      break;
    }
    off = p;
    out.entries.push_back(std::move(e));
  }
  return out;
}

namespace {

void store_entry(lobby_table_t& t, const table_entry_t& e, int list)
{
  const auto v = [&](size_t k) { return int32_t(e.values[k]); };
  for (size_t k = 0; k < kFieldOrder.size(); ++k) {
    if (!(e.mask & kFieldOrder[k])) continue;
    switch (kFieldOrder[k]) {
      case 0x1:
        t.flags = e.values[k];
        // Decides by the reply's list, not by t.list: bit 0x2 is handled after this one, so a new
        // row still has list 0 here.
        if (is_tourney_list(list)) {
          t.real_money = false;
          t.paused = (t.flags & 0x80000000u) != 0;
          t.locked = (t.flags & 0x2) != 0;
        } else {
          t.real_money = (t.flags & 0x1) != 0;
          t.paused = (t.flags & 0x2) != 0;
          t.locked = (t.flags & 0x4) != 0;
        }
        break;
      case 0x2: t.list = v(k); break;
      case 0x4: t.limit = v(k); break;
      case 0x8: t.extra_08 = v(k); break;
      case 0x10: t.small_bet = v(k); break;
      case 0x20: t.big_bet = v(k); break;
      case 0x20000: t.small_blind = v(k); break;
      case 0x40000: t.big_blind = v(k); break;
      case 0x40: t.extra_40 = v(k); break;
      case 0x80: t.max_seats = v(k); break;
      case 0x100: t.seated = v(k); break;
      case 0x200: t.waiting = v(k); break;
      case 0x400: t.avg_pot = v(k); break;
      case 0x800: t.flop_percent = v(k); break;
      case 0x1000: t.hands_per_hour = v(k); break;
    }
  }
  if (e.mask & kFieldName) {
    t.name = e.name;
    if (is_tourney_list(list)) t.tourney_name = e.name;
  }
}

}  // namespace

std::vector<uint64_t> apply_table_list(table_map_t& map, const table_list_t& parsed)
{
  std::vector<uint64_t> touched;
  if (!parsed.valid_list()) {
    if (!parsed.entries.empty()) debug_print("table list: list %d out of range, entries dropped\n", parsed.list);
    return touched;
  }
  touched.reserve(parsed.entries.size());
  for (const table_entry_t& e : parsed.entries) {
    lobby_table_t* t = map.find(e.id);
    if (!t) {
      lobby_table_t fresh;
      fresh.id = e.id;
      map.insert(fresh);
      // Looks the row up again so that the changes below go to the map's element, not to the local
      // fresh.
      t = map.find(e.id);
    }
    touched.push_back(e.id);
    // An entry without any field marks the row as deleted; the row itself stays in the map, and
    // its id is still returned.
    if (e.mask == 0) {
      t->deleted = true;
      continue;
    }
    store_entry(*t, e, parsed.list);
  }
  return touched;
}

tableEventIn table_list_request(int list, uint64_t selected_id)
{
  tableEventIn h;
  h.w[0] = MSG_GET_TABLE_LIST;
  h.set_id(selected_id);
  h.w[3] = list;
  return h;
}

std::vector<tableEventIn> CListRequests::connect_start()
{
  parked_list = 0;
  parked_table_id = 0;
  // Starting at -7 lets all seven calls pass the test in request, since each raises the count by
  // one and the last brings it to 0. The count is then set to the seven replies due.
  list_replies_pending = -kListCount;
  std::vector<tableEventIn> out;
  for (int list = 1; list <= kListCount; ++list) {
    auto r = request(list, 0);
    if (r) out.push_back(*r);
  }
  list_replies_pending = kListCount;
  return out;
}

std::optional<tableEventIn> CListRequests::request(int list, uint64_t selected_id)
{
  // A later request overwrites the parked one, so the newest choice wins.
  if (list_replies_pending > 0) {
    parked_list = list;
    parked_table_id = selected_id;
    return std::nullopt;
  }
  ++list_replies_pending;
  return table_list_request(list, selected_id);
}

int CListRequests::on_reply()
{
  --list_replies_pending;
  // The parked list is released when the last due reply is in: after connect_start that is the
  // seventh. It is cleared first, so it is handed out once.
  if (list_replies_pending == 0 && parked_list != 0) {
    const int list = parked_list;
    parked_list = 0;
    parked_table_id = 0;
    return list;
  }
  return 0;
}
