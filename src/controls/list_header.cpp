#include "controls/list_header.h"

#include "common/skin_path.h"
#include "controls/list_ctrl.h"
#include "platform/child_window.h"
#include "scene/image_cache.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/my_base.h"
#include "ui/render_text.h"
#include "ui/text_fit.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The smallest size a title is drawn in to fit its column.
constexpr int kMinTitleHeight = 9;

CMyScene* scene_of(CMyListCtrl* list)
{
  CMyBase* owner = list ? list->get_owner() : nullptr;
  return owner ? &owner->get_scene() : nullptr;
}

}  // namespace

CMyHeaderCtrl::CMyHeaderCtrl(CMyListCtrl* list, wxWindowID id) : m_list(list)
{
  // Hidden from the start with a list made hidden.
  if (list && !list->IsShown()) wxWindow::Show(false);
  if (list && list->GetParent() &&
      wxControl::Create(list->GetParent(), id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                        wxDefaultValidator, "control"))
    SetBackgroundStyle(wxBG_STYLE_PAINT);
  auto* tmp = new CSceneBitmap(nullptr);
  if (tmp->Initialize(skin_get_path("sort.png"), wxString())) {
    m_sort_image = tmp->image();
    m_sort_mask = tmp->mask();
  }
  tmp->release();
  if (GetHandle() && list) {
    const wxRect r = list->GetRect();
    SetSize(r.x, r.y - header_height(), r.width, header_height());
  }
  Bind(wxEVT_PAINT, &CMyHeaderCtrl::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_LEFT_UP, &CMyHeaderCtrl::OnLeftUp, this);
}

CMyHeaderCtrl::~CMyHeaderCtrl()
{
  for (column_sprites_t& c : m_columns) release(c);
  if (m_arrow) m_arrow->release();
}

const ListHeaderModel& CMyHeaderCtrl::model() const { return m_list->model().header(); }

void CMyHeaderCtrl::release(column_sprites_t& c)
{
  if (c.background) c.background->release();
  if (c.title) c.title->release();
  c = column_sprites_t();
}

int CMyHeaderCtrl::add_column(const wxString& title, int weight)
{
  return m_list->model().add_column(title, weight);  // comes back through sync()
}

int CMyHeaderCtrl::add_column_aligned(const wxString& title, int weight, int alignment)
{
  return m_list->model().add_column(title, weight, alignment);
}

bool CMyHeaderCtrl::delete_column(int index)
{
  if (index < 0 || index >= get_column_count()) return false;
  // The column's sprites go first, so that the re-placing that follows
  // the model's change sees the remaining columns in their order.
  if (size_t(index) < m_columns.size()) {
    release(m_columns[size_t(index)]);
    m_columns.erase(m_columns.begin() + index);
  }
  const bool deleted = m_list->model().delete_column(index);
  if (!deleted) sync();  // refused: the column's sprites come back
  return deleted;
}

bool CMyHeaderCtrl::set_column_text(int index, const wxString& title)
{
  return m_list->model().set_column_text(index, title);
}

bool CMyHeaderCtrl::set_column_format(int index, int alignment)
{
  return m_list->model().set_column_format(index, alignment);
}

int CMyHeaderCtrl::get_column_format(int index) const { return model().get_column_format(index); }

bool CMyHeaderCtrl::get_column_rect(int index, wxRect& rect) const
{
  const wxSize s = GetSize();
  return model().get_column_rect(index, s.x, s.y, rect);
}

bool CMyHeaderCtrl::set_sort(int column, bool ascending) { return m_list->model().set_sort(column, ascending); }

int CMyHeaderCtrl::get_sort_column() const { return model().get_sort_column(); }

bool CMyHeaderCtrl::is_ascending() const { return model().is_ascending(); }

int CMyHeaderCtrl::get_column_count() const { return model().get_column_count(); }

CSceneBitmap* CMyHeaderCtrl::background_sprite(int column) const
{
  return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].background : nullptr;
}

CSceneBitmap* CMyHeaderCtrl::title_sprite(int column) const
{
  return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].title : nullptr;
}

void CMyHeaderCtrl::show_sprite(CSceneBitmap* s, int x, int y)
{
  if (!s) return;
  // Already on show just there: hiding and showing it again would compose
  // the same pixels twice.
  if (s->is_visible() && s->x() == x && s->y() == y && IsShown()) return;
  s->hide();
  s->x() = x;
  s->y() = y;
  if (IsShown() && s->image().is_ok()) s->show_at_unscaled(x, y);
}

void CMyHeaderCtrl::sync()
{
  if (m_sync_holds > 0) {
    m_sync_pending = true;
    return;
  }
  m_sync_pending = false;
  CMyScene* scene = scene_of(m_list);
  if (!scene) return;
  const int n = get_column_count();
  while (m_columns.size() > size_t(n)) {
    release(m_columns.back());
    m_columns.pop_back();
  }
  m_columns.resize(size_t(n));
  const wxPoint at = GetPosition();
  const int arrow_w = m_sort_image.is_ok() ? m_sort_image.width() / 2 : 0;
  for (int i = 0; i < n; ++i) {
    column_sprites_t& c = m_columns[size_t(i)];
    wxRect r;
    get_column_rect(i, r);
    if (r.width <= 0) {
      // A column of no width (weight 0) shows nothing: its picture would
      // stand left of the column, over the list's frame.
      release(c);
      continue;
    }
    if (!c.background || c.background_width != r.width) {
      if (!c.background) c.background = new CSceneBitmap(scene);
      // Only the column's width of the picture, its right end, may show:
      // sprites are not clipped to the header window, and a list that does
      // not start at the window's left edge must not paint left of itself.
      // The part is cut straight out of the decoded picture, which is not
      // copied whole for it.
      const wxString file = skin_get_path("hdrctrl.png");
      CMyBitmap cached, cached_mask;
      const bool loaded = image_cache_peek(file, wxString(), cached, cached_mask);
      const wxImage& full = cached.image();
      const wxImage& full_mask = cached_mask.image();
      if (loaded && full.IsOk() && full.GetWidth() > r.width && full_mask.IsOk() &&
          full_mask.GetSize() == full.GetSize()) {
        const wxRect part(full.GetWidth() - r.width, 0, r.width, full.GetHeight());
        c.background->set_images(full.GetSubImage(part), full_mask.GetSubImage(part), false, false, false);
      } else {
        c.background->Initialize(file, wxString());
      }
      c.background->set_layer(LAYER_CONTROLS);
      c.background_width = r.width;
    }
    // The picture sits at the column's right end, not stretched.
    show_sprite(c.background, at.x + r.x + r.width - c.background->width(), at.y + r.y);
    const wxString& text = model().column(i)->text;
    // A title's text ends 2 px short of the sort arrow in the sort column
    // (the arrow stands 4 px from the edge) and of the column's right edge in
    // the others, which for the last column is the scroll bar's: the text
    // starts after the title's own margin.
    text_style_t st("headerctrl");
    const int margin = st.spacing_in_pixels ? std::clamp(st.hspace, 0, 1000) : 0;
    const int end = r.width - 2 - (i == get_sort_column() && arrow_w > 0 ? arrow_w + 4 : 0);
    const int room = std::max(1, end - 3 - margin);
    if (!c.title || c.rendered != text || c.rendered_width != room) {
      if (c.title) c.title->release();
      c.title = new CSceneBitmap(scene);
      st.maxw = room;
      // A title too wide for its column (a short word in a narrow column)
      // is drawn a size smaller until it fits, every letter still there;
      // only below the smallest size is it cut. The trial runs are not
      // reported as cut texts.
      {
        auto observer = set_text_cut_observer({});
        text_style_t one_line = st;
        one_line.maxw = INT_MAX;
        render_text(c.title, false, text, one_line);
        while (c.title->width() - 2 * margin > st.maxw && one_line.height > kMinTitleHeight) {
          --one_line.height;
          render_text(c.title, false, text, one_line);
        }
        st.height = one_line.height;
        set_text_cut_observer(std::move(observer));
      }
      render_text(c.title, false, text, st);
      if (!text.empty() && c.title->height() > r.height)
        report_text_cut({text, "wrapped out of its box", r.height, c.title->height()});
      c.rendered = text;
      c.rendered_width = room;
    }
    show_sprite(c.title, at.x + r.x + 3, at.y + r.y + r.height / 2 - c.title->height() / 2);
  }
  render_sort_arrow();
  Refresh(false);
}

void CMyHeaderCtrl::render_sort_arrow()
{
  if (m_arrow) m_arrow->release();
  m_arrow = new CSceneBitmap(scene_of(m_list));
  const int w2 = m_sort_image.is_ok() ? m_sort_image.width() / 2 : 0;
  const int h = m_sort_image.is_ok() ? m_sort_image.height() : 0;
  if (w2 <= 0 || h <= 0) return;
  const int sx = is_ascending() ? w2 : 0;
  CMyBitmap img, msk;
  img.create(w2, h, true, 0);
  msk.create(w2, h, true, 255);
  img.BitBlt(0, 0, w2, h, m_sort_image.image(), sx, 0, BLT_COPY);
  msk.BitBlt(0, 0, w2, h, m_sort_mask.image(), sx, 0, BLT_COPY);
  m_arrow->set_mybitmaps(img, msk, false, false, false);
  m_arrow->set_layer(LAYER_PANELS);
  wxRect r;
  if (!get_column_rect(get_sort_column(), r)) return;  // no sort column: never shown
  const wxPoint at = GetPosition();
  show_sprite(m_arrow, at.x + r.x + r.width - 1 - w2 - 3, at.y + r.height / 2 - h / 2);
}

bool CMyHeaderCtrl::Show(bool show)
{
  const bool changed = show_child_in_place(*this, show);
  for (column_sprites_t& c : m_columns)
    for (CSceneBitmap* s : {c.background, c.title})
      if (s) {
        s->hide();
        if (show && s->image().is_ok()) s->show_at_unscaled(s->x(), s->y());
      }
  if (m_arrow) {
    m_arrow->hide();
    wxRect r;
    if (show && m_arrow->image().is_ok() && get_column_rect(get_sort_column(), r))
      m_arrow->show_at_unscaled(m_arrow->x(), m_arrow->y());
  }
  (void)changed;
  return true;
}

void CMyHeaderCtrl::OnPaint(wxPaintEvent& event)
{
  CMyBase* owner = m_list ? m_list->get_owner() : nullptr;
  if (owner && owner->paint(event)) {
    wxPaintDC dc(this);
    owner->paint_region(dc, this, GetPosition());
  }
}

void CMyHeaderCtrl::OnLeftUp(wxMouseEvent& event)
{
  // Not passed on.
  if (m_list) m_list->model().header_click(event.GetPosition().x);
}
