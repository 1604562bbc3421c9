#include "tourney/tourney_list.h"

#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/markup.h"
#include "ui/my_base.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <numeric>

void sort_tlist_rows(std::vector<tlist_row_t>& rows, int column, bool ascending)
{
  auto key = [column](const tlist_row_t& r) {
    return column >= 0 && size_t(column) < r.sort.size() ? r.sort[size_t(column)] : 0;
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const tlist_row_t& a, const tlist_row_t& b) {
    if (a.group != b.group) return a.group < b.group;
    if (column < 0) return false;
    return ascending ? key(a) < key(b) : key(b) < key(a);
  });
}

namespace {

constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 18;

// The plain text of a cell and whether it is set in bold.
wxString cell_text(const wxString& markup, bool& bold)
{
  bold = markup.StartsWith("[b");
  if (markup.find('[') == wxString::npos && markup.find('\\') == wxString::npos) return markup;
  auto item = sf_parse(markup);
  return item ? sf_to_text(*item) : markup;
}

// A list drawn as one sprite of the owner's scene: a header, the rows that
// fit, the selected row highlighted; the wheel scrolls.
class CTextList : public CTourneyList {
public:
  CTextList(CMyBase& owner, const tlist_spec_t& spec) : m_owner(owner), m_spec(spec) { draw(); }
  ~CTextList() override
  {
    if (m_sprite) m_sprite->release();
  }

  void set_column_titles(const std::vector<wxString>& titles) override
  {
    for (size_t i = 0; i < titles.size() && i < m_spec.columns.size(); ++i) m_spec.columns[i].title = titles[i];
    draw();
  }

  void set_rows(std::vector<tlist_row_t> rows) override
  {
    const std::optional<uint64_t> keep = selected_id();
    sort_tlist_rows(rows, m_sort_column, m_ascending);
    m_rows = std::move(rows);
    m_selected = keep ? find_row(*keep) : -1;
    clamp_first();
    draw();
  }
  const std::vector<tlist_row_t>& rows() const override { return m_rows; }

  void set_sort(int column, bool ascending) override
  {
    m_sort_column = column;
    m_ascending = ascending;
    set_rows(std::move(m_rows));
  }
  int sort_column() const override { return m_sort_column; }

  std::optional<uint64_t> selected_id() const override
  {
    if (m_selected < 0 || size_t(m_selected) >= m_rows.size()) return std::nullopt;
    return m_rows[size_t(m_selected)].id;
  }
  std::optional<int> selected_data() const override
  {
    if (m_selected < 0 || size_t(m_selected) >= m_rows.size()) return std::nullopt;
    return m_rows[size_t(m_selected)].data;
  }

  void select_row(int row) override
  {
    if (row < -1 || row >= int(m_rows.size())) row = -1;
    if (row == m_selected) return;
    m_selected = row;
    if (row >= 0) {
      if (row < m_first) m_first = row;
      if (row >= m_first + visible_rows()) m_first = row - visible_rows() + 1;
    }
    draw();
    if (on_selected) on_selected();
  }

  int find_row(uint64_t id) const override
  {
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].id == id) return int(i);
    return -1;
  }

  bool on_click(const wxPoint& p, bool double_click) override
  {
    const wxRect r = scaled_rect();
    if (!r.Contains(p)) return false;
    const int y = m_owner.get_scene().unscale(p.y - r.y) - kHeaderHeight;
    if (y < 0) return true;
    const int row = m_first + y / kRowHeight;
    if (row >= int(m_rows.size())) return true;
    select_row(row);
    if (double_click && on_activated) on_activated();
    return true;
  }

  bool on_wheel(const wxPoint& p, int rows) override
  {
    if (!scaled_rect().Contains(p)) return false;
    m_first -= rows;
    clamp_first();
    draw();
    return true;
  }

private:
  wxRect scaled_rect() const
  {
    wxRect r = m_spec.rect;
    m_owner.get_scene().scale_rect(r);
    return r;
  }
  int visible_rows() const { return std::max(1, (m_spec.rect.height - kHeaderHeight) / kRowHeight); }
  void clamp_first()
  {
    m_first = std::clamp(m_first, 0, std::max(0, int(m_rows.size()) - visible_rows()));
  }

  void draw()
  {
    const int w = std::max(m_spec.rect.width, 8), h = std::max(m_spec.rect.height, kHeaderHeight + kRowHeight);
    wxBitmap bmp(w, h, 24);
    {
      wxMemoryDC dc(bmp);
      dc.SetBackground(wxBrush(wxColour(14, 30, 23)));
      dc.Clear();
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxColour(38, 44, 54)));
      dc.DrawRectangle(0, 0, w, kHeaderHeight);
      const int total = std::max(1, std::accumulate(m_spec.columns.begin(), m_spec.columns.end(), 0,
                                                    [](int s, const tlist_column_t& c) { return s + c.weight; }));
      std::vector<int> x0, x1;
      const bool bar = m_spec.scroll_bar && int(m_rows.size()) > visible_rows();
      const int inner = w - (bar ? 8 : 0);
      int x = 0, acc = 0;
      for (const tlist_column_t& c : m_spec.columns) {
        acc += c.weight;
        const int right = std::min(inner, inner * acc / total);
        x0.push_back(x);
        x1.push_back(right);
        x = right;
      }
      wxFont normal(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
      wxFont bold(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold());
      wxFont header(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold());
      // One line of cells: each text sits in its column by the column's
      // alignment; a text wider than its column may run into the free
      // space of its neighbours, up to a small gap before their texts.
      auto put_line = [&](const std::vector<wxString>& texts, const std::vector<const wxFont*>& fonts, int top,
                          int height, int pad) {
        const size_t n = std::min(texts.size(), m_spec.columns.size());
        std::vector<int> tx(n), tw(n);
        for (size_t c = 0; c < n; ++c) {
          dc.SetFont(*fonts[c]);
          tw[c] = texts[c].empty() ? 0 : dc.GetTextExtent(texts[c]).x;
          const int left = x0[c] + pad, right = x1[c] - pad;
          const int align = m_spec.columns[c].align;
          tx[c] = align == TLIST_ALIGN_RIGHT ? right - tw[c]
                  : align == TLIST_ALIGN_LEFT ? left
                                              : left + (right - left - tw[c]) / 2;
        }
        for (size_t c = 0; c < n; ++c) {
          if (tw[c] == 0) continue;
          int lo = x0[c] + pad, hi = x1[c] - pad;
          if (c > 0) lo = std::min(lo, tw[c - 1] ? std::min(tx[c - 1] + tw[c - 1], x1[c - 1]) + 6 : x0[c - 1] + pad);
          if (c + 1 < n) hi = std::max(hi, tw[c + 1] ? std::max(tx[c + 1], x0[c + 1]) - 6 : x1[c + 1] - pad);
          lo = std::max(lo, 0);
          hi = std::min(hi, inner);
          if (hi <= lo) continue;
          const int x = std::clamp(tx[c], lo, std::max(lo, hi - tw[c]));
          dc.SetFont(*fonts[c]);
          dc.SetClippingRegion(lo, top, hi - lo, height);
          dc.DrawText(texts[c], x, top + (height - dc.GetTextExtent(texts[c]).y) / 2);
          dc.DestroyClippingRegion();
        }
      };
      dc.SetTextForeground(wxColour(255, 255, 255));
      {
        std::vector<wxString> titles;
        for (const tlist_column_t& c : m_spec.columns) titles.push_back(c.title);
        put_line(titles, std::vector<const wxFont*>(titles.size(), &header), 0, kHeaderHeight, 2);
      }
      const int shown = std::min(visible_rows(), int(m_rows.size()) - m_first);
      for (int i = 0; i < shown; ++i) {
        const int row = m_first + i;
        const int top = kHeaderHeight + i * kRowHeight;
        const bool selected = row == m_selected;
        if (selected || (row & 1)) {
          dc.SetBrush(wxBrush(selected ? wxColour(201, 162, 39) : wxColour(20, 40, 31)));
          dc.DrawRectangle(0, top, inner, kRowHeight);
        }
        dc.SetTextForeground(selected ? wxColour(20, 20, 20) : wxColour(230, 230, 230));
        const tlist_row_t& r = m_rows[size_t(row)];
        std::vector<wxString> texts;
        std::vector<const wxFont*> fonts;
        for (size_t c = 0; c < m_spec.columns.size() && c < r.cells.size(); ++c) {
          bool is_bold = false;
          texts.push_back(cell_text(r.cells[c], is_bold));
          fonts.push_back(is_bold ? &bold : &normal);
        }
        put_line(texts, fonts, top, kRowHeight, 3);
      }
      if (bar) {
        const int track = h - kHeaderHeight;
        const int n = int(m_rows.size());
        const int thumb = std::max(12, track * visible_rows() / std::max(1, n));
        const int pos = (track - thumb) * m_first / std::max(1, n - visible_rows());
        dc.SetBrush(wxBrush(wxColour(30, 36, 44)));
        dc.DrawRectangle(w - 8, kHeaderHeight, 8, track);
        dc.SetBrush(wxBrush(wxColour(150, 160, 172)));
        dc.DrawRoundedRectangle(w - 7, kHeaderHeight + pos, 6, thumb, 3);
      }
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.SetPen(wxPen(wxColour(201, 162, 39)));
      dc.DrawRectangle(0, 0, w, h);
    }
    if (!m_sprite) {
      m_sprite = new CSceneBitmap(&m_owner.get_scene());
      m_owner.get_scene().register_bitmap(m_sprite, LAYER_PANELS);
    }
    const bool visible = m_sprite->is_visible();
    if (visible) m_sprite->hide(false);
    wxImage mask(w, h);
    mask.SetRGB(wxRect(0, 0, w, h), 0, 0, 0);
    m_sprite->set_images(bmp.ConvertToImage(), mask, false, false, true);
    m_sprite->show_at(m_spec.rect.x, m_spec.rect.y, true);
  }

  CMyBase& m_owner;
  tlist_spec_t m_spec;
  std::vector<tlist_row_t> m_rows;
  CSceneBitmap* m_sprite = nullptr;
  int m_selected = -1;
  int m_first = 0;
  int m_sort_column = -1;
  bool m_ascending = true;
};

tourney_list_factory_t& list_factory()
{
  static tourney_list_factory_t factory;
  return factory;
}

}  // namespace

void set_tourney_list_factory(tourney_list_factory_t factory) { list_factory() = std::move(factory); }

std::unique_ptr<CTourneyList> make_tourney_list(CMyBase& owner, const tlist_spec_t& spec)
{
  if (list_factory()) return list_factory()(owner, spec);
  return std::make_unique<CTextList>(owner, spec);
}
