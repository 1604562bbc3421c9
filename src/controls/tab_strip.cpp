/*
 * Keeps the ordered list of tabs as plain data and answers layout questions by summing label
 * widths from the left, so changing one width moves each tab after it.
 */
#include "controls/tab_strip.h"

#include <algorithm>

int CTabStrip::add(const void* page, const wxString& title)
{
  if (page && std::any_of(m_tabs.begin(), m_tabs.end(), [page](const tab_t& t) { return t.page == page; }))
    return -1;
  if (count() >= kMaxTabs) return -1;
  m_tabs.push_back(tab_t{title, page, 0});
  return count() - 1;
}

bool CTabStrip::set_page(int i, const void* page)
{
  if (!valid(i)) return false;
  for (int k = 0; k < count(); ++k)
    if (k != i && page && m_tabs[size_t(k)].page == page) return false;
  m_tabs[size_t(i)].page = page;
  return true;
}

void CTabStrip::set_width(int i, int width)
{
  if (valid(i)) m_tabs[size_t(i)].width = std::max(0, width);
}

void CTabStrip::set_title(int i, const wxString& title)
{
  if (valid(i)) m_tabs[size_t(i)].title = title;
}

wxString CTabStrip::title(int i) const { return valid(i) ? m_tabs[size_t(i)].title : wxString(); }

int CTabStrip::tab_x(int i) const
{
  int x = 0;
  // An index past the end yields the total width.
  for (int k = 0; k < i && k < count(); ++k) x += m_tabs[size_t(k)].width;
  return x;
}

int CTabStrip::hit_test(int mx) const
{
  int s = 0;
  for (int i = 0; i < count(); ++i) {
    const int w = m_tabs[size_t(i)].width;
    // With widths 50 and 30, mx 50 fits both spans and returns tab 0; 51 gives tab 1 and 81 gives
    // -1.
    if (mx >= s && mx <= s + w) return i;
    s += w;
  }
  return -1;
}
