// Mark-up costs: parsing a list cell or chat line, wrapping a chat line,
// turning codes into pictures, and skin start-up.
#include "bench_support.h"
#include "ui/markup_layout.h"
#include "ui/skin_rep.h"
#include "common/skin_path.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

namespace {

// At a width of 300 a row holds 42 plain characters (294 pixels) or 37 bold ones (296), whatever
// fonts the machine has.
class fixed_measurer : public text_measurer {
public:
  wxSize text_extent(const wxString& text, bool bold) override
  {
    return wxSize(int(text.length()) * (bold ? 8 : 7), 13);
  }
};

const wxString line100 =
    "[tl200,c50][bPlayer:] [c#A00000raised] to [w0025 12] and [l|name=Table 7|href=trny:7|color=#FFFFFF|bold=1] :) ok";

void parse_line(benchmark::State& state)
{
  for (auto _ : state) benchmark::DoNotOptimize(sf_parse(line100, [](int) { return wxImage(); }));
}
BENCHMARK(parse_line);

// Each 28-character piece has three opening brackets without a backslash but only two closing
// ones, so unclosed codes pile up over some 35,000 repeats.
void parse_hostile_megabyte(benchmark::State& state)
{
  wxString big;
  while (big.length() < 1000000) big += "[bx]\\[[l|name=a|href=b]y[c#1";
  for (auto _ : state) benchmark::DoNotOptimize(sf_parse(big, [](int) { return wxImage(); }));
}
BENCHMARK(parse_hostile_megabyte)->Unit(benchmark::kMillisecond);

void wrap_chat_line(benchmark::State& state)
{
  fixed_measurer m;
  wxString text;
  while (text.length() < 500) text += "some words of chat ";
  for (auto _ : state) {
    // The loop uses the line up: each call lays out one row and returns the rest, null at the end.
    // It must be parsed again every time, so parsing is timed too. The 513 characters of chat need
    // at least 13 rows.
    auto line = sf_parse("[bPlayer:] " + text, [](int) { return wxImage(); });
    while (line) line = sf_layout(*line, 300, m, sf_wrap_words_chars);
  }
}
BENCHMARK(wrap_chat_line);

void insert_images_100_lines(benchmark::State& state)
{
  wxArrayString codes;
  for (const char* c : {":)", ":(", ";)", ":D", ":P", ":O"}) codes.Add(c);
  auto none = [](int) { return wxImage(); };
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // Pictures are inserted into the line in place, so each round needs a newly parsed one.
      auto line = sf_parse("hello :) how are you ;) fine :D", none);
      sf_insert_images(*line, codes, codes, 200, none);
      benchmark::DoNotOptimize(line);
    }
  }
}
BENCHMARK(insert_images_100_lines);

// Long lines: wrapping and picture codes stay linear (or n log n) in the
// line's length.
void wrap_long_line(benchmark::State& state)
{
  fixed_measurer m;
  wxString text;
  while (text.length() < static_cast<size_t>(state.range(0))) text += "some words of chat ";
  // Parsed once outside the loop, so unlike wrap_chat_line only the wrapping is timed.
  const auto line = sf_parse("[bPlayer:] " + text, [](int) { return wxImage(); });
  for (auto _ : state) benchmark::DoNotOptimize(sf_wrap_lines(*line, 300, m, sf_wrap_words_chars));
  state.SetComplexityN(state.range(0));
}
// Complexity() without an argument lets the library pick the curve that fits best.
BENCHMARK(wrap_long_line)->Arg(100000)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void wrap_long_word(benchmark::State& state)
{
  fixed_measurer m;
  // There is no space to break at, so rows can only end inside the word: 100,000 characters at 42
  // a row make 2,381 rows.
  const auto line = sf_parse(wxString('x', static_cast<size_t>(state.range(0))), [](int) { return wxImage(); });
  for (auto _ : state) benchmark::DoNotOptimize(sf_wrap_lines(*line, 300, m, sf_wrap_words_chars));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(wrap_long_word)->Arg(100000)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void insert_images_long_line(benchmark::State& state)
{
  wxArrayString codes;
  for (const char* c : {":)", ":(", ";)", ":D", ":P", ":O"}) codes.Add(c);
  auto none = [](int) { return wxImage(); };
  // Each 9-character piece holds three codes, two of them touching, and its x touches the next
  // piece's first code.
  wxString text;
  while (text.length() < static_cast<size_t>(state.range(0))) text += ":) ;):D x";
  const auto parsed = sf_parse(text, none);
  for (auto _ : state) {
    // sf_insert_images changes its line, so each round works on a copy and the parsed original
    // stays free of pictures. The copying is part of the time.
    auto line = sf_clone(*parsed);
    sf_insert_images(*line, codes, codes, 200, none);
    benchmark::DoNotOptimize(line);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(insert_images_long_line)->Arg(100000)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
  return run_benchmarks_with_images(argc, argv);
}
