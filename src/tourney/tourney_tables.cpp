/*
 * Keeps the tables list of one tourney in step with the server's records and remembers who sits at
 * each table. A reset builds the rows and a later tables record is compared with them; both hand
 * each table's counts and stacks to the shared cache. Seat records fill in players only for tables
 * the cache has learned this way, so the list has to come first. The comparison yields a diff that
 * the list control can replay, and the selected table's cache entry becomes its player rows.
 */
#include "tourney/tourney_tables.h"

#include "common/codepage.h"
#include "common/debug.h"
#include "common/money_text.h"
#include "controls/list_compare.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <unordered_map>
#include <unordered_set>

CTableUsersCache::CTableUsersCache() : owner_(std::this_thread::get_id())
{
  tree_.init([](const tourney_table_users_t& e) { return e.table_id; });
}

void CTableUsersCache::check_thread() const { MV_DEBUG_ASSERT(std::this_thread::get_id() == owner_); }

tourney_table_users_t CTableUsersCache::get_table_users(uint64_t table_id) const
{
  check_thread();
  if (const tourney_table_users_t* e = tree_.find(table_id)) return *e;
  tourney_table_users_t none;
  none.table_id = UINT64_MAX;
  return none;
}

void CTableUsersCache::put_table_users(const tourney_table_users_t& entry)
{
  check_thread();
  if (tourney_table_users_t* e = tree_.find(entry.table_id))
    *e = entry;
  else
    tree_.insert(entry);
}

bool CTableUsersCache::cached(uint64_t table_id) const
{
  check_thread();
  return tree_.find(table_id) != nullptr;
}

bool CTableUsersCache::update_tuser_list(const tableEventOut& rec, const void* payload, size_t size)
{
  check_thread();
  tourney_table_users_t* entry = tree_.find(rec.id());
  if (!entry) return false;
  // A null payload is read as an empty one whatever size says, so the reads below come up short
  // instead of touching memory.
  CPayloadReader r(payload, payload ? size : 0);
  auto text_at = [&r](size_t& off) {
    // One more than the bytes left: a text that runs to the end is short.
    std::string s = r.cstr(off, r.size() - std::min(off, r.size()) + 1);
    // Steps over the text and its terminator to the next field. For a cut text this can land past
    // the end, which the min above allows for.
    off += s.size() + 1;
    return s;
  };
  size_t off = 0;
  if (r.has(0, 1) && (r.u8(0) & 0x40)) {
    off = 1;
    text_at(off);
  }
  bool whole = !r.is_short();
  // Added in 64 bits so that two large words cannot overflow. A sum of zero or less skips the
  // loop.
  const int64_t count = int64_t(rec.w[4]) + rec.w[5];
  for (int64_t i = 0; whole && i < count; ++i) {
    const uint8_t flags = r.u8(off);
    const int seat = r.u8(off + 1);
    off += 2;
    if (r.is_short() || seat >= kTourneySeats || (flags & 0x38)) {
      whole = false;
      break;
    }
    // Works on a copy, so an entry that turns out to be cut short leaves the seat as it was.
    table_player_t s = entry->seats[size_t(seat)];
    // Clearing the name is enough to free a seat, since an empty name is the mark of one; city and
    // chips keep their old values.
    if (flags == 0) s.name.clear();
    if (flags & 0x01) s.name = wire_to_text(text_at(off));
    if (flags & 0x02) s.city = wire_to_text(text_at(off));
    if (flags & 0x04) {
      s.amount = r.i32(off);
      off += 4;
    }
    if (r.is_short()) {
      whole = false;
      break;
    }
    entry->seats[size_t(seat)] = s;
  }
  entry->observers = rec.w[6];
  return whole;
}

wxString table_label(uint64_t table_id)
{
  // The low 10 bits hold the table number and the rest the tourney number: 5121 is 5 * 1024 + 1
  // and gives "5 1".
  return wxString::Format("%" PRIu64 " %" PRIu64, table_id >> 10, table_id & 0x3ff);
}

ttable_row_t CTourneyTables::make_row(uint64_t table_id, const tourney_table_t& t)
{
  return {table_id, table_label(table_id), t.players(), t.min_chips, t.max_chips};
}

void CTourneyTables::learn(CTableUsersCache& cache, uint64_t table_id, const tourney_table_t& t, bool reset_observers)
{
  tourney_table_users_t e = cache.get_table_users(table_id);
  // A table not yet cached comes back with the all-ones id, so the real id must be set before the
  // entry is stored.
  e.table_id = table_id;
  if (reset_observers) e.observers = 0;
  e.max_chips = t.max_chips;
  e.min_chips = t.min_chips;
  e.players = t.players();
  cache.put_table_users(e);
}

void CTourneyTables::reset(uint64_t tourney_id, const std::vector<tourney_table_t>& tables, CTableUsersCache& cache)
{
  // Later records carry only table indices; on_tourney_tables builds the full ids from this value.
  tourney_id_ = tourney_id;
  rows_.clear();
  for (const tourney_table_t& t : tables) {
    uint64_t id = t.table_id(tourney_id);
    rows_.push_back(make_row(id, t));
    learn(cache, id, t, true);
  }
}

ttables_diff_t CTourneyTables::on_tourney_tables(const tableEventOut& rec, const void* payload, size_t size,
                                                 CTableUsersCache& cache, int sort_column)
{
  ttables_diff_t diff;
  CPayloadReader r(payload, payload ? size : 0);
  // Counts only items wholly present: w3 of 5 with room for 3 gives 3, and a negative w3 gives 0.
  const size_t n = rec.w[3] <= 0 ? 0 : std::min<size_t>(size_t(rec.w[3]), r.size() / kTourneyTableSize);
  std::vector<tourney_table_t> items;
  items.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    size_t off = i * kTourneyTableSize;
    items.push_back({r.u16(off), r.i32(off + 2), r.i32(off + 6)});
  }
  diff.table_count = int32_t(n);
  if (n == 0) {
    rows_.clear();
    // The removed list stays empty here, so the caller has to look at cleared first.
    diff.cleared = true;
    return diff;
  }

  // The first item of each table; later repeats are dropped.
  std::unordered_map<uint64_t, size_t> item_of;
  for (size_t i = 0; i < items.size(); ++i) item_of.try_emplace(items[i].table_id(tourney_id_), i);
  std::vector<bool> matched(items.size(), false);
  std::unordered_set<uint64_t> seen_rows;

  for (size_t row = 0; row < rows_.size();) {
    ttable_row_t& rw = rows_[row];
    auto it = item_of.find(rw.table_id);
    if (it == item_of.end() || !seen_rows.insert(rw.table_id).second) {
      rows_.erase(rows_.begin() + std::ptrdiff_t(row));
      // The next row slides into this index, so row does not advance. Dropping the first two of
      // three rows reports 0, 0.
      diff.removed.push_back(row);
      continue;
    }
    const tourney_table_t& t = items[it->second];
    const int32_t values[3] = {t.players(), t.min_chips, t.max_chips};
    int32_t* cells[3] = {&rw.players, &rw.min_chips, &rw.max_chips};
    for (int c = 0; c < 3; ++c) {
      if (*cells[c] == values[c]) continue;
      *cells[c] = values[c];
      // Earlier removals are already done and later ones lie below this row, so the index is
      // final.
      diff.changed.push_back({row, c + 1});
      if (sort_column == c + 1) diff.resort = true;
    }
    learn(cache, rw.table_id, t, false);
    matched[it->second] = true;
    ++row;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    uint64_t id = items[i].table_id(tourney_id_);
    // Skips tables that had a row, and repeats: a repeat's own flag is unset, but item_of points
    // at the first item.
    if (matched[i] || item_of[id] != i) continue;
    rows_.push_back(make_row(id, items[i]));
    learn(cache, id, items[i], true);
    ++diff.appended;
    diff.resort = true;
  }
  return diff;
}

std::vector<table_player_row_t> table_player_rows(const tourney_table_users_t& entry)
{
  std::vector<table_player_row_t> rows;
  for (int seat = 0; seat < kTourneySeats; ++seat) {
    const table_player_t& p = entry.seats[size_t(seat)];
    if (p.name.empty()) continue;
    rows.push_back({escape_markup(p.name), money_display_text(p.amount, false), seat, 0, list_sort_value(p.amount)});
  }
  rows.push_back({wxString(), wxString(), 0, 3});
  rows.push_back({"[b" + _("  Observers:") + "]", number_text(entry.observers), entry.observers, 4,
                  list_sort_value(entry.observers)});
  return rows;
}

bool CTablesThrottle::should_update(bool forced, bool active, uint64_t now_ms)
{
  // A clock that went backwards counts as no time passed, as the unsigned difference would wrap.
  // 4999 ms gives 4 and is refused, 5000 ms gives 5 and passes.
  const uint64_t elapsed = now_ms >= last_update_ ? (now_ms - last_update_) / 1000 : 0;
  if (!forced && !(active && elapsed > 4)) {
    debug_print("update_tlist, not updating..., IsActive(): %d, last_update: %d\n", int(active), int(elapsed));
    return false;
  }
  // Forced updates restart the wait too, while a refused call leaves it running.
  last_update_ = now_ms;
  debug_print("update_tlist, updating...\n");
  return true;
}
