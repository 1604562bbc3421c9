// Chat box costs without a window: a line arriving in a full box (append,
// the oldest line dropped, the view following the bottom), re-wrapping the
// whole history after a resize, and a drag selecting the whole history.
#include "bench_support.h"
#include "controls/chat_list_model.h"
#include "ui/markup.h"

#include <benchmark/benchmark.h>

namespace {

class fixed_measurer : public text_measurer {
public:
  wxSize text_extent(const wxString& text, bool bold) override
  {
    return wxSize(int(text.length()) * (bold ? 8 : 7), 13);
  }
};

const wxString chat_line = escape_markup("anna: that river card [again] :) who plays 7-2 offsuit from early position?");

struct Box {
  fixed_measurer m;
  ChatListModel model{m};
  explicit Box(int lines)
  {
    chat_inline_t codes;
    codes.smileys.Add(":)");
    codes.images = [](int) { return wxImage(); };
    model.set_inline(codes);
    model.set_max_lines(size_t(lines));
    model.set_view_size(300, 200);
    for (int i = 0; i < lines; ++i) model.append_line(chat_line);
  }
};

void append_to_full_box(benchmark::State& state)
{
  Box box(int(state.range(0)));
  for (auto _ : state) {
    const bool bottom = box.model.is_at_bottom(box.model.first_row());
    box.model.append_line(chat_line);
    if (bottom) box.model.scroll_to(box.model.scroll_range() - 1);
  }
}
BENCHMARK(append_to_full_box)->Arg(100)->Arg(1000);

void rewrap_history(benchmark::State& state)
{
  Box box(int(state.range(0)));
  int width = 300;
  for (auto _ : state) box.model.set_view_size(width ^= 40, 200);
}
BENCHMARK(rewrap_history)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void select_whole_history(benchmark::State& state)
{
  Box box(int(state.range(0)));
  for (auto _ : state) {
    box.model.begin_selection(wxPoint(0, 2));
    box.model.scroll_to(box.model.scroll_range() - 1);
    box.model.drag_to(wxPoint(250, 190));
    box.model.scroll_to(0);
    box.model.end_selection();
  }
}
BENCHMARK(select_whole_history)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_images(argc, argv); }
