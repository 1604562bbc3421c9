#include "scene/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kPi = 3.141592653589793;

double sinc(double z)
{
  if (z == 0.0) return 1.0;
  const double a = kPi * z;
  return std::sin(a) / a;
}

// The integer part of value + 0.5, 255 above 254, 0 below 0: clamping
// first gives the same bytes without branches.
inline std::uint8_t to_byte(double v)
{
  const double r = std::min(std::max(v + 0.5, 0.0), 255.0);
  return static_cast<std::uint8_t>(static_cast<int>(r));
}

// Four doubles: one pixel's red, green, blue and a spare lane, so a tap is
// one vector multiply-add over the three channels.
typedef double v4d __attribute__((vector_size(32)));

#define MV_RESAMPLE_CLONES __attribute__((target_clones("avx2", "default")))

// Every row of src (sw wide) resampled to dst (dw wide), h rows. Each source
// row is widened to doubles once, so the taps are plain multiply-adds.
MV_RESAMPLE_CLONES
void pass_rows(const std::uint8_t* src, int sw, std::uint8_t* dst, int dw, int h,
               const resample_weights_t& t)
{
  const size_t sstride = static_cast<size_t>(sw) * 3, dstride = static_cast<size_t>(dw) * 3;
  std::vector<double> line(static_cast<size_t>(sw) * 4, 0.0);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* s = src + y * sstride;
    for (int i = 0; i < sw; ++i) {
      line[i * 4] = s[i * 3];
      line[i * 4 + 1] = s[i * 3 + 1];
      line[i * 4 + 2] = s[i * 3 + 2];
    }
    std::uint8_t* d = dst + y * dstride;
    for (int i = 0; i < dw; ++i) {
      const resample_span_t sp = t.spans[i];
      const double* w = t.weights.data() + static_cast<size_t>(i) * t.window;
      const double* p = line.data() + static_cast<size_t>(sp.first) * 4;
      v4d acc = {0, 0, 0, 0};
      const int n = sp.last - sp.first + 1;
      for (int k = 0; k < n; ++k) {
        v4d v;
        std::memcpy(&v, p + k * 4, sizeof v);
        acc += w[k] * v;
      }
      d[i * 3] = to_byte(acc[0]);
      d[i * 3 + 1] = to_byte(acc[1]);
      d[i * 3 + 2] = to_byte(acc[2]);
    }
  }
}

// Every column of src (sh high) resampled to dst (dh high), rows w wide.
// Works a whole row at a time so the inner loops run over contiguous values.
// Spans only move forward, so each source row is widened to doubles once
// and kept while later destination rows still read it.
MV_RESAMPLE_CLONES
void pass_columns(const std::uint8_t* src, int sh, std::uint8_t* dst, int dh, int w,
                  const resample_weights_t& t)
{
  const size_t n = static_cast<size_t>(w) * 3;
  const int slots = t.window + 2;
  std::vector<double> cache(static_cast<size_t>(slots) * n);
  std::vector<int> held(slots, -1);  // source row held by each slot
  auto row = [&](int k) -> const double* {
    const int slot = k % slots;
    double* r = cache.data() + static_cast<size_t>(slot) * n;
    if (held[slot] != k) {
      const std::uint8_t* s = src + static_cast<size_t>(k) * n;
      for (size_t i = 0; i < n; ++i) r[i] = s[i];
      held[slot] = k;
    }
    return r;
  };
  (void)sh;
  std::vector<double> acc(n);
  double* a = acc.data();
  for (int j = 0; j < dh; ++j) {
    const resample_span_t sp = t.spans[j];
    const double* wt = t.weights.data() + static_cast<size_t>(j) * t.window;
    int k = sp.first;
    {
      const double c = wt[0];
      const double* r = row(k);
      for (size_t i = 0; i < n; ++i) a[i] = c * r[i];
      ++k;
    }
    // Taps in pairs halve the passes over the accumulator; the sum keeps
    // the source order, so the result is the same as one tap at a time.
    for (; k + 1 <= sp.last; k += 2) {
      const double c0 = wt[k - sp.first], c1 = wt[k + 1 - sp.first];
      const double* r0 = row(k);
      const double* r1 = row(k + 1);
      for (size_t i = 0; i < n; ++i) a[i] = (a[i] + c0 * r0[i]) + c1 * r1[i];
    }
    if (k <= sp.last) {
      const double c = wt[k - sp.first];
      const double* r = row(k);
      for (size_t i = 0; i < n; ++i) a[i] += c * r[i];
    }
    std::uint8_t* d = dst + static_cast<size_t>(j) * n;
    for (size_t i = 0; i < n; ++i) d[i] = to_byte(a[i]);
  }
}

}  // namespace

double CLanczos3Filter::filter(double x) const
{
  const double a = std::fabs(x);
  if (a >= width) return 0.0;
  return sinc(a) * sinc(a / width);
}

void build_resample_weights(resample_weights_t& table, const CGenericFilter& filter,
                            unsigned dst_len, unsigned src_len)
{
  table = resample_weights_t();
  if (dst_len == 0 || src_len == 0) return;
  const double scale = static_cast<double>(dst_len) / static_cast<double>(src_len);
  double support = filter.width, fscale = 1.0;
  if (scale < 1.0) {
    support = filter.width / scale;
    fscale = scale;
  }
  const int window = 2 * static_cast<int>(std::ceil(support)) + 1;
  const int S = static_cast<int>(src_len);
  table.window = window;
  table.count = static_cast<int>(dst_len);
  table.spans.resize(dst_len);
  table.weights.assign(static_cast<size_t>(dst_len) * window, 0.0);
  const double offset = 0.5 / scale - 0.5;
  for (unsigned i = 0; i < dst_len; ++i) {
    const double centre = i / scale + offset;
    int first = static_cast<int>(std::floor(centre - support));
    int last = static_cast<int>(std::ceil(centre + support));
    if (first < 0) first = 0;
    if (last > S - 1) last = S - 1;
    if (last - first + 1 > window) {
      if (first < S)
        ++first;
      else
        --last;
    }
    double* row = table.weights.data() + static_cast<size_t>(i) * window;
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
      const double wgt = fscale * filter.filter((centre - k) * fscale);
      row[k - first] = wgt;
      sum += wgt;
    }
    if (sum > 0.0 && sum != 1.0) {
      for (int k = first; k <= last; ++k) row[k - first] /= sum;
      while (last > first && row[last - first] == 0.0) --last;
    }
    table.spans[i] = {first, last};
  }
}

wxImage resample_image(int w, int h, const wxImage& src)
{
  if (w <= 0 || h <= 0 || !src.IsOk()) return wxImage();
  const int sw = src.GetWidth(), sh = src.GetHeight();
  if (sw <= 0 || sh <= 0) return wxImage();
  wxImage result(w, h, false);
  if (!result.IsOk()) return wxImage();
  const CLanczos3Filter filter;
  resample_weights_t table;
  const std::uint8_t* s = src.GetData();
  std::uint8_t* out = result.GetData();

  // The pass with the smaller factor goes first, which keeps the
  // intermediate image small.
  const unsigned long long hsw = static_cast<unsigned long long>(h) * sw;
  const unsigned long long wsh = static_cast<unsigned long long>(w) * sh;
  if (hsw < wsh) {
    std::vector<std::uint8_t> mid;
    const std::uint8_t* m = s;
    if (h != sh) {
      mid.resize(static_cast<size_t>(sw) * h * 3);
      build_resample_weights(table, filter, h, sh);
      pass_columns(s, sh, mid.data(), h, sw, table);
      m = mid.data();
    }
    if (w == sw) {
      std::memcpy(out, m, static_cast<size_t>(w) * h * 3);
    } else {
      build_resample_weights(table, filter, w, sw);
      pass_rows(m, sw, out, w, h, table);
    }
  } else {
    std::vector<std::uint8_t> mid;
    const std::uint8_t* m = s;
    if (w != sw) {
      mid.resize(static_cast<size_t>(w) * sh * 3);
      build_resample_weights(table, filter, w, sw);
      pass_rows(s, sw, mid.data(), w, sh, table);
      m = mid.data();
    }
    if (h == sh) {
      std::memcpy(out, m, static_cast<size_t>(w) * h * 3);
    } else {
      build_resample_weights(table, filter, h, sh);
      pass_columns(m, sh, out, h, w, table);
    }
  }
  return result;
}
