// A text measurer that remembers what it measured. A long list writes the
// same few texts into most of its cells ("NL", "5/10", "0"): each is
// measured once, not once a cell. The sizes of one font do not change, so
// a cached size is the size; the measurer is made anew with new fonts.
#pragma once

#include "ui/text_measurer.h"

#include <unordered_map>

class text_extent_cache : public text_measurer {
public:
  // `inner` measures what is not known yet; not owned, outlives this.
  explicit text_extent_cache(text_measurer& inner) : m_inner(inner) {}

  wxSize text_extent(const wxString& text, bool bold) override;
  // Forgets every size (the inner measurer's fonts changed in place).
  void clear();

  // Texts kept at most, per font; past it the cache starts again, so that a
  // list of many different names holds no size of each.
  static constexpr size_t kMaxTexts = 4096;

private:
  text_measurer& m_inner;
  std::unordered_map<wxString, wxSize> m_sizes[2];  // normal, bold
};
