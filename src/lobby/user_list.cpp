/*
 * Decodes a byte stream of seat and waiting-list changes, applies it to a table record and builds
 * the player panel's rows from that record. parse_user_list only reads and touches no table;
 * apply_user_list then carries out its ops in stream order, and panel_rows reads the result. Names
 * stay raw in the record and are escaped when the rows are made. CPresenceCache is separate: it
 * answers whether the player sits or waits at a table and remembers the answer by id.
 */
#include "lobby/user_list.h"

#include "controls/list_compare.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

namespace {

constexpr size_t kMaxUserText = 256;

// Reads a zero-terminated text and moves off past the terminator. On failure off and out stay as
// they were.
bool read_text(CPayloadReader& r, size_t& off, wxString& out)
{
  const std::string bytes = r.cstr(off, kMaxUserText);
  // The byte after the text must exist and be zero. This rejects a text that runs into the end of
  // the payload or goes on past kMaxUserText.
  if (!r.has(off + bytes.size(), 1) || r.u8(off + bytes.size()) != 0) return false;
  out = codepage_to_text(bytes, wire_codepage());
  off += bytes.size() + 1;
  return true;
}

}  // namespace

user_list_t parse_user_list(const void* payload, size_t size)
{
  user_list_t out;
  if (!payload) size = 0;
  CPayloadReader r(payload, size);
  size_t off = 0;
  // Only the first byte of the payload can announce a note. Without bit 0x40 it is already the
  // flag byte of the first entry, so off stays 0.
  if (size > 0 && (r.u8(0) & 0x40)) {
    out.has_note = true;
    off = 1;
    if (!read_text(r, off, out.note)) {
      out.truncated = true;
      return out;
    }
  }
  while (off < size) {
    const uint8_t f = r.u8(off);
    // p moves ahead through the entry while off stays at its start. It is at least off + 1, so the
    // loop always advances.
    size_t p = off + 1;
    user_list_op_t op;
    op.flags = f;
    bool ok = true;
    // The kind is chosen by the first test that fits: none of the 0x38 bits is a seat, then 0x10
    // wins over 0x08, and 0x20 alone is skipped. So 0x18 is a join and 0x28 a remove.
    if ((f & 0x38) == 0) {
      op.kind = user_list_op_t::seat;
      ok = r.has(p, 1);
      if (ok) op.seat_no = r.u8(p++);
      // The low flag bits say which fields follow, in this order. Flags 0x3, seat 2, "A" and "B"
      // with their zero bytes set name and city and carry no chips.
      if (ok && (f & 0x1)) ok = read_text(r, p, op.name);
      if (ok && (f & 0x2)) ok = read_text(r, p, op.city);
      if (ok && (f & 0x4)) {
        ok = r.has(p, 4);
        if (ok) op.chips = r.i32(p), p += 4;
      }
    } else if (f & 0x10) {
      op.kind = user_list_op_t::join;
      ok = r.has(p, 1);
      // One byte between the flags and the name is stepped over without being used.
      ++p;
      if (ok) ok = read_text(r, p, op.name) && read_text(r, p, op.city);
    } else if (f & 0x08) {
      op.kind = user_list_op_t::remove;
      ok = r.has(p, 1);
      if (ok) op.position = r.u8(p++);
    } else {
      op.kind = user_list_op_t::skip;
      ok = r.has(p, 2);
      p += 2;
    }
    if (!ok) {
      // Entries carry no length, so after a broken one the start of the next can't be found and
      // reading has to stop.
      out.truncated = true;
      break;
    }
    off = p;
    // This check comes after the fields are read, so off is already past them and the next entry
    // is read from the right place.
    if (op.kind == user_list_op_t::seat && op.seat_no >= kSeatCount) {
      ++out.bad_seats;
      continue;
    }
    if (op.kind != user_list_op_t::skip) out.ops.push_back(std::move(op));
  }
  return out;
}

void apply_user_list(lobby_table_t& table, const user_list_t& parsed, int32_t observers)
{
  if (parsed.has_note) table.user_list_note = parsed.note;
  // The order matters because a position refers to the waiting list as the earlier ops left it:
  // with A, B, C waiting, removing position 1 twice leaves C.
  for (const user_list_op_t& op : parsed.ops) {
    switch (op.kind) {
      case user_list_op_t::seat: {
        table_player_t& s = table.seats[size_t(op.seat_no)];
        // A flag byte of exactly 0 empties the seat. Otherwise only the flagged fields change and
        // the others keep their old values.
        if (op.flags == 0) {
          s.clear();
          break;
        }
        if (op.flags & 0x1) s.name = op.name;
        if (op.flags & 0x2) s.city = op.city;
        if (op.flags & 0x4) s.amount = op.chips;
        break;
      }
      case user_list_op_t::join:
        if (table.waiting_list.size() < kMaxWaitingList) table.waiting_list.push_back({op.name, op.city, 0});
        break;
      case user_list_op_t::remove:
        // Positions count from 1, and one outside the list, 0 included, is ignored.
        if (op.position >= 1 && size_t(op.position) <= table.waiting_list.size())
          table.waiting_list.erase(table.waiting_list.begin() + (op.position - 1));
        break;
      case user_list_op_t::skip: break;
    }
  }
  table.observers = observers;
}

std::vector<panel_row_t> panel_rows(const lobby_table_t& table)
{
  std::vector<panel_row_t> rows;
  std::vector<money_t> amounts;
  // Only occupied seats count here, so an amount left in a nameless seat can't put decimals on the
  // column.
  for (const table_player_t& p : table.seats)
    if (!p.name.empty()) amounts.push_back(p.amount);
  const bool decimals = list_needs_decimals(amounts.data(), amounts.size(), table.real_money);
  for (int s = 0; s < kSeatCount; ++s) {
    const table_player_t& p = table.seats[size_t(s)];
    if (p.name.empty()) continue;
    rows.push_back({escape_markup(p.name), escape_markup(p.city),
                    escape_markup(money_display_text(p.amount, table.real_money, decimals)), s,
                    kPanelGroupSeated, 0, list_sort_value(p.amount)});
  }
  if (!table.waiting_list.empty()) {
    rows.push_back({wxString::Format("[b%s]", _("  Waiting:")), "", "", 0, kPanelGroupWaitingHeading});
    int i = 0;
    for (const table_player_t& w : table.waiting_list) {
      ++i;
      // Waiters carry their negated position as row data and a group of their own, which keeps
      // them in queue order: the second one has data -2 and group 102.
      rows.push_back({escape_markup(w.name), escape_markup(w.city), "", -i, kPanelGroupWaiter + i});
    }
  }
  rows.push_back({"", "", "", 0, kPanelGroupBlank});
  rows.push_back({wxString::Format("[b%s]", _("  Observers:")), number_text(table.observers), "",
                  table.observers, kPanelGroupObservers, list_sort_value(table.observers), 0});
  return rows;
}

wxString markup_to_plain(const wxString& text)
{
  auto item = sf_parse(text);
  return item ? sf_to_text(*item) : wxString();
}

table_presence_t* CPresenceCache::find(uint64_t id) const
{
  auto it = entries.find(id);
  return it == entries.end() ? nullptr : it->second.get();
}

table_presence_t* CPresenceCache::get_table_presence(uint64_t id, const lobby_table_t* table, bool logged_in,
                                                     const wxString& login_name)
{
  // An existing entry comes back unchanged, so the other arguments count only on the first call
  // for an id.
  if (auto* e = find(id)) return e;
  auto e = std::make_unique<table_presence_t>();
  e->table_id = id;
  // An empty login name must not be compared, as it would equal the empty name of a free seat.
  if (table && logged_in && !login_name.empty()) {
    for (const auto& s : table->seats)
      if (s.name == login_name) e->state = 1;
    if (e->state == 0)
      for (const auto& w : table->waiting_list)
        if (w.name == login_name) e->state = 2;
  }
  // The pointer is taken before the move empties e. The entry lives on the heap, so the address
  // holds when the map rehashes.
  auto* raw = e.get();
  entries.emplace(id, std::move(e));
  return raw;
}
