// The column header of a skinned list: a borderless child window above the
// list that shows the owner's scene under itself. Its pictures are sprites
// of the owner's scene: one "hdrctrl.png" background at each column's right
// end (not stretched), one title per column and the sort arrow (a half of
// "sort.png": left half descending, right half ascending). The columns and
// the sort state live in the list's model (ListHeaderModel); a click on a
// title re-sorts the list. GUI thread only.
#pragma once

#include "scene/my_bitmap.h"
#include "ui/default_attributes.h"

#include <wx/control.h>

#include <memory>
#include <vector>

class CMyListCtrl;
class CSceneBitmap;
class ListHeaderModel;

class CMyHeaderCtrl : public wxControl {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  // A child of the list's parent, placed in the 26 pixels above the list.
  CMyHeaderCtrl(CMyListCtrl* list, wxWindowID id);
  ~CMyHeaderCtrl() override;

  // -1 at the tenth column (the list keeps ten orders) or when the weight
  // total is negative.
  int add_column(const wxString& title, int weight);
  int add_column_aligned(const wxString& title, int weight, int alignment);
  bool delete_column(int index);
  bool set_column_text(int index, const wxString& title);
  bool set_column_format(int index, int alignment);
  int get_column_format(int index) const;
  // In header coordinates.
  bool get_column_rect(int index, wxRect& rect) const;
  bool set_sort(int column, bool ascending);
  int get_sort_column() const;
  bool is_ascending() const;
  int get_column_count() const;
  bool Show(bool show = true) override;
  // Clicks only: the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }

  // Re-places every sprite from the model (columns added, widths or the
  // sort changed).
  void sync();

  // Each column added or retitled re-places (and may render again) every
  // column's pictures. Code that changes several at once holds the
  // re-placing for the while and lets it run once at the end; holds nest.
  class sync_hold_t {
  public:
    explicit sync_hold_t(CMyHeaderCtrl* header) : m_header(header)
    {
      if (m_header) ++m_header->m_sync_holds;
    }
    ~sync_hold_t()
    {
      if (m_header && --m_header->m_sync_holds == 0 && m_header->m_sync_pending) m_header->sync();
    }
    sync_hold_t(const sync_hold_t&) = delete;
    sync_hold_t& operator=(const sync_hold_t&) = delete;

  private:
    CMyHeaderCtrl* m_header;
  };

  // For tests.
  CSceneBitmap* background_sprite(int column) const;
  CSceneBitmap* title_sprite(int column) const;
  CSceneBitmap* arrow_sprite() const { return m_arrow; }

private:
  struct column_sprites_t {
    CSceneBitmap* background = nullptr;
    int background_width = -1;  // the column width the background was cut for
    CSceneBitmap* title = nullptr;
    wxString rendered;  // the title text the sprite shows
    int rendered_width = -1;
  };
  const ListHeaderModel& model() const;
  void release(column_sprites_t& c);
  void render_sort_arrow();
  void show_sprite(CSceneBitmap* s, int x, int y);

  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  CMyListCtrl* m_list;
  std::vector<column_sprites_t> m_columns;
  CMyBitmap m_sort_image;
  CMyBitmap m_sort_mask;
  CSceneBitmap* m_arrow = nullptr;
  int m_sync_holds = 0;
  bool m_sync_pending = false;  // a sync was asked while held

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
