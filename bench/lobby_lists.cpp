// The lobby's cash list at its largest: 5,000 tables arriving as record
// 1023 deltas, the rows written into a list and sorted by each column, a
// switch of the sort column, and the list rebuilt under another filter.
// Each of these should stay under 50 ms on a desktop machine.
#include "bench_support.h"
#include "controls/list_model.h"
#include "lobby/lobby_table.h"
#include "lobby/table_rows.h"
#include "net/msg_ids.h"

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>

namespace {

constexpr int kTables = 5000;
constexpr int kPerRecord = 500;

void put32(std::string& b, uint32_t v)
{
  for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}
void put64(std::string& b, uint64_t v)
{
  for (int i = 0; i < 8; ++i) b.push_back(char(v >> (8 * i)));
}

// The records that announce every table of list 1 with all its fields.
std::vector<std::pair<tableEventOut, std::string>> announce_records()
{
  std::mt19937 rng(11);
  std::vector<std::pair<tableEventOut, std::string>> out;
  for (int first = 0; first < kTables; first += kPerRecord) {
    tableEventOut h;
    h.w[0] = MSG_TABLE_LIST;
    h.w[1] = 1;
    h.w[2] = kPerRecord;
    std::string p;
    put32(p, 0);
    for (int i = first; i < first + kPerRecord; ++i) {
      put64(p, uint64_t(i + 1) << 10);
      put32(p, 0x1 | 0x2 | 0x4 | 0x10 | 0x20 | 0x20000 | 0x40000 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 |
                   kFieldName);
      const auto r = [&](uint32_t n) { return uint32_t(rng() % n); };
      const uint32_t sb = 1 + r(50);
      // flags, list, limit, bets, blinds, seats, seated, waiting, average pot, flop %, hands per hour
      const uint32_t values[] = {r(2), 1, 1 + r(3), sb * 2, sb * 4, sb, sb * 2, 2 + r(9), r(11), r(6), r(500000),
                                 r(100), r(120)};
      for (uint32_t v : values) put32(p, v);
      p += "Table " + std::to_string(rng() % 100000);
      p.push_back('\0');
    }
    out.emplace_back(h, std::move(p));
  }
  return out;
}

// The lobby's rebuild of a list: rows written from the plan, removed rows
// taken out from the bottom up.
void fill(ListModel& list, table_map_t& map, const filter_sel_t& sel)
{
  list.set_auto_update(false, false);
  std::unordered_map<uint64_t, int> index_of;
  for (int i = 0; i < list.get_item_count(); ++i) index_of[list.get_item_id(i)] = i;
  fill_plan_t plan = plan_fill_tables(map, 1, {}, sel, 0);
  std::vector<int> doomed;
  for (lobby_table_t* r : plan.remove)
    if (auto it = index_of.find(r->id); it != index_of.end()) doomed.push_back(it->second);
  for (lobby_table_t* r : plan.write) {
    const row_cells_t cells = row_cells(*r);
    auto it = index_of.find(r->id);
    int row = it != index_of.end() ? it->second : -1;
    if (row < 0) {
      row = list.append_item(cells.cells[0].text, false);
      list.set_item_id(row, r->id);
      index_of[r->id] = row;
    }
    for (int c = 1; c < 8; ++c) {
      list.set_item_text(row, c, cells.cells[size_t(c)].text);
      list.set_item_sort(row, c, cells.cells[size_t(c)].sort);
    }
    list.set_item_group(row, cells.group);
  }
  std::sort(doomed.begin(), doomed.end(), std::greater<int>());
  for (int row : doomed) list.delete_item(row, false);
  list.set_auto_update(true, true);
}

void make_columns(ListModel& list)
{
  list.set_client_size(560, 300);
  for (int c = 0; c < 8; ++c) list.add_column(wxString::Format("Column %d", c), 1);
  list.add_sort_column(3);
  list.add_sort_column(1);
}

void load(table_map_t& map, const std::vector<std::pair<tableEventOut, std::string>>& records)
{
  for (const auto& [h, p] : records) apply_table_list(map, parse_table_list(h, p.data(), p.size(), {}));
}

// 5,000 tables from ten deltas into the lobby's table map.
void apply_deltas(benchmark::State& state)
{
  const auto records = announce_records();
  for (auto _ : state) {
    table_map_t map;
    init_table_map(map);
    load(map, records);
    benchmark::DoNotOptimize(map.find(1 << 10));
  }
}
BENCHMARK(apply_deltas)->Unit(benchmark::kMillisecond);

// The rows of 5,000 tables written into an empty list; the list keeps an
// order per column, so this includes sorting by every column.
void fill_and_sort_every_column(benchmark::State& state)
{
  table_map_t map;
  init_table_map(map);
  load(map, announce_records());
  for (auto _ : state) {
    ListModel list;
    make_columns(list);
    fill(list, map, {});
    benchmark::DoNotOptimize(list.get_item_count());
  }
}
BENCHMARK(fill_and_sort_every_column)->Unit(benchmark::kMillisecond);

// The map of every table and the list filled from it.
struct FilledList {
  FilledList()
  {
    init_table_map(map);
    load(map, announce_records());
    make_columns(list);
    fill(list, map, {});
  }
  table_map_t map;
  ListModel list;
};

// A click on another column header: the kept order is shown.
void switch_sort_column(benchmark::State& state)
{
  FilledList filled;
  ListModel& list = filled.list;
  int c = 0;
  for (auto _ : state) {
    list.set_sort(c, c % 2 == 0);
    benchmark::DoNotOptimize(list.get_row(0, true));
    c = (c + 1) % 8;
  }
}
BENCHMARK(switch_sort_column)->Unit(benchmark::kMicrosecond);

// Every other rebuild filters the list down, the next one fills it again.
void refilter(benchmark::State& state)
{
  FilledList filled;
  ListModel& list = filled.list;
  table_map_t& map = filled.map;
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    fill(list, map, narrow ? filter_sel_t{1, 0, 0, 0} : filter_sel_t{});
    benchmark::DoNotOptimize(list.get_item_count());
  }
}
BENCHMARK(refilter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_images(argc, argv); }
