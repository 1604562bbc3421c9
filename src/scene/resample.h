// Separable Lanczos-3 resampling of 24-bit RGB images: the scaled table
// window resamples its backgrounds and sprite pictures with it.
#pragma once

#include <wx/image.h>

#include <vector>

// A filter kernel; width is the half-width of its support in source pixels.
class CGenericFilter {
public:
  explicit CGenericFilter(double w) : width(w) {}
  virtual ~CGenericFilter() = default;
  virtual double filter(double x) const = 0;

  double width;
};

// sinc(x) * sinc(x / 3) within |x| < 3.
class CLanczos3Filter : public CGenericFilter {
public:
  CLanczos3Filter() : CGenericFilter(3.0) {}
  double filter(double x) const override;
};

struct resample_span_t {
  int first;  // first and last source index that contribute
  int last;
};

// The contributions of one pass: row i of weights starts at i * window and
// its entry k - first belongs to source index k.
struct resample_weights_t {
  std::vector<resample_span_t> spans;
  std::vector<double> weights;
  int window = 0;
  int count = 0;
};

// Fills the table for one axis from a source length to a destination length.
// A length of 0 gives an empty table.
void build_resample_weights(resample_weights_t& table, const CGenericFilter& filter,
                            unsigned dst_len, unsigned src_len);

// A new w by h RGB image (no alpha) resampled from src. A target size of 0
// or less, or an invalid source, gives an invalid (empty) image.
wxImage resample_image(int w, int h, const wxImage& src);
