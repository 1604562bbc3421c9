#include "controls/list_model.h"

#include "common/debug.h"
#include "controls/list_compare.h"
#include "ui/markup_layout.h"
#include "ui/text_fit.h"

#include <wx/crt.h>
#include <wx/defs.h>

#include <algorithm>
#include <climits>
#include <iterator>

// --- set-up and columns ----------------------------------------------------------------

namespace {

size_t text_after_pictures(const wxString& markup);
bool needs_wide(const wxString& text);

// The characters 0x80-0x9F of a narrow row stand for these (as in Windows
// code page 1252: the euro sign and typographic marks); every other byte is
// its own code point (Latin-1). Rows of real-money amounts stay narrow.
constexpr wxChar kNarrowHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// How many rows ahead a pass over a long order asks for the memory it reads.
constexpr size_t kPrefetchAhead = 8;

wxChar widen(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kNarrowHigh[b - 0x80] : wxChar(b); }

// The byte a character is in a narrow row; -1 for none.
int narrow(wxChar c)
{
  const auto u = std::make_unsigned_t<wxChar>(c);
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
  for (int i = 0; i < 32; ++i)
    if (kNarrowHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

ListModel::ListModel() = default;

ListModel::~ListModel()
{
  for (list_row_t* r : m_orders[0]) list_row_t::destroy(r);
}

void ListModel::set_client_size(int width, int height)
{
  m_width = std::max(0, width);
  m_height = std::max(0, height);
}

int ListModel::add_column(const wxString& title, int weight, int alignment)
{
  const int c = m_header.add_column(title, weight);
  if (c < 0) return -1;
  if (alignment) m_header.set_column_format(c, alignment);
  if (c > 0) {
    // Rows already there join the new column's order (sorted when asked).
    m_orders[c] = m_orders[0];
    for (size_t i = 0; i < m_orders[c].size(); ++i) {
      m_orders[c][i]->positions[c] = int(i);
      m_orders[c][i]->cells.resize(size_t(c) + 1);
    }
    m_dirty[c] = true;
  }
  mark_all_full();
  m_view->header_changed();
  return c;
}

bool ListModel::delete_column(int index)
{
  const int n = get_column_count();
  if (index < 0 || index >= n) return false;
  if (n == 1 && get_item_count() > 0) return false;  // the rows would be in no order
  list_row_t* selected = selected_row();
  m_header.delete_column(index);
  for (list_row_t* r : m_orders[0]) {
    r->cells.erase(size_t(index));
    if (r->items) {
      std::move(r->items.get() + index + 1, r->items.get() + kMaxListColumns, r->items.get() + index);
      r->items[kMaxListColumns - 1].reset();
    }
    for (int c = index; c + 1 < kMaxListColumns; ++c) r->positions[c] = r->positions[c + 1];
    r->positions[kMaxListColumns - 1] = 0;
  }
  for (int c = index; c + 1 < kMaxListColumns; ++c) {
    m_orders[c] = std::move(m_orders[c + 1]);
    m_dirty[c] = m_dirty[c + 1];
  }
  for (list_group_t& g : m_groups) {
    std::copy(std::begin(g.sort_values) + index + 1, std::end(g.sort_values), std::begin(g.sort_values) + index);
    g.sort_values[kMaxListColumns - 1] = 0;
  }
  m_orders[kMaxListColumns - 1].clear();
  m_dirty[kMaxListColumns - 1] = false;
  // The columns moved: every order sorts whole next time.
  for (list_row_t* r : m_orders[0]) r->stale = 0;
  for (auto& stale : m_stale) stale.clear();
  mark_all_full();
  std::vector<int> secondary;
  for (int s : m_secondary)
    if (s != index) secondary.push_back(s > index ? s - 1 : s);
  m_secondary = std::move(secondary);
  follow_row(selected);
  m_view->header_changed();
  refresh();
  return true;
}

bool ListModel::set_column_text(int index, const wxString& title)
{
  // The same title again leaves the header as it is.
  if (index >= 0 && index < get_column_count() && m_header.column(index)->text == title) return true;
  if (!m_header.set_column_text(index, title)) return false;
  m_view->header_changed();
  return true;
}

bool ListModel::set_column_format(int column, int alignment) { return m_header.set_column_format(column, alignment); }

int ListModel::get_column_format(int column) const { return m_header.get_column_format(column); }

bool ListModel::get_column_rect(int column, wxRect& rect) const
{
  return m_header.get_column_rect(column, m_width, header_height(), rect);
}

bool ListModel::set_sort(int column, bool ascending)
{
  const int old = m_header.get_sort_column();
  if (!m_header.set_sort(column, ascending)) return false;
  m_view->header_changed();
  sort_notification(old, column, ascending);
  return true;
}

void ListModel::header_click(int x)
{
  const int column = m_header.column_at(x, m_width);
  if (column < 0) return;
  const int old = m_header.click(column);
  m_view->header_changed();
  sort_notification(old, column, m_header.is_ascending());
}

// --- rows ---------------------------------------------------------------------------

int ListModel::current_column() const
{
  const int s = m_header.get_sort_column();
  return s < 0 ? 0 : s;
}

list_row_t* ListModel::row_at(int index) const
{
  const auto& order = m_orders[current_column()];
  if (index < 0 || size_t(index) >= order.size()) return nullptr;
  return order[size_t(index)];
}

list_cell_t* ListModel::cell_at(int index, int column) const
{
  list_row_t* r = row_at(index);
  if (!r || column < 0 || size_t(column) >= r->cells.size()) return nullptr;
  return &r->cells[size_t(column)];
}

list_row_t* ListModel::selected_row() const { return m_selection < 0 ? nullptr : row_at(m_selection); }

void ListModel::follow_row(const list_row_t* selected)
{
  m_selection = selected ? selected->positions[current_column()] : -1;
}

void ListModel::mark_all_dirty() { std::fill(std::begin(m_dirty), std::end(m_dirty), true); }

void ListModel::mark_all_full() { std::fill(std::begin(m_full), std::end(m_full), true); }

void ListModel::mark_stale(list_row_t& row, unsigned columns)
{
  const int n = get_column_count();
  for (int c = 0; c < n; ++c) {
    const auto bit = std::uint16_t(1u << c);
    // An order that sorts whole next time needs no list.
    if (!(columns & bit) || (row.stale & bit) || m_full[c]) continue;
    auto& stale = m_stale[c];
    if (stale.size() >= 64 && stale.size() > m_orders[c].size() / 4) {
      // So many that the order sorts whole anyway (sort_column): no list
      // of them kept while a list is filled.
      for (list_row_t* r : stale) r->stale &= std::uint16_t(~bit);
      stale.clear();
      m_full[c] = true;
      continue;
    }
    row.stale |= bit;
    stale.push_back(&row);
  }
}

void ListModel::cell_changed(list_row_t& row, int column)
{
  m_dirty[column] = true;
  // A secondary sort column takes part in every order's comparison.
  const bool secondary = std::find(m_secondary.begin(), m_secondary.end(), column) != m_secondary.end();
  mark_stale(row, secondary ? ~0u : 1u << column);
}

void ListModel::neighbours_met(int column, const list_row_t& first, const list_row_t& second)
{
  // A pair with a row still to be put in place is compared when it is.
  if (m_unsure[column] || ((first.stale | second.stale) & (1u << column))) return;
  if (compare_rows(second, first, column) < 0) m_unsure[column] = true;
}

void ListModel::forget_stale(const list_row_t* row)
{
  for (int c = 0; c < kMaxListColumns; ++c)
    if (row->stale & (1u << c)) {
      auto& stale = m_stale[c];
      stale.erase(std::find(stale.begin(), stale.end(), row));
    }
}

void ListModel::add_sort_column(int column)
{
  m_secondary.push_back(column);
  mark_all_full();
}

list_group_t& ListModel::group_add(const list_row_t& row, int delta)
{
  auto it = std::lower_bound(m_groups.begin(), m_groups.end(), row.group,
                             [](const list_group_t& g, int k) { return g.key < k; });
  if (it == m_groups.end() || it->key != row.group) {
    list_group_t g;
    g.key = row.group;
    it = m_groups.insert(it, g);
  }
  it->count += delta;
  for (size_t c = 0; c < row.cells.size() && c < size_t(kMaxListColumns); ++c)
    if (row.cells[c].sort != 0) it->sort_values[c] += delta;
  return *it;
}

int ListModel::append_item(const wxString& markup, bool refresh)
{
  return insert_item(get_item_count(), markup, refresh);
}

int ListModel::insert_item(int position, const wxString& markup, bool refresh)
{
  return insert_item(position, &markup, 1, refresh);
}

int ListModel::append_item(const wxString* markups, int count, bool refresh)
{
  return insert_item(get_item_count(), markups, count, refresh);
}

void ListModel::reserve(int rows)
{
  if (rows <= 0) return;
  for (int c = 0; c < get_column_count(); ++c) m_orders[c].reserve(size_t(rows));
  rehash_ids(size_t(rows));
}

int ListModel::insert_item(int position, const wxString* markups, int count, bool refresh)
{
  const int columns = get_column_count();
  if (columns == 0) return -1;
  const int rows = get_item_count();
  position = std::clamp(position, 0, rows);
  static const wxString kNone;
  if (count <= 0 || !markups) {
    markups = &kNone;
    count = 1;
  }
  count = std::min(count, columns);
  list_row_t* selected = selected_row();
  // One block for the texts: each mark-up, and its text apart where the
  // mark-up has tags.
  size_t chars = 0;
  bool wide = false;
  for (int c = 0; c < count; ++c) {
    wide = wide || needs_wide(markups[c]);
    const size_t n = markups[c].length();
    // The text is the mark-up's end, or apart behind it.
    const bool shared = m_measurer ? markups[c].find_first_of(L"[]\t") == wxString::npos
                                   : text_after_pictures(markups[c]) != wxString::npos;
    if (n) chars += (shared ? 1 : 2) * (n + 1);
  }
  list_row_t* r = list_row_t::make(chars, wide);
  r->cells.resize(size_t(columns));
  for (int c = 0; c < columns; ++c) {
    auto& order = m_orders[c];
    order.insert(order.begin() + position, r);
    for (size_t i = size_t(position); i < order.size(); ++i) order[i]->positions[c] = int(i);
  }
  for (int c = 0; c < count; ++c) set_cell(*r, c, markups[c]);
  group_add(*r, 1);
  follow_row(selected);
  mark_stale(*r, ~0u);
  mark_all_dirty();
  if (m_auto_update) sort_items();
  update_scroll_range(refresh);
  if (refresh) this->refresh();
  return position;
}

bool ListModel::delete_item(int index, bool refresh)
{
  list_row_t* r = row_at(index);
  if (!r) return false;
  list_row_t* selected = selected_row();
  for (int c = 0; c < get_column_count(); ++c) {
    auto& order = m_orders[c];
    const size_t at = size_t(r->positions[c]);
    MV_DEBUG_ASSERT(at < order.size() && order[at] == r);
    order.erase(order.begin() + ptrdiff_t(at));
    for (size_t i = at; i < order.size(); ++i) order[i]->positions[c] = int(i);
    if (at > 0 && at < order.size()) neighbours_met(c, *order[at - 1], *order[at]);
  }
  follow_row(selected == r ? nullptr : selected);
  group_add(*r, -1);
  forget_stale(r);
  unindex_id(r);
  list_row_t::destroy(r);
  update_scroll_range(refresh);
  if (refresh) this->refresh();
  return true;
}

int ListModel::delete_items(const std::vector<int>& indexes, bool refresh)
{
  constexpr int kDoomed = 1 << 16;  // in flags while the rows go
  const auto& current = m_orders[current_column()];
  const size_t n = current.size(), words = (n + 63) / 64;
  const int columns = get_column_count();
  list_row_t* selected = selected_row();
  // The rows that go, and where they stand in every order (bit i of a
  // column's words: its row i goes), read from each row once: the passes
  // over the orders then visit only the rows that stay.
  thread_local std::vector<std::uint64_t> gone;
  gone.assign(words * size_t(columns), 0);
  std::vector<list_row_t*> doomed;
  doomed.reserve(indexes.size());
  for (size_t k = 0; k < indexes.size(); ++k) {
    if (k + kPrefetchAhead < indexes.size()) {
      const int ahead = indexes[k + kPrefetchAhead];
      if (ahead >= 0 && size_t(ahead) < n) __builtin_prefetch(current[size_t(ahead)], 1);
    }
    const int i = indexes[k];
    if (i < 0 || size_t(i) >= n) continue;
    list_row_t* r = current[size_t(i)];
    if (r->flags & kDoomed) continue;
    r->flags |= kDoomed;
    doomed.push_back(r);
    for (int c = 0; c < columns; ++c) {
      const size_t at = size_t(r->positions[c]);
      gone[size_t(c) * words + at / 64] |= std::uint64_t(1) << (at % 64);
    }
  }
  if (doomed.empty()) return 0;
  thread_local std::vector<std::uint32_t> met;
  for (int c = 0; c < columns; ++c) {
    auto& order = m_orders[c];
    const std::uint64_t* out = gone.data() + size_t(c) * words;
    auto goes = [out](size_t i) { return (out[i / 64] >> (i % 64)) & 1; };
    // Many new neighbours: whether the order is in order is found out when
    // it is needed.
    if (doomed.size() > order.size() / 4) m_unsure[c] = true;
    // The rows in front of the first that goes keep their places. Behind
    // it the rows that stay close up, noting where new neighbours meet.
    size_t i = 0;
    while (i < n && !out[i / 64]) i += 64;
    while (i < n && !goes(i)) ++i;
    const size_t first = std::min(i, n);
    size_t kept = first;
    bool gap = false;
    met.clear();
    for (; i < n; ++i) {
      if (goes(i)) {
        gap = true;
        continue;
      }
      if (gap && kept > 0) met.push_back(std::uint32_t(kept));
      gap = false;
      order[kept++] = order[i];
    }
    order.resize(kept);
    // Then each takes its new index, fetched ahead.
    for (size_t k = first; k < kept; ++k) {
      if (k + kPrefetchAhead < kept) __builtin_prefetch(order[k + kPrefetchAhead], 1);
      order[k]->positions[c] = int(k);
    }
    for (std::uint32_t at : met) neighbours_met(c, *order[at - 1], *order[at]);
    auto& stale = m_stale[c];
    stale.erase(std::remove_if(stale.begin(), stale.end(), [](const list_row_t* r) { return (r->flags & kDoomed) != 0; }),
                stale.end());
  }
  follow_row(selected && !(selected->flags & kDoomed) ? selected : nullptr);
  // When most rows go, the group counts and the index by id are counted
  // again from the rows that stay, which then read their cells, rather than
  // every row that goes.
  const bool recount = doomed.size() > n / 2;
  if (recount) {
    for (list_group_t& g : m_groups) g = list_group_t{g.key, 0, {}};
    std::fill(m_id_buckets.begin(), m_id_buckets.end(), nullptr);
    m_id_count = 0;
    const auto& kept = m_orders[0];
    for (size_t i = 0; i < kept.size(); ++i) {
      if (i + kPrefetchAhead < kept.size()) __builtin_prefetch(kept[i + kPrefetchAhead]);
      group_add(*kept[i], 1);
      index_id(kept[i]);
    }
  }
  for (size_t k = 0; k < doomed.size(); ++k) {
    if (k + kPrefetchAhead < doomed.size()) {
      // What freeing reads: the second line of the row, and the allocator's
      // word in front of it.
      const char* ahead = reinterpret_cast<const char*>(doomed[k + kPrefetchAhead]);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead - sizeof(std::size_t));
    }
    list_row_t* r = doomed[k];
    if (!recount) {
      group_add(*r, -1);
      unindex_id(r);
    }
    list_row_t::destroy(r);
  }
  update_scroll_range(refresh);
  if (refresh) this->refresh();
  return int(doomed.size());
}

void ListModel::delete_all_items(bool refresh)
{
  for (list_row_t* r : m_orders[0]) list_row_t::destroy(r);
  for (auto& order : m_orders) order.clear();
  std::fill(m_id_buckets.begin(), m_id_buckets.end(), nullptr);
  m_id_count = 0;
  std::fill(std::begin(m_unsure), std::end(m_unsure), false);
  for (auto& stale : m_stale) stale.clear();
  m_groups.clear();
  m_selection = -1;
  m_first = 0;
  update_scroll_range(refresh);
  if (refresh) this->refresh();
}

int ListModel::fit_width(int column, int span) const
{
  // The width of the columns the cell spans, up to the last column.
  int width = 0;
  const int last = std::min(get_column_count(), column + std::max(1, span));
  for (int c = column; c < last; ++c) {
    wxRect r;
    if (get_column_rect(c, r)) width += r.width;
  }
  return width;
}

void list_cells_t::resize(std::size_t n)
{
  n = std::min(n, std::size_t(kMaxListColumns));
  for (std::size_t i = n; i < m_count; ++i) m_cells[i] = list_cell_t();
  m_count = std::uint8_t(n);
}

void list_cells_t::erase(std::size_t i)
{
  if (i >= m_count) return;
  std::move(m_cells + i + 1, m_cells + m_count, m_cells + i);
  m_cells[--m_count] = list_cell_t();
}

list_row_t* list_row_t::make(std::size_t room, bool wide)
{
  MV_ASSERT(room < UINT32_MAX / 2);
  const size_t bytes = room * (wide ? sizeof(wxChar) : 1);
  void* memory = ::operator new(sizeof(list_row_t) + bytes);
  auto* r = new (memory) list_row_t;
  r->wide = wide;
  if (room) {
    r->chars = r->room_behind();
    r->chars_size = std::uint32_t(room);
  }
  return r;
}

void list_row_t::destroy(list_row_t* row)
{
  if (!row) return;
  if (row->chars != row->room_behind()) ::operator delete(row->chars);
  row->~list_row_t();
  ::operator delete(row);
}

std::size_t list_row_t::text_length(int column) const
{
  return column < 0 || size_t(column) >= cells.size() ? 0 : cells[size_t(column)].text_len;
}

namespace {

wxString chars_text(const list_row_t& r, std::uint32_t at, std::uint32_t length)
{
  if (!length) return wxString();
  if (r.wide) return wxString(r.wide_chars() + at, length);
  thread_local std::wstring wide;
  const unsigned char* t = r.narrow_chars() + at;
  wide.resize(length);
  for (std::uint32_t i = 0; i < length; ++i) wide[i] = widen(t[i]);
  return wxString(wide.data(), length);
}

}  // namespace

const wxChar* list_row_t::text_wide(int column, std::wstring& buffer) const
{
  if (column < 0 || size_t(column) >= cells.size() || !cells[size_t(column)].text_len) return L"";
  const list_cell_t& c = cells[size_t(column)];
  if (wide) return wide_chars() + c.text_at();
  const unsigned char* t = narrow_chars() + c.text_at();
  buffer.resize(c.text_len);
  for (std::uint32_t i = 0; i < c.text_len; ++i) buffer[i] = widen(t[i]);
  return buffer.c_str();
}

wxString list_row_t::text(int column) const
{
  if (column < 0 || size_t(column) >= cells.size()) return wxString();
  const list_cell_t& c = cells[size_t(column)];
  return chars_text(*this, c.text_at(), c.text_len);
}

wxString list_row_t::markup(int column) const
{
  if (column < 0 || size_t(column) >= cells.size()) return wxString();
  const list_cell_t& c = cells[size_t(column)];
  return chars_text(*this, c.markup_at, c.markup_len);
}

sf_item_t& list_row_t::item(int column) const
{
  if (!items) items = std::make_unique<std::unique_ptr<sf_item_t>[]>(kMaxListColumns);
  std::unique_ptr<sf_item_t>& it = items[size_t(column)];
  if (!it) it = sf_parse(markup(column));
  return *it;
}

void list_row_t::set_item(int column, std::unique_ptr<sf_item_t> item)
{
  if (!items && !item) return;
  if (!items) items = std::make_unique<std::unique_ptr<sf_item_t>[]>(kMaxListColumns);
  items[size_t(column)] = std::move(item);
}

namespace {

// Where the plain text of mark-up made of inline-picture tags ("[i0301]")
// and then plain text starts: the pictures give no text, so the text is the
// rest. npos for any other mark-up.
size_t text_after_pictures(const wxString& markup)
{
  const size_t n = markup.length();
  size_t i = 0;
  while (i + 1 < n && markup[i] == '[' && markup[i + 1] == 'i') {
    size_t j = i + 2;
    while (j < n && j < i + 6 && markup[j] >= '0' && markup[j] <= '9') ++j;
    if (j >= n || markup[j] != ']') return wxString::npos;
    i = j + 1;
  }
  for (size_t k = i; k < n; ++k) {
    const wxUniChar c = markup[k];
    if (c == '[' || c == ']' || c == '\t') return wxString::npos;
  }
  return i;
}

// A text with a character at or above 256 (not Latin-1).
bool needs_wide(const wxString& text)
{
  for (const wxChar* p = text.wc_str(), *end = p + text.length(); p != end; ++p)
    if (narrow(*p) < 0) return true;
  return false;
}

// Copies n characters and a NUL into the row's characters at `at`.
void put_chars(list_row_t& row, std::uint32_t at, const wxChar* text, size_t n)
{
  if (row.wide) {
    wxChar* out = static_cast<wxChar*>(row.chars) + at;
    std::copy(text, text + n, out);
    out[n] = 0;
  } else {
    unsigned char* out = static_cast<unsigned char*>(row.chars) + at;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(narrow(text[i]));
    out[n] = 0;
  }
}

// Whether the n characters at `at` are these.
bool same_chars(const list_row_t& row, std::uint32_t at, const wxChar* text, size_t n)
{
  if (row.wide) return std::equal(text, text + n, row.wide_chars() + at);
  const unsigned char* stored = row.narrow_chars() + at;
  for (size_t i = 0; i < n; ++i)
    if (text[i] != widen(stored[i])) return false;
  return true;
}

// Characters a text takes in a row, its NUL included.
size_t stored_chars(size_t length) { return length ? length + 1 : 0; }

std::int16_t fitted(int width) { return std::int16_t(std::min(width, int(INT16_MAX))); }

}  // namespace

std::uint32_t ListModel::take_chars(list_row_t& row, int column, std::size_t need, bool wide)
{
  if (row.chars_used + need <= row.chars_size && (row.wide || !wide)) {
    const std::uint32_t at = row.chars_used;
    row.chars_used += std::uint32_t(need);
    return at;
  }
  // Packed: the other cells' characters, in column order, then the room;
  // widened when a character that needs it comes.
  size_t live = 0;
  for (size_t c = 0; c < row.cells.size(); ++c)
    if (int(c) != column) live += row.cells[c].stored();
  // A row written once gets what it needs; one written again room to spare.
  size_t size = live + need;
  if (row.chars_size) size += size / 2;
  MV_ASSERT(size < UINT32_MAX / 4);
  const bool to_wide = row.wide || wide;
  void* chars = ::operator new(size * (to_wide ? sizeof(wxChar) : 1));
  std::uint32_t used = 0;
  for (size_t c = 0; c < row.cells.size(); ++c) {
    if (int(c) == column) continue;
    list_cell_t& cell = row.cells[c];
    // The mark-up and a text apart lie one behind the other.
    const size_t n = cell.stored();
    if (!n) continue;
    if (!to_wide)
      std::copy(row.narrow_chars() + cell.markup_at, row.narrow_chars() + cell.markup_at + n,
                static_cast<unsigned char*>(chars) + used);
    else if (row.wide)
      std::copy(row.wide_chars() + cell.markup_at, row.wide_chars() + cell.markup_at + n, static_cast<wxChar*>(chars) + used);
    else
      std::transform(row.narrow_chars() + cell.markup_at, row.narrow_chars() + cell.markup_at + n,
                     static_cast<wxChar*>(chars) + used, widen);
    cell.markup_at = used;
    used += std::uint32_t(n);
  }
  if (row.chars != row.room_behind()) ::operator delete(row.chars);
  row.chars = chars;
  row.wide = to_wide;
  row.chars_size = std::uint32_t(size);
  row.chars_used = used + std::uint32_t(need);
  return used;
}

bool ListModel::set_cell(list_row_t& row, int column, const wxString& markup)
{
  list_cell_t& cell = row.cells[size_t(column)];
  const size_t length = markup.length();
  // A list rebuilt from its data writes most cells as they were: the same
  // mark-up fitted to the same width with the same fonts is the same cell.
  // (The span, read from the mark-up, is the one the cell has.)
  if (cell.fit_width >= 0 && cell.fit_generation == std::uint16_t(m_measurer_generation) && cell.markup_len == length &&
      (length == 0 || same_chars(row, cell.markup_at, markup.wc_str(), length)) &&
      fitted(fit_width(column, cell.span)) == cell.fit_width)
    return false;
  std::unique_ptr<sf_item_t> item;
  int width;
  bool cut = false;
  wxString text;
  // Where the text starts in the mark-up, when the text is its end.
  size_t text_from = m_measurer ? wxString::npos : text_after_pictures(markup);
  if (text_from != wxString::npos) {
    // Plain text (perhaps after pictures) with nothing to fit it to, most
    // cells of a list: the text is read off the mark-up.
    cell.span = 1;
    width = fit_width(column, 1);
  } else {
    // Without fitting only the text is read now (pictures do not change
    // it): the item that is drawn is parsed again then, pictures and all.
    item = m_measurer ? sf_parse(markup) : sf_parse(markup, sf_image_source());
    width = fit_width(column, item->span);
    // A cell too narrow for its text is told to the cut observer (the
    // label-fit checks), with the whole text and the width it needed.
    const int natural = m_measurer && width > 0 && text_cut_observed() ? sf_get_extent(*item, *m_measurer).x : 0;
    if (m_measurer && width > 0) cut = sf_layout(*item, width, *m_measurer, sf_cut_ellipsis) != nullptr;
    if (cut && natural > 0) report_text_cut({markup, "list cell cut", width, natural});
    text = sf_to_text(*item);
    cell.span = std::uint8_t(std::clamp(item->span, 1, sf_max_span));
    if (markup.EndsWith(text)) text_from = length - text.length();
  }
  const size_t text_length = text_from == wxString::npos ? text.length() : length - text_from;
  const bool apart = text_from == wxString::npos && text_length > 0;
  cell.markup_len = 0;  // what the cell held is not kept when the row packs
  cell.text_len = 0;
  cell.text_apart = false;
  const std::uint32_t at = take_chars(row, column, apart ? length + text_length + 2 : stored_chars(length),
                                      !row.wide && (needs_wide(markup) || (apart && needs_wide(text))));
  cell.markup_at = at;
  cell.markup_len = std::uint32_t(length);
  cell.text_len = std::uint32_t(text_length);
  cell.text_apart = apart;
  if (length || apart) put_chars(row, at, markup.wc_str(), length);
  if (apart) put_chars(row, cell.text_at(), text.wc_str(), text_length);
  cell.has_number = cell_number(apart ? text.wc_str() : markup.wc_str() + (length - text_length), text_length, cell.number);
  if (!cell.has_number) cell.number = 0;
  // An item parsed again from the mark-up is this one unless fitting cut it.
  row.set_item(column, cut ? std::move(item) : nullptr);
  cell.fit_width = fitted(width);
  cell.fit_generation = std::uint16_t(m_measurer_generation);
  return true;
}

bool ListModel::set_item_text(int index, int column, const wxString& markup)
{
  list_row_t* r = row_at(index);
  if (!r || column < 0 || column >= get_column_count()) return false;
  if (set_cell(*r, column, markup))
    cell_changed(*r, column);
  else
    m_dirty[column] = true;  // as written: the column sorts, the row stays where it is
  if (m_auto_update) sort_column(current_column());
  return true;
}

wxString ListModel::get_item_text(int index, int column) const
{
  return cell_at(index, column) ? row_at(index)->text(column) : wxString();
}

bool ListModel::get_item_text_to(int index, int column, wxString& out) const
{
  if (!cell_at(index, column)) return false;
  const list_row_t* r = row_at(index);
  out = r->text(column);
  return true;
}

wxString ListModel::get_item_markup(int index, int column) const
{
  return cell_at(index, column) ? sf_serialize(row_at(index)->item(column)) : wxString();
}

const sf_item_t* ListModel::get_item(int index, int column) const
{
  return cell_at(index, column) ? &row_at(index)->item(column) : nullptr;
}

bool ListModel::set_item_sort(int index, int column, int value)
{
  list_cell_t* c = cell_at(index, column);
  if (!c) return false;
  list_row_t& r = *row_at(index);
  if (c->sort == value) {
    m_dirty[column] = true;  // as written; the row's place is the same
    return true;
  }
  group_add(r, -1);
  c->sort = value;
  group_add(r, 1);
  cell_changed(r, column);
  return true;
}

int ListModel::get_item_sort(int index, int column) const
{
  const list_cell_t* c = cell_at(index, column);
  return c ? c->sort : 0;
}

bool ListModel::set_item_group(int index, int key, const wxColour* colour)
{
  list_row_t* r = row_at(index);
  if (!r) return false;
  if (colour) r->colour = *colour;
  mark_all_dirty();
  if (r->group == key) return true;  // the row's place is the same
  group_add(*r, -1);
  r->group = key;
  group_add(*r, 1);
  mark_stale(*r, ~0u);
  return true;
}

int ListModel::get_item_group(int index) const
{
  const list_row_t* r = row_at(index);
  return r ? r->group : 0;
}

bool ListModel::set_item_data(int index, void* data)
{
  list_row_t* r = row_at(index);
  if (!r) return false;
  r->data = data;
  return true;
}

void* ListModel::get_item_data(int index) const
{
  const list_row_t* r = row_at(index);
  return r ? r->data : nullptr;
}

bool ListModel::set_item_id(int index, std::uint64_t id)
{
  list_row_t* r = row_at(index);
  if (!r) return false;
  if (r->id == id) return true;
  unindex_id(r);
  r->id = id;
  index_id(r);
  return true;
}

std::size_t ListModel::id_bucket(std::uint64_t id) const
{
  // Fibonacci hashing: the high bits of the product, as many as there are buckets.
  return m_id_shift >= 64 ? 0 : size_t((id * 0x9E3779B97F4A7C15ull) >> m_id_shift);
}

void ListModel::rehash_ids(std::size_t buckets)
{
  int bits = 4;
  while ((size_t(1) << bits) < buckets) ++bits;
  if ((size_t(1) << bits) <= m_id_buckets.size()) return;
  std::vector<list_row_t*> old(size_t(1) << bits, nullptr);
  old.swap(m_id_buckets);
  m_id_shift = 64 - bits;
  for (list_row_t* head : old)
    while (head) {
      list_row_t* next = head->next_with_hash;
      list_row_t*& bucket = m_id_buckets[id_bucket(head->id)];
      head->next_with_hash = bucket;
      bucket = head;
      head = next;
    }
}

void ListModel::index_id(list_row_t* row)
{
  if (row->id == 0) return;
  if (m_id_count >= m_id_buckets.size()) rehash_ids(2 * m_id_count + 1);
  list_row_t*& bucket = m_id_buckets[id_bucket(row->id)];
  row->next_with_hash = bucket;
  bucket = row;
  ++m_id_count;
}

void ListModel::unindex_id(const list_row_t* row)
{
  if (row->id == 0 || m_id_buckets.empty()) return;
  for (list_row_t** link = &m_id_buckets[id_bucket(row->id)]; *link; link = &(*link)->next_with_hash)
    if (*link == row) {
      *link = row->next_with_hash;
      --m_id_count;
      return;
    }
}

std::uint64_t ListModel::get_item_id(int index) const
{
  const list_row_t* r = row_at(index);
  return r ? r->id : 0;
}

std::vector<std::uint64_t> ListModel::get_item_ids() const
{
  const auto& order = m_orders[current_column()];
  std::vector<std::uint64_t> ids(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kPrefetchAhead < order.size()) __builtin_prefetch(order[i + kPrefetchAhead]);
    ids[i] = order[i]->id;
  }
  return ids;
}

void ListModel::prefetch_item(int index) const
{
  // The row with its cells, and the characters that usually follow it.
  if (const list_row_t* r = row_at(index))
    for (size_t at = 0; at < sizeof(list_row_t) + 192; at += 64) __builtin_prefetch(reinterpret_cast<const char*>(r) + at);
}

int ListModel::find_item_by_data(const void* data) const
{
  const auto& order = m_orders[current_column()];
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i]->data == data) return int(i);
  return -1;
}

int ListModel::find_item_by_id(std::uint64_t id, bool last) const
{
  const int column = current_column();
  if (id == 0) {  // every row without an id
    const auto& order = m_orders[column];
    const int n = int(order.size());
    for (int k = 0; k < n; ++k) {
      const int i = last ? n - 1 - k : k;
      if (order[size_t(i)]->id == 0) return i;
    }
    return -1;
  }
  int found = -1;
  if (m_id_buckets.empty()) return found;
  for (const list_row_t* r = m_id_buckets[id_bucket(id)]; r; r = r->next_with_hash) {
    if (r->id != id) continue;
    const int at = r->positions[column];
    if (found < 0 || (last ? at > found : at < found)) found = at;
  }
  return found;
}

const list_row_t* ListModel::get_row(int index, bool display_order) const
{
  if (index < 0 || index >= get_item_count()) return nullptr;
  if (display_order) index = display_position(index);
  return row_at(index);
}

// --- sorting ------------------------------------------------------------------------

namespace {

void prefetch_cells(const list_row_t& r, const std::vector<int>& columns)
{
  for (int c : columns)
    if (c >= 0 && size_t(c) < r.cells.size()) __builtin_prefetch(&r.cells[size_t(c)].sort);
}

}  // namespace

int ListModel::compare_rows(const list_row_t& p, const list_row_t& q, int column) const
{
  // Groups always ascend, whatever the direction.
  if (p.group != q.group) return p.group < q.group ? -1 : 1;
  static const list_cell_t empty;
  auto cell = [](const list_row_t& r, int c) -> const list_cell_t& {
    return c >= 0 && size_t(c) < r.cells.size() ? r.cells[size_t(c)] : empty;
  };
  auto compare_at = [&](int c) {
    const list_cell_t& a = cell(p, c);
    const list_cell_t& b = cell(q, c);
    if (a.sort != 0 && b.sort != 0) return (a.sort > b.sort) - (a.sort < b.sort);
    if (a.has_number && b.has_number) return (a.number > b.number) - (a.number < b.number);
    thread_local std::wstring pa, qb;
    return compare_cell_text(p.text_wide(c, pa), a.has_number, a.number, q.text_wide(c, qb), b.has_number, b.number);
  };
  int result = compare_at(column);
  bool skipped = false;
  for (size_t i = 0; result == 0 && i < m_secondary.size(); ++i) {
    const int c = m_secondary[i];
    if (c == column && !skipped) {
      skipped = true;
      continue;
    }
    result = compare_at(c);
  }
  return result;
}

void ListModel::sort_column(int column)
{
  if (column < 0 || column >= kMaxListColumns || !m_dirty[column]) return;
  m_dirty[column] = false;
  list_row_t* selected = selected_row();
  auto& order = m_orders[column];
  auto& stale = m_stale[column];
  auto sort_whole = [&] { m_unsure[column] = !sort_by_keys(column); };
  if (m_full[column] || stale.size() > order.size() / 4) {
    for (list_row_t* r : stale) r->stale &= std::uint16_t(~(1u << column));
    stale.clear();
    m_full[column] = false;
    sort_whole();
  } else if (!stale.empty()) {
    // Where the comparison may be no consistent order, the rows put in
    // place must leave no row after one it compares below (which a sort of
    // the whole order never does); else the whole order is sorted after all.
    if (!place_stale_rows(column, mixed_sort_values(column))) sort_whole();
  }
  follow_row(selected);  // no event
}

// Rows of one group compare by sort value where both have one, else by
// text. Where some rows of a group have one and others not, that is no
// consistent order, and only a sort of the whole order gives what it always
// gave. (Rows of different groups never compare their cells.)
namespace {

// What compare_rows reads of one cell, side by side for a whole order. The
// texts are copied one after another into one buffer: a sort reads them
// many times, and there they lie together.
struct cell_key_t {
  // The number; for a text without one, where the text starts in the
  // buffer (0: the empty text).
  std::int64_t number = 0;
  int sort = 0;
  bool has_number = false;
  signed char vs_zero = 0;  // a text without a number: how it collates against "0"
};

int compare_keys(const cell_key_t& a, const cell_key_t& b, const wxChar* texts)
{
  if (a.sort != 0 && b.sort != 0) return (a.sort > b.sort) - (a.sort < b.sort);
  if (a.has_number && b.has_number) return (a.number > b.number) - (a.number < b.number);
  if (!a.has_number && !b.has_number) {
    const int c = wxStrcoll(texts + a.number, texts + b.number);
    return (c > 0) - (c < 0);
  }
  // One number: it stands where "0" collates (compare_cell_text).
  const int text_vs_number = (a.has_number ? b.vs_zero : a.vs_zero) > 0 ? 1 : -1;
  return a.has_number ? -text_vs_number : text_vs_number;
}

// One row in a sort: its group and the sort column's key, moved together;
// the keys of the secondary columns are looked up by index on a tie.
struct sort_rec_t {
  int group = 0;
  std::uint32_t index = 0;
  cell_key_t first;
};

}  // namespace

// A stable sort of the whole order by compare_rows, with what it compares
// copied side by side first: the rows and their cells lie all over the
// heap, and a sort reads each many times. True when no row of the result
// compares below the row before it (always so when the comparison is a
// consistent order).
bool ListModel::sort_by_keys(int column)
{
  auto& order = m_orders[column];
  const size_t n = order.size();
  // The columns compare_rows reads, in its order.
  std::vector<int> chain = {column};
  bool skipped = false;
  for (int c : m_secondary) {
    if (c == column && !skipped) {
      skipped = true;
      continue;
    }
    chain.push_back(c);
  }
  const size_t width = chain.size();
  // The texts of a column are compared only between rows of one group of
  // which one has no sort value.
  std::vector<bool> texts_read(width);
  for (size_t k = 0; k < width; ++k) {
    const int c = chain[k];
    texts_read[k] = c < 0 || c >= kMaxListColumns || std::any_of(m_groups.begin(), m_groups.end(), [c](const list_group_t& g) {
                      return g.count > 1 && g.sort_values[c] < g.count;
                    });
  }
  // Kept from sort to sort (the GUI thread sorts one list at a time):
  // fresh memory of that size costs more than the sort itself.
  thread_local std::vector<wxChar> texts;
  thread_local std::vector<sort_rec_t> recs;
  thread_local std::vector<cell_key_t> rest;
  texts.assign(1, wxChar(0));
  if (std::find(texts_read.begin(), texts_read.end(), true) != texts_read.end()) {
    // Room for every text read, counted first: growing would copy them all
    // again, and more than once.
    size_t chars = 1;
    for (const list_row_t* r : order)
      for (size_t k = 0; k < width; ++k) {
        const int c = chain[k];
        if (!texts_read[k] || c < 0 || size_t(c) >= r->cells.size()) continue;
        const list_cell_t& cell = r->cells[size_t(c)];
        if (cell.text_len && !cell.has_number) chars += cell.text_len + 1;
      }
    texts.reserve(chars);
  }
  recs.assign(n, sort_rec_t());
  rest.assign(n * (width - 1), cell_key_t());
  for (size_t i = 0; i < n; ++i) {
    // In a long list the rows and their cells are far apart in memory and
    // each read would wait for it: ask for them some rows ahead.
    if (i + 2 * kPrefetchAhead < n) __builtin_prefetch(order[i + 2 * kPrefetchAhead]);
    if (i + kPrefetchAhead < n) prefetch_cells(*order[i + kPrefetchAhead], chain);
    const list_row_t* r = order[i];
    recs[i].group = r->group;
    recs[i].index = std::uint32_t(i);
    for (size_t k = 0; k < width; ++k) {
      cell_key_t& key = k == 0 ? recs[i].first : rest[i * (width - 1) + k - 1];
      const int c = chain[k];
      if (c < 0 || size_t(c) >= r->cells.size()) {  // no cell: as an empty one
        key.vs_zero = -1;
        continue;
      }
      const list_cell_t& cell = r->cells[size_t(c)];
      key.sort = cell.sort;
      key.has_number = cell.has_number;
      key.number = cell.number;
      // A number is compared as one (or by where it collates against a
      // text, vs_zero): its text is never read.
      if (texts_read[k] && cell.text_len && !cell.has_number) {
        key.number = std::int64_t(texts.size());
        if (r->wide) {
          const wxChar* t = r->wide_chars() + cell.text_at();
          texts.insert(texts.end(), t, t + cell.text_len + 1);  // with its NUL
        } else {
          const unsigned char* t = r->narrow_chars() + cell.text_at();
          std::transform(t, t + cell.text_len + 1, std::back_inserter(texts), widen);
        }
      }
      if (texts_read[k] && !cell.has_number) {
        const int z = wxStrcoll(texts.data() + key.number, L"0");
        key.vs_zero = (z > 0) - (z < 0);
      }
    }
  }
  const wxChar* base = texts.data();
  auto less = [&](const sort_rec_t& p, const sort_rec_t& q) {
    if (p.group != q.group) return p.group < q.group;
    if (const int c = compare_keys(p.first, q.first, base)) return c < 0;
    const cell_key_t* a = rest.data() + size_t(p.index) * (width - 1);
    const cell_key_t* b = rest.data() + size_t(q.index) * (width - 1);
    for (size_t k = 0; k + 1 < width; ++k)
      if (const int c = compare_keys(a[k], b[k], base)) return c < 0;
    return false;
  };
  std::stable_sort(recs.begin(), recs.end(), less);
  const bool in_order = !mixed_sort_values(column) || std::is_sorted(recs.begin(), recs.end(), less);
  // The rows learn their new index in the order they had (after a fill,
  // the order they lie in memory), not in the new one, which jumps about.
  thread_local std::vector<std::uint32_t> where;
  where.resize(n);
  for (size_t i = 0; i < n; ++i) where[recs[i].index] = std::uint32_t(i);
  for (size_t i = 0; i < n; ++i) {
    if (i + kPrefetchAhead < n) __builtin_prefetch(order[i + kPrefetchAhead], 1);
    order[i]->positions[column] = int(where[i]);
  }
  std::vector<list_row_t*>& sorted = m_scratch[0];
  sorted.resize(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = order[recs[i].index];
  order.swap(sorted);
  return in_order;
}

bool ListModel::mixed_sort_values(int column) const
{
  for (const list_group_t& g : m_groups) {
    auto mixed = [&](int c) {
      return c >= 0 && c < kMaxListColumns && g.sort_values[c] > 0 && g.sort_values[c] < g.count;
    };
    if (mixed(column) || std::any_of(m_secondary.begin(), m_secondary.end(), mixed)) return true;
  }
  return false;
}

// The rows that did not change are still in the order a stable sort gave
// them. A stable sort of the whole order would leave them so and put each
// changed row after the rows it ties with that stood before it and before
// those that stood after it: every row in order of (comparison, index).
// The changed rows are taken out, sorted so, and each is put back where
// that order places it among the others. Only the span between the first
// and the last place a changed row left or reached is written again: a
// change or two in a long list moves a few rows, not the whole order.
//
// With `check`, the result is kept only when no row compares below the
// row before it. Only the pairs of neighbours the move made are compared
// when the order was known to be so before; else the whole result is.
bool ListModel::place_stale_rows(int column, bool check)
{
  auto& order = m_orders[column];
  const size_t n = order.size();
  std::vector<list_row_t*> moved;
  moved.swap(m_stale[column]);
  const auto bit = std::uint16_t(1u << column);
  for (list_row_t* r : moved) r->stale &= std::uint16_t(~bit);
  auto before = [this, column](const list_row_t* p, const list_row_t* q) {
    const int c = compare_rows(*p, *q, column);
    return c < 0 || (c == 0 && p->positions[column] < q->positions[column]);
  };
  auto less = [this, column](const list_row_t* p, const list_row_t* q) { return compare_rows(*p, *q, column) < 0; };
  std::sort(moved.begin(), moved.end(),
            [column](const list_row_t* p, const list_row_t* q) { return p->positions[column] < q->positions[column]; });
  const size_t k = moved.size();
  // The others ("kept", in their order) are not copied out: the kept row j
  // stands at j plus the number of changed rows before it, which is the
  // number of changed rows i whose place less i is j or less.
  std::vector<size_t> gaps(k);  // those numbers, ascending; each also the kept row after the changed one
  for (size_t i = 0; i < k; ++i) gaps[i] = size_t(moved[i]->positions[column]) - i;
  const size_t kept_count = n - k;
  auto kept_at = [&](size_t j) {
    return order[j + size_t(std::upper_bound(gaps.begin(), gaps.end(), j) - gaps.begin())];
  };
  size_t lo = size_t(moved.front()->positions[column]), hi = size_t(moved.back()->positions[column]) + 1;
  std::sort(moved.begin(), moved.end(), before);
  // Where each changed row goes: after the last of the others that go
  // before it.
  std::vector<size_t> at_placed;  // ascending
  at_placed.reserve(k);
  size_t from = 0;
  for (size_t i = 0; i < k; ++i) {
    size_t first = from, count = kept_count - from;
    while (count > 0) {  // lower_bound over the kept rows
      const size_t step = count / 2;
      if (before(kept_at(first + step), moved[i])) {
        first += step + 1;
        count -= step + 1;
      } else {
        count = step;
      }
    }
    from = first;
    at_placed.push_back(first + i);
  }
  lo = std::min(lo, at_placed.front());
  hi = std::max(hi, at_placed.back() + 1);
  // The span as it becomes; outside it the order stays as it is. Before
  // `lo` there are only kept rows, so the span starts with kept row `lo`.
  std::vector<list_row_t*>& span = m_scratch[1];
  span.resize(hi - lo);
  {
    // The changed rows' old places, ascending (none before lo).
    size_t src = lo, next_gone = 0;
    auto gone_at = [&](size_t i) { return gaps[i] + i; };
    for (size_t out = lo, m = 0; out < hi; ++out) {
      if (m < k && at_placed[m] == out) {
        span[out - lo] = moved[m++];
        continue;
      }
      while (next_gone < k && gone_at(next_gone) == src) {
        ++src;
        ++next_gone;
      }
      span[out - lo] = order[src++];
    }
  }
  if (check) {
    auto placed = [&](size_t p) { return p >= lo && p < hi ? span[p - lo] : order[p]; };
    bool in_order = true;
    if (m_unsure[column]) {
      for (size_t p = 1; in_order && p < n; ++p)
        if (less(placed(p), placed(p - 1))) in_order = false;
    } else {
      // The row at p compares below the one before it.
      auto falls = [&](size_t p) { return p > 0 && p < n && less(placed(p), placed(p - 1)); };
      for (size_t p : at_placed)
        if (falls(p) || falls(p + 1)) in_order = false;
      // A row that lost its neighbour before it: where it went among the
      // changed rows placed before it.
      size_t m = 0;
      for (size_t i = 0; i < k && in_order; ++i) {
        const size_t g = gaps[i];
        if ((i > 0 && gaps[i - 1] == g) || g == 0 || g >= kept_count) continue;
        size_t x = g + m;
        while (m < at_placed.size() && at_placed[m] <= x) x = g + ++m;
        if (falls(x)) in_order = false;
      }
    }
    if (!in_order) return false;  // the order as it was
    m_unsure[column] = false;
  }
  std::copy(span.begin(), span.end(), order.begin() + ptrdiff_t(lo));
  // Rows outside the span keep their index. The rows lie all over the heap:
  // the next ones are asked for while one is written.
  for (size_t i = lo; i < hi; ++i) {
    if (i + 2 * kPrefetchAhead < hi) __builtin_prefetch(order[i + 2 * kPrefetchAhead], 1);
    order[i]->positions[column] = int(i);
  }
  return true;
}

void ListModel::sort_items()
{
  // Only the order shown: every change to a row of a long list would move
  // it in each column's order, a write to every row between its old and
  // new place, and the orders not shown are sorted when one is shown
  // (sort_notification), once for all the changes made meanwhile.
  sort_column(current_column());
  refresh();
}

void ListModel::set_auto_update(bool on, bool apply)
{
  m_auto_update = on;
  if (on && apply) sort_items();
}

void ListModel::sort_notification(int old_column, int new_column, bool /*ascending*/)
{
  MV_DEBUG_ASSERT(new_column >= 0);
  if (new_column < 0) return;
  // The selection is still an index of the old column's order.
  const int was = m_selection;
  const auto& old_order = m_orders[old_column < 0 ? 0 : old_column];
  const list_row_t* selected = was >= 0 && size_t(was) < old_order.size() ? old_order[size_t(was)] : nullptr;
  // The order now shown takes in what changed while it was not.
  m_selection = -1;
  if (m_auto_update) sort_column(new_column);
  if (selected) {
    const int index = selected->positions[new_column];
    m_selection = index;
    if (index != was) send(list_event::selected, index);
    ensure_visible(index);
  }
  refresh();
}

unsigned ListModel::get_desc_idx(unsigned position) const
{
  MV_DEBUG_ASSERT(position < unsigned(get_item_count()));
  unsigned sum = 0, a = position;
  for (const list_group_t& g : m_groups) {
    const unsigned n = unsigned(std::max(0, g.count));
    if (a < n) return sum + n - 1 - a;
    sum += n;
    a -= n;
  }
  return position;  // past the end: an invariant is broken; leave it be
}

int ListModel::display_position(int index) const
{
  if (ascending() || index < 0 || index >= get_item_count()) return index;
  return int(get_desc_idx(unsigned(index)));
}

// --- display and scrolling ---------------------------------------------------------------

void ListModel::refresh()
{
  m_view->refresh_all();
  update_scroll_range(true);
}

void ListModel::update_scroll_range(bool redraw)
{
  const int count = get_item_count(), v = visible_rows();
  if (count < v) {
    m_first = 0;
    if (m_view->has_scroll_bar()) {
      m_view->bar_set_position(0, redraw, false);
      if (m_view->bar_enabled()) m_view->bar_enable(false);
    }
    return;
  }
  if (m_view->has_scroll_bar()) {
    // A position beyond the new range comes back through on_scroll.
    m_view->bar_set_range(count - v + 1, redraw);
    if (!m_view->bar_enabled()) m_view->bar_enable(true);
  } else if (m_first > count - v) {
    m_first = count - v;  // rows went away below: no empty slots under the last row
  }
}

bool ListModel::scroll_to(int first, bool refresh)
{
  const int count = get_item_count(), v = visible_rows();
  if (count < v) return first <= 0;
  if (first < 0 || first > count - v) return false;
  if (first != m_first) {
    m_first = first;
    if (m_view->has_scroll_bar()) m_view->bar_set_position(first, refresh, false);
  }
  if (refresh) this->refresh();
  return true;
}

bool ListModel::ensure_visible(int index)
{
  if (index < 0 || index >= get_item_count()) return false;
  const int d = display_position(index), v = visible_rows();
  if (d >= m_first + v)
    scroll_to(d - v + 1, true);
  else if (d < m_first)
    scroll_to(d, true);
  return true;
}

bool ListModel::get_item_rect(int index, wxRect& rect) const
{
  if (index < 0 || index >= get_item_count()) return false;
  const int d = display_position(index);
  if (d < m_first || d > m_first + visible_rows()) return false;
  rect = wxRect(0, kRowHeight * (d - m_first), m_width, kRowHeight);
  return true;
}

bool ListModel::is_item_visible(int index) const
{
  if (index < 0 || index >= get_item_count()) return false;
  const int d = display_position(index);
  return d >= m_first && d <= m_first + visible_rows() + 1;
}

int ListModel::row_under(int y) const
{
  if (y < 0) return -1;
  const long long d = (long long)m_first + y / kRowHeight;
  if (d >= get_item_count()) return -1;
  return index_at_display(int(d));
}

// --- selection and input ---------------------------------------------------------------

bool ListModel::select_item(int index)
{
  if (index >= get_item_count()) return false;
  if (index < 0) index = -1;
  if (index == m_selection && index != -1) return true;
  if (list_row_t* old = selected_row(); old && (old->flags & LIST_ROW_SELECTED)) {
    const int old_index = m_selection;
    old->flags &= ~LIST_ROW_SELECTED;
    wxRect r;
    if (get_item_rect(old_index, r)) m_view->refresh_rect(r);
    // Receivers see the selection already gone.
    m_selection = -1;
    send(list_event::deselected, old_index);
    // The handler may have changed the rows.
    if (index >= get_item_count()) return false;
  }
  if (index < 0) {
    m_selection = -1;
    return true;
  }
  if (list_row_t* stale = selected_row()) stale->flags &= ~LIST_ROW_SELECTED;  // selected meanwhile by a handler
  m_selection = index;
  row_at(index)->flags |= LIST_ROW_SELECTED;
  wxRect r;
  if (get_item_rect(index, r)) m_view->refresh_rect(r);
  send(list_event::selected, index);
  // The handler may have deleted rows: show what is selected now.
  if (m_selection >= 0) ensure_visible(m_selection);
  return true;
}

void ListModel::left_down(int y)
{
  select_item(row_under(y));
  m_view->take_focus();
}

void ListModel::right_down(int y)
{
  left_down(y);
  send(list_event::right_click, m_selection);
}

void ListModel::left_dclick(int y)
{
  const int index = row_under(y);
  if (index < 0) {
    select_item(-1);
    return;
  }
  select_item(index);
  if (m_selection == index) send(list_event::activated, index);
}

void ListModel::wheel(int rotation, int delta, bool horizontal)
{
  // Side-swipes of a touch pad must not scroll the rows.
  if (horizontal || delta <= 0) return;
  m_wheel = std::clamp(m_wheel + rotation, (long long)INT_MIN, (long long)INT_MAX);
  if (m_wheel < delta && m_wheel > -delta) return;
  const long long lines = m_wheel / delta;
  m_wheel %= delta;
  // Away from the user (positive) scrolls up; a step past either end is refused whole.
  if (m_view->has_scroll_bar()) {
    const long long target = (long long)m_view->bar_position() - lines;
    if (target >= 0 && target <= INT_MAX) m_view->bar_set_position(int(target), true, true);
  } else {
    const long long target = (long long)m_first - lines;
    if (target >= 0 && target <= INT_MAX) scroll_to(int(target), true);
  }
}

bool ListModel::key(int code, bool shift)
{
  switch (code) {
  case WXK_DOWN:
  case WXK_UP:
  case WXK_HOME:
  case WXK_END:
  case WXK_PAGEUP:
  case WXK_PAGEDOWN: {
    const list_row_t* selected = selected_row();
    if (!selected || !(selected->flags & LIST_ROW_SELECTED)) return true;  // swallowed
    const int n = get_item_count(), v = visible_rows();
    int d = display_position(m_selection);
    switch (code) {
    case WXK_DOWN:
      if (d < n - 1) ++d;
      break;
    case WXK_UP:
      if (d > 0) --d;
      break;
    case WXK_HOME:
      d = 0;
      break;
    case WXK_END:
      d = n - 1;
      break;
    case WXK_PAGEUP:
      d = d < v ? 0 : d - v;
      break;
    default:
      d = d + v < n ? d + v : n - 1;
      break;
    }
    select_item(index_at_display(d));
    return true;
  }
  case WXK_SPACE:
    if (m_selection >= 0) send(list_event::activated, m_selection);
    return true;
  case WXK_TAB:
    m_view->navigate(!shift);
    return true;
  default:
    return false;
  }
}

// --- consistency ------------------------------------------------------------------------

bool ListModel::check_consistency(std::string* why) const
{
  auto fail = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  const int columns = get_column_count();
  const size_t count = m_orders[0].size();
  std::vector<const list_row_t*> rows(m_orders[0].begin(), m_orders[0].end());
  std::sort(rows.begin(), rows.end());
  if (std::adjacent_find(rows.begin(), rows.end()) != rows.end()) return fail("a row twice in order 0");
  for (int c = 0; c < kMaxListColumns; ++c) {
    const auto& order = m_orders[c];
    if (c >= columns) {
      if (!order.empty()) return fail("order of a missing column " + std::to_string(c) + " not empty");
      continue;
    }
    if (order.size() != count) return fail("order " + std::to_string(c) + " has another row count");
    std::vector<const list_row_t*> these(order.begin(), order.end());
    std::sort(these.begin(), these.end());
    if (these != rows) return fail("order " + std::to_string(c) + " holds other rows");
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i]->positions[c] != int(i)) return fail("position mismatch in column " + std::to_string(c));
      if (order[i]->cells.size() != size_t(columns)) return fail("a row without a cell per column");
    }
  }
  size_t with_id = 0;
  for (const list_row_t* r : rows) {
    if (r->id == 0) continue;
    ++with_id;
    int seen = 0;
    for (const list_row_t* h = m_id_buckets.empty() ? nullptr : m_id_buckets[id_bucket(r->id)]; h; h = h->next_with_hash)
      seen += h == r;
    if (seen != 1) return fail("a row not once under its id");
  }
  size_t indexed = 0;
  for (const list_row_t* head : m_id_buckets)
    for (const list_row_t* h = head; h; h = h->next_with_hash) ++indexed;
  if (indexed != with_id || m_id_count != with_id) return fail("an id names a row that is gone");
  long long sum = 0;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (i > 0 && m_groups[i - 1].key >= m_groups[i].key) return fail("groups out of key order");
    if (m_groups[i].count < 0) return fail("negative group count");
    sum += m_groups[i].count;
    long long in_group = 0;
    for (const list_row_t* r : rows) in_group += r->group == m_groups[i].key;
    if (in_group != m_groups[i].count) return fail("group count differs from its rows");
  }
  if (sum != (long long)count) return fail("group counts do not add up to the row count");
  for (int c = 0; c < kMaxListColumns; ++c) {
    std::vector<const list_row_t*> listed(m_stale[c].begin(), m_stale[c].end());
    std::sort(listed.begin(), listed.end());
    if (std::adjacent_find(listed.begin(), listed.end()) != listed.end()) return fail("a row twice on a stale list");
    std::vector<const list_row_t*> marked;
    for (const list_row_t* r : rows)
      if (r->stale & (1u << c)) marked.push_back(r);
    if (listed != marked) return fail("stale list " + std::to_string(c) + " differs from the rows marked stale");
    if (c < columns && !m_unsure[c] && !m_full[c]) {
      // Said to be in order: neighbours that are both in place compare so.
      const auto& order = m_orders[c];
      const unsigned bit = 1u << c;
      for (size_t i = 1; i < order.size(); ++i)
        if (!((order[i - 1]->stale | order[i]->stale) & bit) && compare_rows(*order[i], *order[i - 1], c) < 0)
          return fail("order " + std::to_string(c) + " said to be in order is not");
    }
    for (const list_group_t& g : m_groups) {
      int values = 0;
      for (const list_row_t* r : rows)
        values += r->group == g.key && size_t(c) < r->cells.size() && r->cells[size_t(c)].sort != 0;
      if (values != g.sort_values[c]) return fail("sort value count of column " + std::to_string(c) + " is off");
    }
  }
  int flagged = 0;
  for (const list_row_t* r : rows) flagged += (r->flags & LIST_ROW_SELECTED) != 0;
  if (flagged > 1) return fail("more than one row selected");
  if (m_selection < -1 || m_selection >= int(count)) return fail("selection out of range");
  if (m_selection >= 0 && !(row_at(m_selection)->flags & LIST_ROW_SELECTED))
    return fail("the selection is not the selected row");
  if (m_selection < 0 && flagged) return fail("a selected row without a selection");
  return true;
}
