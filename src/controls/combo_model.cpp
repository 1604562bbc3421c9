/*
 * Searches the items in the order they were added, the first match winning, and computes the size
 * and place of the pop-up list. Nothing here changes an item or touches a window; -1 stands for no
 * match throughout.
 */
#include "controls/combo_model.h"

#include <algorithm>

#include <locale.h>
#include <wctype.h>

namespace {

// Lower case over the whole of Unicode: the process runs in the C locale,
// whose case tables know only ASCII.
wxString fold(const wxString& text)
{
  // Made once and kept for the life of the process. If the system has no such locale, newlocale
  // returns 0 and towlower uses the process's own.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text) {
    const wint_t w = wint_t(c.GetValue());
    out += wxUniChar(utf8 ? towlower_l(w, utf8) : towlower(w));
  }
  return out;
}

}  // namespace

int ComboItems::find_string(const wxString& text) const
{
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text == text) return int(i);
  return -1;
}

int ComboItems::find_prefix(const wxString& prefix) const
{
  const wxString lower = fold(prefix);
  for (size_t i = 0; i < m_items.size(); ++i)
    if (fold(m_items[i].text).StartsWith(lower)) return int(i);
  return -1;
}

int ComboItems::find_prefix_exact_case(const wxString& prefix) const
{
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text.StartsWith(prefix)) return int(i);
  return -1;
}

int completion_for(const ComboItems& items, const wxString& text, const wxString& last)
{
  if (text.length() < 2 || text == last) return -1;
  const int i = items.find_prefix_exact_case(text);
  if (i < 0 || items.text(i) == text) return -1;
  return i;
}

int combo_popup_height(int count)
{
  // 3 items give 49 px, 20 items stop at 124 px, and an empty list keeps the 4 px of border.
  return std::clamp(count, 0, kComboMaxRows) * kComboRowHeight + 4;
}

wxRect combo_popup_rect(const wxRect& control, int button_width, int count, const wxRect& screen)
{
  wxRect r(control.x, control.GetBottom() + 1, control.width + button_width, combo_popup_height(count));
  if (screen.IsEmpty() || r.GetBottom() <= screen.GetBottom()) return r;
  // No room below: above the control, unless there is even less room there.
  const int below = screen.GetBottom() + 1 - r.y;
  const int above = control.y - screen.y;
  // On a screen 1080 high, a control at y 1000 and 20 high leaves 60 px below and 1000 above, so a
  // 124 px list starts at 876.
  if (above > below) r.y = std::max(screen.y, control.y - r.height);
  return r;
}
