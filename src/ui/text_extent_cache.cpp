/*
 * Sizes come from one map per font; the inner measurer is asked only on a miss.
 */
#include "ui/text_extent_cache.h"

wxSize text_extent_cache::text_extent(const wxString& text, bool bold)
{
  auto& sizes = m_sizes[bold ? 1 : 0];
  if (const auto it = sizes.find(text); it != sizes.end()) return it->second;
  const wxSize size = m_inner.text_extent(text, bold);
  // Emptied before the insert, so a map never exceeds kMaxTexts.
  if (sizes.size() >= kMaxTexts) sizes.clear();
  sizes.emplace(text, size);
  return size;
}

void text_extent_cache::clear()
{
  for (auto& sizes : m_sizes) sizes.clear();
}
