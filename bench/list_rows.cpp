// List control costs: a lobby-sized bulk fill (rows appended with auto
// update off, then every column sorted once), switching the sort column,
// and cell updates with auto update on. The fill should grow as n log n.
#include "bench_support.h"
#include "controls/list_model.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Each character is 7 pixels wide, or 8 in bold, and every text 13 high: "Table" measures 35 by
// 13. Timings therefore leave out real font measuring.
class fixed_measurer : public text_measurer {
public:
  wxSize text_extent(const wxString& text, bool bold) override
  {
    return wxSize(int(text.length()) * (bold ? 8 : 7), 13);
  }
};

void make_columns(ListModel& list)
{
  list.set_client_size(600, 300);
  for (const char* title : {"Table", "Stakes", "Players", "Game", "Average pot", "Hands/h"}) list.add_column(title, 1);
  list.add_sort_column(0);
}

void fill(ListModel& list, int rows)
{
  // The fixed seed gives every fill the same sequence of numbers, so runs can be compared.
  std::mt19937 rng(7);
  list.set_auto_update(false, false);
  for (int i = 0; i < rows; ++i) {
    const int r = list.append_item(wxString::Format("Table %d", int(rng() % 100000)), false);
    list.set_item_text(r, 1, wxString::Format(L"\u20AC%d/%d", int(rng() % 50), int(rng() % 100)));
    list.set_item_text(r, 2, wxString::Format("%d/10", int(rng() % 11)));
    list.set_item_text(r, 3, rng() % 2 ? "Hold'em NL" : "[bOmaha] PL");
    list.set_item_text(r, 4, wxString::Format(L"\u20AC%d.%02d", int(rng() % 5000), int(rng() % 100)));
    list.set_item_text(r, 5, wxString::Format("%d", int(rng() % 120)));
  }
  list.set_auto_update(true, true);
}

void bulk_fill(benchmark::State& state)
{
  fixed_measurer m;
  for (auto _ : state) {
    // The list is built inside the loop, so its construction, columns and destruction are timed
    // with the fill. The measurer is declared outside because the list holds a pointer to it.
    ListModel list;
    list.set_measurer(&m);
    make_columns(list);
    fill(list, int(state.range(0)));
    benchmark::DoNotOptimize(list.get_item_count());
  }
  state.SetComplexityN(state.range(0));
}
// With the library's default step of 8 the sizes are 256, 512, 4096 and 16384.
BENCHMARK(bulk_fill)->Range(256, 16384)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

void switch_sort(benchmark::State& state)
{
  ListModel list;
  make_columns(list);
  fill(list, 5000);
  list.select_item(100);
  int c = 0;
  for (auto _ : state) {
    // Even columns get true and odd ones false. With six columns, each column has the same
    // direction on every round.
    list.set_sort(c, c % 2 == 0);
    c = (c + 1) % 6;
  }
}
BENCHMARK(switch_sort);

void update_cell_auto(benchmark::State& state)
{
  ListModel list;
  make_columns(list);
  fill(list, 2000);
  int i = 0;
  for (auto _ : state) {
    // 2000 % 11 is 9, so the next pass writes a different text to each row: row 0 gets "0/10",
    // then "9/10".
    list.set_item_text(i % 2000, 2, wxString::Format("%d/10", i % 11));
    ++i;
  }
}
BENCHMARK(update_cell_auto)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_images(argc, argv); }
