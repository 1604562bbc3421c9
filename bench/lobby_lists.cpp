// The lobby's cash list from 1,000 to 50,000 tables, through the code the
// lobby runs (fill_table_list): the tables arriving as record 1023 deltas,
// the rows written into an empty list and sorted by the column shown, rows
// leaving when a filter narrows the list and arriving when it widens again,
// one table changing in a full list, the first changes after a full fill,
// new tables announced into a full list, and a switch of the sort column. At 5,000 tables each step should stay
// under 50 ms; beyond, each should grow as n log n or better. The first fill
// of a program, whose memory is all fresh, is measured apart in a process of
// its own (first_fill_and_sort).
#include "bench_support.h"
#include "controls/list_model.h"
#include "lobby/list_fill.h"
#include "lobby/lobby_table.h"
#include "lobby/table_rows.h"
#include "net/msg_ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kPerRecord = 500;
const wxColour kReal(0, 0, 0), kPlay(0, 0, 128);

void put32(std::string& b, uint32_t v)
{
  for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}
void put64(std::string& b, uint64_t v)
{
  for (int i = 0; i < 8; ++i) b.push_back(char(v >> (8 * i)));
}

constexpr uint32_t kAllFields =
    0x1 | 0x2 | 0x4 | 0x10 | 0x20 | 0x20000 | 0x40000 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | kFieldName;

// One entry of list 1 with every field; `seated` players at the table.
void put_entry(std::string& p, std::mt19937& rng, uint64_t id, uint32_t seated)
{
  put64(p, id);
  put32(p, kAllFields);
  const auto r = [&](uint32_t n) { return uint32_t(rng() % n); };
  const uint32_t sb = 1 + r(50);
  // flags, list, limit, bets, blinds, seats, seated, waiting, average pot, flop %, hands per hour
  const uint32_t values[] = {r(2), 1, 1 + r(3), sb * 2, sb * 4, sb, sb * 2, 2 + r(9), seated, r(6), r(500000),
                             r(100), r(120)};
  for (uint32_t v : values) put32(p, v);
  p += "Table " + std::to_string(rng() % 100000);
  p.push_back('\0');
}

uint64_t table_id(int i) { return uint64_t(i + 1) << 10; }

// The records that announce `tables` tables of list 1 with all their fields.
std::vector<std::pair<tableEventOut, std::string>> announce_records(int tables)
{
  std::mt19937 rng(11);
  std::vector<std::pair<tableEventOut, std::string>> out;
  for (int first = 0; first < tables; first += kPerRecord) {
    const int n = std::min(kPerRecord, tables - first);
    tableEventOut h;
    h.w[0] = MSG_TABLE_LIST;
    h.w[1] = 1;
    h.w[2] = n;
    std::string p;
    put32(p, 0);
    for (int i = first; i < first + n; ++i) put_entry(p, rng, table_id(i), rng() % 11);
    out.emplace_back(h, std::move(p));
  }
  return out;
}

// A delta of one table: its players changed (all fields sent again).
std::pair<tableEventOut, std::string> change_record(int table, uint32_t seated)
{
  std::mt19937 rng{uint32_t(table)};
  tableEventOut h;
  h.w[0] = MSG_TABLE_LIST;
  h.w[1] = 1;
  h.w[2] = 1;
  std::string p;
  put32(p, 0);
  put_entry(p, rng, table_id(table), seated);
  return {h, std::move(p)};
}

void make_columns(ListModel& list)
{
  // The lobby's cash list: eight columns, sorted by players descending,
  // ties by players, then stakes.
  list.set_client_size(560, 300);
  for (int c = 0; c < 8; ++c) list.add_column(wxString::Format("Column %d", c), 1);
  list.set_sort(3, false);
  list.add_sort_column(3);
  list.add_sort_column(1);
}

void load(table_map_t& map, const std::vector<std::pair<tableEventOut, std::string>>& records)
{
  for (const auto& [h, p] : records) apply_table_list(map, parse_table_list(h, p.data(), p.size(), {}));
}

// Every table out of the list, as before the first rebuild.
void forget_rows(table_map_t& map)
{
  map.for_each([](lobby_table_t& r, auto*, void*) {
    r.in_list = false;
    r.row = kRowNone;
    return true;
  });
}

bool fill(ListModel& list, table_map_t& map, const filter_sel_t& sel, std::vector<uint64_t> touched = {})
{
  return fill_table_list(list, map, 1, std::move(touched), sel, 0, kReal, kPlay);
}

const filter_sel_t kAll{};
const filter_sel_t kSmallStakes{1, 0, 0, 0};  // small blind 5 or less

void sizes(benchmark::internal::Benchmark* b)
{
  for (int n : {1000, 5000, 20000, 50000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

// The tables arriving: 500-table deltas into the lobby's table map.
void apply_deltas(benchmark::State& state)
{
  const auto records = announce_records(int(state.range(0)));
  for (auto _ : state) {
    table_map_t map;
    init_table_map(map);
    load(map, records);
    benchmark::DoNotOptimize(map.find(1 << 10));
  }
}
BENCHMARK(apply_deltas)->Apply(sizes);

// The rows of every table written into an empty list; the list keeps an
// order per column and sorts the one shown (the others when shown).
void fill_and_sort(benchmark::State& state)
{
  table_map_t map;
  init_table_map(map);
  load(map, announce_records(int(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<ListModel>();
    make_columns(*list);
    forget_rows(map);
    state.ResumeTiming();
    fill(*list, map, kAll);
    benchmark::DoNotOptimize(list->get_item_count());
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(fill_and_sort)->Apply(sizes);

// The first fill in a fresh process: every row, cell and sort buffer takes
// memory the process never had, which the kernel must hand over page by
// page. The process is this program again, started with kChildFlag: it
// loads the tables, fills an empty list once and prints the fill's time in
// milliseconds and its peak resident memory in KiB.
constexpr const char* kChildFlag = "--first-fill-child=";

int first_fill_child(int tables)
{
  table_map_t map;
  init_table_map(map);
  load(map, announce_records(tables));
  ListModel list;
  make_columns(list);
  const auto start = std::chrono::steady_clock::now();
  fill(list, map, kAll);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The peak of this program's own memory (the kernel's ru_maxrss would
  // count the parent's, from before the program was started in it).
  long peak_kib = 0;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld", &peak_kib) == 1) break;
    std::fclose(status);
  }
  std::printf("%.6f %ld\n", ms, peak_kib);
  return list.get_item_count() > 0 ? 0 : 1;
}

// Runs the child for `tables`; false when it failed.
bool run_first_fill(int tables, double& ms, long& rss_kb)
{
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string flag = kChildFlag + std::to_string(tables);
  char self[] = "/proc/self/exe";
  char* args[] = {self, flag.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  return std::sscanf(text.c_str(), "%lf %ld", &ms, &rss_kb) == 2;
}

void first_fill_and_sort(benchmark::State& state)
{
  long rss_kb = 0;
  for (auto _ : state) {
    double ms = 0;
    if (!run_first_fill(int(state.range(0)), ms, rss_kb)) {
      state.SkipWithError("the child process failed");
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
  state.counters["peak_rss_kib"] = double(rss_kb);
}
BENCHMARK(first_fill_and_sort)->Apply(sizes)->UseManualTime();

// The map of every table and the list filled from it.
struct FilledList {
  explicit FilledList(int tables)
  {
    init_table_map(map);
    load(map, announce_records(tables));
    make_columns(list);
    fill(list, map, kAll);
  }
  table_map_t map;
  ListModel list;
};

// A filter narrows the full list: every table it hides leaves the list
// (about nine in ten). The full list is filled again untimed.
void rows_leaving(benchmark::State& state)
{
  FilledList filled(int(state.range(0)));
  int kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fill(filled.list, filled.map, kAll);
    state.ResumeTiming();
    fill(filled.list, filled.map, kSmallStakes);
    kept = filled.list.get_item_count();
  }
  state.counters["rows_kept"] = kept;
}
BENCHMARK(rows_leaving)->Apply(sizes);

// The filter widens again: every table the narrow filter hid comes back
// (about nine in ten rows arrive). The narrowing is untimed.
void rows_arriving(benchmark::State& state)
{
  FilledList filled(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    fill(filled.list, filled.map, kSmallStakes);
    state.ResumeTiming();
    fill(filled.list, filled.map, kAll);
  }
  state.counters["rows"] = filled.list.get_item_count();
}
BENCHMARK(rows_arriving)->Apply(sizes);

// One record of 50 new tables into a full list, through the lobby's path
// (parse, apply, fill the touched rows). The tables are deleted again by a
// record of deletions, untimed.
void new_tables_arriving(benchmark::State& state)
{
  const int tables = int(state.range(0));
  FilledList filled(tables);
  constexpr int kNew = 50;
  int next = tables;
  std::mt19937 rng(5);
  for (auto _ : state) {
    state.PauseTiming();
    tableEventOut h;
    h.w[0] = MSG_TABLE_LIST;
    h.w[1] = 1;
    h.w[2] = kNew;
    std::string p, gone;
    put32(p, 0);
    put32(gone, 0);
    for (int i = 0; i < kNew; ++i, ++next) {
      put_entry(p, rng, table_id(next), rng() % 11);
      put64(gone, table_id(next));
      put32(gone, 0);  // no fields: the table is gone
    }
    state.ResumeTiming();
    const table_list_t parsed = parse_table_list(h, p.data(), p.size(), {});
    fill(filled.list, filled.map, kAll, apply_table_list(filled.map, parsed));
    state.PauseTiming();
    const table_list_t deletions = parse_table_list(h, gone.data(), gone.size(), {});
    fill(filled.list, filled.map, kAll, apply_table_list(filled.map, deletions));
    state.ResumeTiming();
  }
  state.counters["rows"] = filled.list.get_item_count();
}
BENCHMARK(new_tables_arriving)->Apply(sizes);

// One table's players change in a full list: its delta applied to the map
// and the list brought up to date, as the lobby does for record 1023.
void one_table_changing(benchmark::State& state)
{
  const int tables = int(state.range(0));
  FilledList filled(tables);
  std::vector<std::pair<tableEventOut, std::string>> changes;
  for (int i = 0; i < 64; ++i) changes.push_back(change_record(int(uint32_t(i) * 7919u % uint32_t(tables)), 1 + i % 9));
  size_t next = 0;
  for (auto _ : state) {
    const auto& [h, p] = changes[next++ % changes.size()];
    const table_list_t parsed = parse_table_list(h, p.data(), p.size(), {});
    const std::vector<uint64_t> touched = apply_table_list(filled.map, parsed);
    fill(filled.list, filled.map, kAll, touched);
    benchmark::DoNotOptimize(filled.list.get_selection());
  }
}
BENCHMARK(one_table_changing)->Apply(sizes);

// The first changes after a full fill, one table each (as in
// one_table_changing, but each run starts from a list just filled): the
// time of all 48, and in the counters the slowest of them.
void first_changes_after_fill(benchmark::State& state)
{
  const int tables = int(state.range(0));
  constexpr int kChanges = 48;
  std::vector<std::pair<tableEventOut, std::string>> changes;
  for (int i = 0; i < kChanges; ++i)
    changes.push_back(change_record(int(uint32_t(i) * 7919u % uint32_t(tables)), 1 + i % 9));
  double slowest_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto filled = std::make_unique<FilledList>(tables);
    state.ResumeTiming();
    for (const auto& [h, p] : changes) {
      const auto start = std::chrono::steady_clock::now();
      const table_list_t parsed = parse_table_list(h, p.data(), p.size(), {});
      fill(filled->list, filled->map, kAll, apply_table_list(filled->map, parsed));
      slowest_ms = std::max(
          slowest_ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.PauseTiming();
    filled.reset();
    state.ResumeTiming();
  }
  state.counters["slowest_ms"] = slowest_ms;
}
BENCHMARK(first_changes_after_fill)->Apply(sizes);

// The first click on another column header after a full fill: the order
// of that column is sorted then (a list sorts the order shown at once and
// the others when they are shown).
void first_switch_after_fill(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    auto filled = std::make_unique<FilledList>(int(state.range(0)));
    state.ResumeTiming();
    filled->list.set_sort(1, true);
    benchmark::DoNotOptimize(filled->list.get_row(0, true));
    state.PauseTiming();
    filled.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(first_switch_after_fill)->Apply(sizes);

// A click on another column header: the kept order is shown.
void switch_sort_column(benchmark::State& state)
{
  FilledList filled(int(state.range(0)));
  ListModel& list = filled.list;
  list.select_item(list.get_item_count() / 2);
  int c = 0;
  for (auto _ : state) {
    list.set_sort(c, c % 2 == 0);
    benchmark::DoNotOptimize(list.get_row(0, true));
    c = (c + 1) % 8;
  }
}
BENCHMARK(switch_sort_column)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
    wxInitializer init;
    return first_fill_child(std::atoi(argv[1] + std::strlen(kChildFlag)));
  }
  return run_benchmarks_with_images(argc, argv);
}
