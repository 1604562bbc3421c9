// The skinned tab strip: a row of tabs, each with a title and optionally a
// page window shown while its tab is selected. The control is a borderless
// child window that paints its owner's composite image; the tabs are
// sprites of the owner's scene (background in layer 1, labels in layer 2).
// A click queues wxEVT_COMMAND_LEFT_CLICK and then selects the tab, which
// queues wxEVT_NOTEBOOK_PAGE_CHANGED (old selection -1) to the owner's
// window. GUI thread only.
#pragma once

#include "controls/tab_strip.h"
#include "scene/my_bitmap.h"
#include "ui/default_attributes.h"

#include <wx/control.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CMyBase;
class CSceneBitmap;

class CMyTabCtrl : public wxControl {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  // Loads "tabctrl.png" from the skin; a missing picture leaves the tab
  // backgrounds empty.
  CMyTabCtrl();
  // Releases every tab's sprites; the pages belong to their parent.
  ~CMyTabCtrl() override;

  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // The new tab's index; -1 for a page that already has a tab or a 21st
  // tab. The first tab is selected at once; later pages are hidden.
  int add_tab(wxWindow* page, const wxString& title);
  // Makes the page of a tab added without one when the tab is chosen,
  // before the old page is hidden: pages nobody looks at are never made. The
  // maker returns the page (made hidden), or null for none.
  using page_maker_t = std::function<wxWindow*(int index)>;
  void set_page_maker(page_maker_t maker) { m_page_maker = std::move(maker); }
  // Puts the tabs' pictures on top of their layers again (and draws those
  // on show there). The selected tab's picture reaches one row into what
  // lies below the strip; controls made after the strip would otherwise
  // cover that row.
  void restack();
  // Out-of-range indexes are ignored. Hides the old page, shows the new,
  // shows the control and queues the page-changed notification.
  void select_tab(int index);
  int get_selection() const { return m_strip.selection(); }
  void set_tab_label(int index, const wxString& title);
  wxString get_tab_label(int index) const { return m_strip.title(index); }
  int get_tab_count() const { return m_strip.count(); }
  int get_hover() const { return m_strip.hover(); }
  // Left edge and width of a tab in the control's window (tests, layout).
  wxRect tab_rect(int index) const;
  bool Show(bool show = true) override;

  // The sprites of tab i: 0 background, 1 label, 2 highlighted label.
  CSceneBitmap* tab_sprite(int index, int which) const;

private:
  struct sprites_t {
    CSceneBitmap* background = nullptr;
    CSceneBitmap* label = nullptr;
    CSceneBitmap* label_h = nullptr;
  };

  void render_tab(int index);
  void release_tab(sprites_t& s);
  void hide_tab(int index);
  void show_tab(int index, int x, int y, bool highlight);
  // Shows tab i at its place, with or without the highlight.
  void redraw_tab(int index, bool highlight);
  void set_hover(int index);
  void queue_to_owner(wxEvent* event);

  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);

  CMyBase* m_owner = nullptr;
  CTabStrip m_strip;
  page_maker_t m_page_maker;
  std::vector<sprites_t> m_sprites;
  CMyBitmap m_tab_image;

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
