/*
 * Composes pictures of texts that differ only in their digits from a kept first picture and strips
 * cut out of later drawings. picture() finds or creates the shape, then asks slice() for the
 * columns that each changed run replaces. slice() draws a variant when it has no strip for those
 * digits, and differing_columns() finds where it departs from the first picture. Where strips
 * would meet or pictures cannot be compared, the text is drawn whole. digits_set_apart() tests
 * whether a font suits composing digit by digit.
 */
#include "ui/digit_text.h"

#include "common/text_chars.h"

#include <algorithm>
#include <cstring>

namespace {

bool plain_rgb(const wxImage& image) { return image.IsOk() && !image.HasAlpha() && !image.HasMask(); }

}  // namespace

wxString digit_shape(const wxString& text)
{
  wxString shape = text;
  for (auto it = shape.begin(); it != shape.end(); ++it)
    if (is_digit(*it)) *it = '0';
  return shape;
}

bool differing_columns(const wxImage& image_a, const wxImage& mask_a, const wxImage& image_b, const wxImage& mask_b,
                       int& x0, int& x1)
{
  x0 = x1 = 0;
  // The comparison reads GetData(), three RGB bytes a pixel. wxImage holds alpha in a separate
  // buffer, where a difference would go unnoticed, so such pictures are refused.
  if (!plain_rgb(image_a) || !plain_rgb(mask_a) || !plain_rgb(image_b) || !plain_rgb(mask_b)) return false;
  const int w = image_a.GetWidth(), h = image_a.GetHeight();
  for (const wxImage* i : {&mask_a, &image_b, &mask_b})
    if (i->GetWidth() != w || i->GetHeight() != h) return false;
  // These starting values leave hi below lo when no pixel differs. Differences in columns 4 and 9
  // give [4, 10).
  int lo = w, hi = -1;
  for (const auto& [a, b] : {std::make_pair(&image_a, &image_b), std::make_pair(&mask_a, &mask_b)}) {
    const unsigned char* pa = a->GetData();
    const unsigned char* pb = b->GetData();
    for (int y = 0; y < h; ++y) {
      const size_t row = size_t(y) * size_t(w) * 3;
      if (std::memcmp(pa + row, pb + row, size_t(w) * 3) == 0) continue;
      for (int x = 0; x < w; ++x) {
        const size_t i = row + size_t(x) * 3;
        if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
  }
  if (hi >= lo) {
    x0 = lo;
    x1 = hi + 1;
  }
  return true;
}

bool CDigitTextCache::draw(const draw_fn& draw, const wxString& text, wxImage& image, wxImage& mask)
{
  // Counted before the call, so a refused drawing counts too.
  ++m_drawings;
  return draw(text, image, mask);
}

const CDigitTextCache::slice_t* CDigitTextCache::slice(shape_t& shape, run_t& run, const wxString& digits,
                                                       const draw_fn& draw_text)
{
  const auto kept = run.slices.find(digits);
  if (kept != run.slices.end()) return &kept->second;
  // The variant starts from the shape's first text, not from the text asked for, so the strip
  // holds this run's change alone: with "12:59" first, the digits "07" for the second run draw
  // "12:07".
  wxString variant = shape.first;
  variant.replace(run.start, run.length, digits);
  wxImage image, mask;
  slice_t s;
  if (!draw(draw_text, variant, image, mask) || !differing_columns(shape.image, shape.mask, image, mask, s.x0, s.x1)) {
    // Digits that change the picture's size (or its kind): this shape
    // cannot be composed.
    shape.whole = true;
    return nullptr;
  }
  // Digits that leave the picture unchanged give an empty slice, which is kept as well to save
  // drawing them again.
  if (s.x1 > s.x0) {
    const wxRect columns(s.x0, 0, s.x1 - s.x0, image.GetHeight());
    s.image = image.GetSubImage(columns);
    s.mask = mask.GetSubImage(columns);
  }
  // Clearing ends the pointers to this run's earlier slices. picture() asks a run for at most one
  // slice per call, so it holds none of them; pointers into other runs stay valid.
  if (run.slices.size() >= kMaxSlicesPerRun) run.slices.clear();
  return &run.slices.emplace(digits, std::move(s)).first->second;
}

bool CDigitTextCache::picture(const wxString& key, const wxString& text, const draw_fn& draw_text, wxImage& image,
                              wxImage& mask, bool digits_apart)
{
  const wxString shape_key = key + '\n' + digit_shape(text);
  auto found = m_shapes.find(shape_key);
  if (found == m_shapes.end()) {
    wxImage first_image, first_mask;
    if (!draw(draw_text, text, first_image, first_mask)) {
      m_last = last_t::refused;
      return false;
    }
    if (m_shapes.size() >= kMaxShapes) m_shapes.clear();
    shape_t shape;
    shape.first = text;
    shape.image = first_image;
    shape.mask = first_mask;
    // A digit extends the last run when that run ends exactly at i, else it opens a new one:
    // "12:59" gives runs at 0 and 3, both of length 2.
    size_t i = 0;
    for (auto it = text.begin(); it != text.end(); ++it, ++i) {
      if (!is_digit(*it)) continue;
      if (!shape.runs.empty() && shape.runs.back().start + shape.runs.back().length == i)
        ++shape.runs.back().length;
      else
        shape.runs.push_back(run_t{i, 1, {}, {}});
    }
    if (digits_apart)
      for (run_t& run : shape.runs)
        if (run.length > 1)
          for (size_t k = 0; k < run.length; ++k) run.singles.push_back(run_t{run.start + k, 1, {}, {}});
    // The first picture is still handed out, but later texts of such a shape skip composing.
    shape.whole = !plain_rgb(first_image) || !plain_rgb(first_mask) || first_image.GetSize() != first_mask.GetSize();
    m_shapes.emplace(shape_key, std::move(shape));
    image = first_image;
    mask = first_mask;
    m_last = last_t::drawn;
    return true;
  }
  shape_t& shape = found->second;
  std::vector<const slice_t*> used;
  bool composable = !shape.whole;
  // Once sorted by left edge, comparing neighbours is enough: if two strips overlap, some
  // neighbouring pair does. Touching is allowed, as [4, 10) and [10, 15) share no column.
  const auto meet = [](std::vector<const slice_t*>& slices) {
    std::sort(slices.begin(), slices.end(), [](const slice_t* a, const slice_t* b) { return a->x0 < b->x0; });
    for (size_t i = 1; i < slices.size(); ++i)
      if (slices[i]->x0 < slices[i - 1]->x1) return true;
    return false;
  };
  for (run_t& run : shape.runs) {
    if (!composable) break;
    const wxString digits = text.substr(run.start, run.length);
    // The first picture already shows these digits, so no strip is needed.
    if (digits == shape.first.substr(run.start, run.length)) continue;
    if (!run.singles.empty()) {
      std::vector<const slice_t*> parts;
      for (run_t& single : run.singles) {
        const wxString digit = text.substr(single.start, 1);
        if (digit == shape.first.substr(single.start, 1)) continue;
        const slice_t* s = slice(shape, single, digit, draw_text);
        if (!s) {
          composable = false;
          break;
        }
        if (s->x1 > s->x0) parts.push_back(s);
      }
      if (!composable) break;
      // When the digits' strips meet, control falls through to the slice of the whole run below;
      // the single strips stay kept for other texts.
      if (!meet(parts)) {
        used.insert(used.end(), parts.begin(), parts.end());
        continue;
      }
    }
    const slice_t* s = slice(shape, run, digits, draw_text);
    if (!s) composable = false;
    else if (s->x1 > s->x0) used.push_back(s);
  }
  if (composable && meet(used)) composable = false;  // the changes would meet
  if (!composable) {
    // This picture is not stored, so the same text asked for again is drawn again.
    m_last = draw(draw_text, text, image, mask) ? last_t::drawn : last_t::refused;
    return m_last == last_t::drawn;
  }
  image = shape.image.Copy();
  mask = shape.mask.Copy();
  // The strips share no column, so their order does not matter, and each spans the full height,
  // hence row 0.
  for (const slice_t* s : used) {
    image.Paste(s->image, s->x0, 0);
    mask.Paste(s->mask, s->x0, 0);
  }
  m_last = last_t::composed;
  return true;
}

bool digits_set_apart(const std::function<int(const wxString& text)>& width)
{
  // Takes at most 110 measurements, ten digits and a hundred pairs, and stops at the first
  // mismatch: two digits 7 wide whose pair measures 13 are kerned.
  int single[10];
  for (int d = 0; d < 10; ++d) single[d] = width(wxString(wxUniChar('0' + d)));
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b) {
      const wxString pair = wxString(wxUniChar('0' + a)) + wxUniChar('0' + b);
      if (width(pair) != single[a] + single[b]) return false;
    }
  return true;
}
