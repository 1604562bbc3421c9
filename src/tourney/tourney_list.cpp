/*
 * Shows the tournament window's rows in the skinned list control. Each control item carries the
 * 1-based index of its row in m_rows; set_rows and set_sort call read_back, which walks the
 * control and rebuilds m_shown in displayed order. Lookups by selection or id go through m_shown,
 * so its indexes have to match the control's row numbers. make_tourney_list returns this list
 * unless a factory is installed.
 */
#include "tourney/tourney_list.h"

#include "controls/list_ctrl.h"
#include "controls/list_header.h"
#include "ui/my_base.h"

#include <wx/listctrl.h>

// The skinned list control behind the window's lists.
namespace {

class CListCtrlList : public CTourneyList {
public:
  CListCtrlList(CMyBase& owner, const tlist_layout_t& layout) : m_owner(owner), m_id(layout.id)
  {
    m_list = new CMyListCtrl;
    m_list->Create(&owner, layout.id, layout.rect.GetPosition(), layout.rect.GetSize(),
                   layout.scroll_bar ? LIST_STYLE_SCROLLBAR : 0);
    {
      CMyHeaderCtrl::sync_hold_t hold(m_list->get_header());
      for (const tlist_column_t& c : layout.columns) m_list->get_header()->add_column_aligned(c.title, c.weight, c.align);
    }
    wxWindow* w = owner.get_window();
    // List events are command events and travel up from the control to its parent, so they are
    // caught on the window and filtered by the list's id.
    w->Bind(wxEVT_LIST_ITEM_SELECTED, &CListCtrlList::on_selected_event, this, m_id);
    w->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CListCtrlList::on_activated_event, this, m_id);
  }
  ~CListCtrlList() override
  {
    wxWindow* w = m_owner.get_window();
    // Needs the same method, object and id as the Bind, and a window that still exists; a binding
    // left behind would call into a destroyed list.
    w->Unbind(wxEVT_LIST_ITEM_SELECTED, &CListCtrlList::on_selected_event, this, m_id);
    w->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &CListCtrlList::on_activated_event, this, m_id);
  }

  void set_column_titles(const std::vector<wxString>& titles) override
  {
    CMyHeaderCtrl::sync_hold_t hold(m_list->get_header());
    for (size_t i = 0; i < titles.size(); ++i) m_list->get_header()->set_column_text(int(i), titles[i]);
  }

  void set_rows(std::vector<tlist_row_t> rows) override
  {
    // Read before anything changes, because the control's selection only has meaning against the
    // current m_shown.
    const std::optional<uint64_t> keep = selected_id();
    m_rows = std::move(rows);
    // Keeps selection events raised while the rows are replaced from reaching on_selected.
    m_quiet = true;
    m_list->set_auto_update(false, false);
    m_list->delete_all_items(false);
    for (size_t i = 0; i < m_rows.size(); ++i) {
      const tlist_row_t& r = m_rows[i];
      const int idx = m_list->append_item(r.cells.empty() ? wxString() : r.cells[0], false);
      for (size_t c = 1; c < r.cells.size(); ++c) m_list->set_item_text(idx, int(c), r.cells[c]);
      for (size_t c = 0; c < r.sort.size(); ++c) m_list->set_item_sort(idx, int(c), r.sort[c]);
      m_list->set_item_group(idx, r.group);
      m_list->set_item_id(idx, r.id);
      // Row 0 is stored as 1 and row 4 as 5, which leaves 0 to mean an item without a row.
      m_list->set_item_data(idx, reinterpret_cast<void*>(intptr_t(i + 1)));
    }
    m_list->set_auto_update(true, true);
    // Has to come before find_row, which searches m_shown and not the control.
    read_back();
    if (keep) {
      const int row = find_row(*keep);
      if (row >= 0) m_list->select_item(row);
    }
    // Cleared only after the old selection is restored, so restoring it causes no callback.
    m_quiet = false;
    m_list->Refresh();
  }
  const std::vector<tlist_row_t>& rows() const override { return m_shown; }

  void set_sort(int column, bool ascending) override
  {
    m_list->set_sort(column, ascending);
    m_sort_column = column;
    m_list->sort_items();
    // Without this, selected_id would look up the control's new row numbers in the old order.
    read_back();
  }
  int sort_column() const override { return m_sort_column; }

  std::optional<uint64_t> selected_id() const override
  {
    const int sel = m_list->get_selection();
    if (sel < 0 || size_t(sel) >= m_shown.size()) return std::nullopt;
    return m_shown[size_t(sel)].id;
  }
  std::optional<int> selected_data() const override
  {
    const int sel = m_list->get_selection();
    if (sel < 0 || size_t(sel) >= m_shown.size()) return std::nullopt;
    return m_shown[size_t(sel)].data;
  }
  void select_row(int row) override
  {
    // Choosing the row that is already selected ends here and runs no callback.
    if (row == m_list->get_selection()) return;
    m_list->select_item(row);
  }
  int find_row(uint64_t id) const override
  {
    // With duplicate ids the first shown row wins.
    for (size_t i = 0; i < m_shown.size(); ++i)
      if (m_shown[i].id == id) return int(i);
    return -1;
  }
  void init_scroll_bar() override { m_list->init_scroll_bar(); }

private:
  // The rows in the order the control shows them.
  void read_back()
  {
    m_shown.clear();
    for (int i = 0; i < m_list->get_item_count(); ++i) {
      const list_row_t* r = m_list->get_row(i, true);
      const intptr_t n = r ? reinterpret_cast<intptr_t>(r->data) : 0;
      // Undoes the + 1 of set_rows; items whose data is 0 or beyond m_rows are skipped.
      if (n >= 1 && size_t(n) <= m_rows.size()) m_shown.push_back(m_rows[size_t(n - 1)]);
    }
  }
  void on_selected_event(wxListEvent&)
  {
    if (!m_quiet && on_selected) on_selected();
  }
  void on_activated_event(wxListEvent&)
  {
    if (on_activated) on_activated();
  }

  CMyBase& m_owner;
  int m_id;
  CMyListCtrl* m_list = nullptr;  // a child of the window
  std::vector<tlist_row_t> m_rows, m_shown;
  int m_sort_column = -1;
  bool m_quiet = false;
};

tourney_list_factory_t& list_factory()
{
  static tourney_list_factory_t factory;
  return factory;
}

}  // namespace

void set_tourney_list_factory(tourney_list_factory_t factory) { list_factory() = std::move(factory); }

std::unique_ptr<CTourneyList> make_tourney_list(CMyBase& owner, const tlist_layout_t& layout)
{
  // An empty function counts as no factory, so installing one brings the skinned list back.
  if (list_factory()) return list_factory()(owner, layout);
  return std::make_unique<CListCtrlList>(owner, layout);
}
