// Wrapping, selecting and inline pictures of mark-up lines.
//
// Wrapping and selecting search for the longest piece that fits by halving
// rather than trying every length in turn: text width grows with the number
// of characters, so both searches find the piece a one-by-one scan would,
// with a logarithmic number of measurements.
#include "ui/markup_layout.h"

#include "ui/skin_inline.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A copy of a run's attributes with no text (a long text is not copied
// only to be cut).
sf_style_t style_without_text(const sf_style_t& run)
{
  sf_style_t copy;
  copy.bold = run.bold;
  copy.has_color = run.has_color;
  copy.underlined = run.underlined;
  copy.tab = run.tab;
  copy.is_img = run.is_img;
  copy.color = run.color;
  copy.target = run.target;
  copy.bitmap = run.bitmap;
  copy.img_idx = run.img_idx;
  copy.width = run.width;
  copy.text_width = run.text_width;
  return copy;
}

// Runs whose width does not change with their text.
bool cannot_shrink(const sf_item_t& item, const sf_style_t& run)
{
  return run.tab || (run.is_img && item.show_images) || run.width > 0;
}

// Width of run `index` at x with its text replaced by `text` for the time of
// the measurement.
int width_with_text(sf_item_t& item, size_t index, text_measurer& m, int x, wxString text)
{
  std::swap(item.subitems[index].str, text);
  int w = sf_measure(item, index, m, x).x;
  std::swap(item.subitems[index].str, text);
  return w;
}

// Index of the first element of [0, count) for which `pred` holds, given that
// it fails on a prefix and holds on the rest; `count` when it never holds.
template <typename Pred>
size_t first_true(size_t count, Pred pred)
{
  size_t lo = 0, hi = count;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

struct cut_t {
  size_t keep;  // characters of S that stay (before any "...")
  size_t rest;  // index of S where the cut-off part starts
};

// The longest candidate of run `index` that fits at x, as sf_layout tries
// them from the right.
bool find_candidate(sf_item_t& item, size_t index, long long x, int width, text_measurer& m, bool word_mode,
                    bool ellipsis, bool allow_empty, cut_t& cut)
{
  const sf_style_t& run = item.subitems[index];
  if (cannot_shrink(item, run)) return false;
  const wxString s = run.str;
  const size_t n = s.length();
  if (n == 0) return false;
  const size_t last = std::min(n - 1, sf_max_layout_chars);

  // Candidates in the order they are tried: longest first.
  std::vector<cut_t> candidates;
  if (word_mode) {
    for (size_t t = last + 1; t-- > 0;)
      if (s[t] == ' ') candidates.push_back({t + 1, t + 1});
  } else {
    for (size_t t = last + 1; t-- > 0;) {
      if (t == 0 && !allow_empty) break;
      candidates.push_back({t, t});
    }
  }
  auto fits = [&](size_t i) {
    wxString text = s.substr(0, candidates[i].keep);
    if (ellipsis) text += "...";
    return x + width_with_text(item, index, m, int(x), text) <= width;
  };
  size_t found = first_true(candidates.size(), fits);
  if (found == candidates.size()) return false;
  cut = candidates[found];
  return true;
}

}  // namespace

std::unique_ptr<sf_item_t> sf_layout(sf_item_t& item, int width, text_measurer& m, int mode)
{
  const bool ellipsis = mode == sf_cut_ellipsis;
  bool word_mode = !ellipsis;
  const size_t count = item.subitems.size();
  while (true) {
    long long x = 0;
    size_t cut_run = count;
    for (size_t i = 0; i < count; ++i) {
      int w = sf_measure(item, i, m, int(x)).x;
      if (x + w > width) {
        cut_run = i;
        break;
      }
      x += w;
    }
    if (cut_run == count) return nullptr;

    cut_t cut{};
    while (true) {
      // Keeping no character of the first run would hand the whole line on
      // and a caller wrapping the rest again would never finish.
      const bool allow_empty = ellipsis || cut_run > 0;
      if (find_candidate(item, cut_run, x, width, m, word_mode, ellipsis, allow_empty, cut)) break;
      if (cut_run == 0) {
        cut_run = count;
        break;
      }
      --cut_run;
      // The previous run's width as measured where the later run started.
      x -= sf_measure(item, cut_run, m, int(x)).x;
    }
    if (cut_run == count) {
      if (mode == sf_wrap_words_chars && word_mode) {
        word_mode = false;
        continue;
      }
      return nullptr;
    }

    auto rest = std::make_unique<sf_item_t>();
    rest->span = item.span;
    rest->align = item.align;
    rest->show_images = item.show_images;
    rest->tabs = item.tabs;
    sf_style_t& r = item.subitems[cut_run];
    sf_style_t first = r;
    first.str = r.str.substr(cut.rest);
    rest->subitems.push_back(std::move(first));
    for (size_t i = cut_run + 1; i < count; ++i) rest->subitems.push_back(std::move(item.subitems[i]));
    item.subitems.resize(cut_run + 1);
    r.str = r.str.substr(0, cut.keep);
    if (ellipsis) r.str += "...";
    return rest;
  }
}

namespace {

// A piece of a line: the runs from run `first` on, the first of them from
// character `offset` on, with about `budget` characters of text. A run that
// does not fit the budget is cut (the text wrapping may look at, since a
// longer text is never narrower), except right after a tab (whose width
// depends on the run after it when the stop is centred or right-aligned);
// a tab is never the last run unless the line ends there. Sets `whole` when
// the piece holds everything from the start position to the line's end.
sf_item_t window_of(const sf_item_t& item, size_t first, size_t offset, size_t budget, bool& whole)
{
  sf_item_t w;
  w.span = item.span;
  w.align = item.align;
  w.show_images = item.show_images;
  w.tabs = item.tabs;
  whole = true;
  size_t used = 0;
  for (size_t i = first; i < item.subitems.size(); ++i) {
    const sf_style_t& run = item.subitems[i];
    const bool after_tab = i > first && item.subitems[i - 1].tab;
    if (used >= budget && !after_tab) {
      whole = false;
      break;
    }
    const size_t from = i == first ? offset : 0;
    const size_t length = run.str.length() - std::min(from, run.str.length());
    size_t take = length;
    if (!run.tab && !after_tab && !cannot_shrink(item, run) && used + length > budget) take = budget - used;
    if (take < length) whole = false;
    w.subitems.push_back(style_without_text(run));
    w.subitems.back().str = from == 0 && take == length ? run.str : run.str.substr(from, take);
    used += take;
    if (!whole) break;
  }
  return w;
}

}  // namespace

std::vector<std::unique_ptr<sf_item_t>> sf_wrap_lines(const sf_item_t& item, int width, text_measurer& m, int mode)
{
  std::vector<std::unique_ptr<sf_item_t>> lines;
  size_t run = 0, offset = 0;
  size_t budget = 256;
  while (true) {
    bool whole = false;
    sf_item_t w = window_of(item, run, offset, budget, whole);
    std::vector<size_t> lengths;
    for (const sf_style_t& r : w.subitems) lengths.push_back(r.str.length());
    std::unique_ptr<sf_item_t> rest = sf_layout(w, width, m, mode);
    if (!rest) {
      if (!whole) {
        budget *= 2;  // the piece fitted: the line may go on beyond it
        continue;
      }
      lines.push_back(std::make_unique<sf_item_t>(std::move(w)));
      return lines;
    }
    // The cut run is the piece's last run now; the rest starts inside it.
    const size_t cut_run = w.subitems.size() - 1;
    const size_t kept = lengths[cut_run] - rest->subitems.front().str.length();
    size_t chars = 0;
    for (size_t i = 0; i < cut_run; ++i) chars += lengths[i];
    chars += kept;
    if (cut_run == 0 && kept == 0) {
      // Nothing kept (only an ellipsis cut can do that): cutting again would
      // give the same line for ever, so the rest is the last line.
      lines.push_back(std::make_unique<sf_item_t>(std::move(w)));
      lines.push_back(std::make_unique<sf_item_t>(window_of(item, run, offset, SIZE_MAX, whole)));
      return lines;
    }
    offset = (cut_run == 0 ? offset : 0) + kept;
    run += cut_run;
    lines.push_back(std::make_unique<sf_item_t>(std::move(w)));
    budget = std::max<size_t>(256, 2 * chars + 64);
  }
}

wxString sf_fit_width(sf_item_t& item, text_measurer& m, int& from, int& to)
{
  wxString result;
  long long x = 0;
  bool started = false;
  for (size_t i = 0; i < item.subitems.size(); ++i) {
    const wxString s = item.subitems[i].str;
    if (started && to == -1) {
      result += s;
      continue;
    }
    const int w = sf_measure(item, i, m, int(x)).x;
    const bool whole = cannot_shrink(item, item.subitems[i]);
    auto prefix_end = [&](size_t k) { return x + width_with_text(item, i, m, int(x), s.substr(0, k)); };
    size_t i0 = 0;
    if (!started) {
      if (from >= x + w) {
        x += w;
        continue;
      }
      i0 = first_true(s.length() + 1, [&](size_t k) { return prefix_end(k) >= from; });
      i0 = std::min(i0, s.length());
      from = int(prefix_end(i0));
      started = true;
    }
    if (to == -1) {
      result += s.substr(i0);
      continue;
    }
    if (x + w >= to) {
      size_t end = whole ? s.length() : first_true(s.length() + 1, [&](size_t k) { return prefix_end(k) >= to; });
      end = std::min(end, s.length());
      long long reached = prefix_end(end);
      if (to < reached) to = int(reached);
      if (end > i0) result += s.substr(i0, end - i0);
      return result;
    }
    result += s.substr(i0);
    x += w;
  }
  return result;
}

void sf_insert_images(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base)
{
  sf_insert_images(item, codes, texts, base, [](int n) { return skin_get_inline_image(n); });
}

namespace {

// Pictures in one text run. The rule: the first code in list order that
// occurs anywhere in the text is taken at its first occurrence; the text
// before it is searched again (it holds none of that code or earlier ones),
// and so is the text after it (it holds none of the earlier codes). Every
// occurrence of every code is found once up front, and each piece of text
// looks its codes up by binary search, so a run costs about n log n however
// many codes it holds.
void insert_images_in_run(const sf_style_t& run, const wxArrayString& codes, const wxArrayString& texts, int base,
                          const sf_image_source& images, std::vector<wxImage>& pictures,
                          std::vector<bool>& have_picture, std::vector<sf_style_t>& out)
{
  const wxString& s = run.str;
  const size_t count = std::min(codes.size(), texts.size());
  std::vector<std::vector<size_t>> found(count);
  size_t occurrences = 0;
  for (size_t k = 0; k < count; ++k) {
    if (codes[k].empty()) continue;  // would match everywhere, forever
    for (size_t at = s.find(codes[k]); at != wxString::npos; at = s.find(codes[k], at + 1)) found[k].push_back(at);
    occurrences += found[k].size();
  }
  if (occurrences == 0) {
    out.push_back(run);
    return;
  }
  // At most a picture and a piece of text per occurrence, and one more piece.
  out.reserve(out.size() + std::min(2 * occurrences, 2 * s.length()) + 1);

  // Pieces of text still to search, or pictures to emit, in output order
  // (last in first out: the head of a split is handled before its tail).
  struct task_t {
    size_t begin, end;  // a piece of s; for a picture, its code occurrence
    size_t first_code;  // codes before this one do not occur in the piece
    bool picture;
    size_t code;
  };
  std::vector<task_t> todo = {{0, s.length(), 0, false, 0}};
  while (!todo.empty()) {
    const task_t t = todo.back();
    todo.pop_back();
    if (t.picture) {
      sf_style_t picture = style_without_text(run);
      picture.str = texts[t.code];
      picture.is_img = true;
      picture.img_idx = base + int(t.code);
      if (!have_picture[t.code]) {
        pictures[t.code] = images ? images(picture.img_idx) : wxImage();
        have_picture[t.code] = true;
      }
      picture.bitmap = pictures[t.code];
      out.push_back(std::move(picture));
      continue;
    }
    size_t code = count, at = 0;
    for (size_t k = t.first_code; k < count && code == count; ++k) {
      const std::vector<size_t>& f = found[k];
      auto it = std::lower_bound(f.begin(), f.end(), t.begin);
      if (it != f.end() && *it + codes[k].length() <= t.end) code = k, at = *it;
    }
    if (code == count) {
      if (t.end > t.begin) {
        sf_style_t text = style_without_text(run);
        text.str = s.substr(t.begin, t.end - t.begin);
        out.push_back(std::move(text));
      }
      continue;
    }
    const size_t after = at + codes[code].length();
    if (after < t.end) todo.push_back({after, t.end, code, false, 0});
    todo.push_back({at, after, 0, true, code});
    if (at > t.begin) todo.push_back({t.begin, at, code + 1, false, 0});
  }
}

}  // namespace

void sf_insert_images(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base,
                      const sf_image_source& images)
{
  const size_t count = std::min(codes.size(), texts.size());
  if (count == 0) return;
  std::vector<wxImage> pictures(count);
  std::vector<bool> have_picture(count, false);
  std::vector<sf_style_t> out;
  out.reserve(item.subitems.size());
  for (sf_style_t& run : item.subitems) {
    if (run.tab || run.is_img)
      out.push_back(std::move(run));
    else
      insert_images_in_run(run, codes, texts, base, images, pictures, have_picture, out);
  }
  item.subitems = std::move(out);
}
