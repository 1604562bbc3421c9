// Bad-words filter: a chat line of ordinary length, and long lines full of
// matches (the filter must stay linear in the line's length).
#include "app/badwords.h"

#include <benchmark/benchmark.h>

namespace {

BadWords& list()
{
  static BadWords words = [] {
    BadWords w;
    w.add_lines("cat\n!dog\nbastard\n!arsch\nidiot\n-fool\n");
    return w;
  }();
  return words;
}

void filter_chat_line(benchmark::State& state)
{
  const wxString line = "well played, you lucky idiot, next time I get you";
  wxString out;
  for (auto _ : state) benchmark::DoNotOptimize(list().filter(line, out));
}
BENCHMARK(filter_chat_line);

// The masking itself, without the chat line's bound: many short matches.
void mask_long_line(benchmark::State& state)
{
  wxString line;
  while (line.length() < static_cast<size_t>(state.range(0))) line += "c.a.t hotdogs ";
  wxString out;
  for (auto _ : state) benchmark::DoNotOptimize(list().mask(line, out));
}
BENCHMARK(mask_long_line)->Arg(1000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
