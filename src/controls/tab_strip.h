// The arithmetic of a tab strip without a window: which tabs exist, their
// widths, the selected and hovered tab, what a pointer position hits and
// whether a tab may be added. The tab control (tab_ctrl.h) draws it.
#pragma once

#include <wx/string.h>

#include <vector>

class CTabStrip {
public:
  static constexpr int kMaxTabs = 20;

  struct tab_t {
    wxString title;
    const void* page = nullptr;  // the tab's page window, not owned; null for none
    int width = 0;               // of the label, in window pixels
  };

  // -1 when page is not null and already belongs to a tab, or when the
  // strip is full; else the index of the new last tab (nothing selected by
  // this call).
  int add(const void* page, const wxString& title);
  // A page for tab i, which may have had none; false for an index out of
  // range or a page that another tab holds.
  bool set_page(int i, const void* page);
  int count() const { return int(m_tabs.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  const tab_t* tab(int i) const { return valid(i) ? &m_tabs[size_t(i)] : nullptr; }
  void set_width(int i, int width);
  void set_title(int i, const wxString& title);
  // "" out of range.
  wxString title(int i) const;
  // Left edge of tab i: the widths of the tabs before it.
  int tab_x(int i) const;
  // The tab whose span [x, x + width] holds mx (both ends included; the
  // left tab owns a shared border pixel), or -1.
  int hit_test(int mx) const;

  int selection() const { return m_selection; }
  void set_selection(int i) { m_selection = valid(i) ? i : -1; }
  int hover() const { return m_hover; }
  void set_hover(int i) { m_hover = valid(i) ? i : -1; }

private:
  std::vector<tab_t> m_tabs;
  int m_selection = -1;
  int m_hover = -1;
};
