// Wrapping, selecting and inline pictures of mark-up lines.
//
// Wrapping and selecting search for the longest piece that fits by halving
// rather than trying every length in turn: text width grows with the number
// of characters, so both searches find the piece a one-by-one scan would,
// with a logarithmic number of measurements.
#include "ui/markup_layout.h"

#include "ui/skin_inline.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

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

void sf_insert_images(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base,
                      const sf_image_source& images)
{
  const size_t count = std::min(codes.size(), texts.size());
  if (count == 0) return;
  size_t i = 0;
  while (i < item.subitems.size()) {
    sf_style_t& run = item.subitems[i];
    if (run.tab || run.is_img) {
      ++i;
      continue;
    }
    size_t code = count, at = wxString::npos;
    for (size_t k = 0; k < count; ++k) {
      if (codes[k].empty()) continue;  // would match everywhere, forever
      at = run.str.find(codes[k]);
      if (at != wxString::npos) {
        code = k;
        break;
      }
    }
    if (code == count) {
      ++i;
      continue;
    }
    sf_style_t picture = run;
    picture.str = texts[code];
    picture.is_img = true;
    picture.img_idx = base + int(code);
    picture.bitmap = images ? images(picture.img_idx) : wxImage();
    const wxString rest = run.str.substr(at + codes[code].length());
    if (!rest.empty()) {
      sf_style_t tail = run;
      tail.str = rest;
      item.subitems.insert(item.subitems.begin() + i + 1, std::move(tail));
    }
    if (at > 0) {
      item.subitems[i].str.Truncate(at);
      item.subitems.insert(item.subitems.begin() + i + 1, std::move(picture));
      // the run is examined again for further codes
    } else {
      item.subitems[i] = std::move(picture);
      ++i;
    }
  }
}
