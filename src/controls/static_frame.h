// The borderless skinned frame (tiled "msg_back.jpg" with a two-line
// border) and the gauge: a progress bar that shows the owner's scene
// behind a bevelled bar. GUI thread only.
#pragma once

#include "ui/default_attributes.h"
#include "ui/dlg_base.h"

#include <wx/control.h>

#include <memory>

class CMyStaticFrame : public CDlgBase {
public:
  explicit CMyStaticFrame(cause_t cause) : CDlgBase(cause) {}
  bool Create(CMyBase* owner, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size);
  bool init_background() override;
  // A black one-pixel outline around the client area and a (200,200,200)
  // one inside it, on the scene's composite picture.
  void draw_border();
};

// The bar width of a gauge `width` wide: width x value / (range - 1),
// product in 64 bits, never below 0 nor above width; a range of 1 (or less)
// fills the whole width.
int gauge_bar_width(int width, int value, int range);

class CMyGauge : public wxControl {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  CMyGauge() = default;
  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size);
  // Below 1: ignored. A value above the new range is lowered to it.
  void set_range(int range);
  // Stored when 0 <= value < range (a negative value counts as 0).
  void set_value(int value);
  int get_range() const { return m_range; }
  int get_value() const { return m_value; }

private:
  void OnPaint(wxPaintEvent& event);

  CMyBase* m_owner = nullptr;
  int m_range = 100;
  int m_value = 0;

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
