/*
 * Shows a delayed tool tip: the constructor starts a one-shot timer, whose event calls open, which
 * wraps the text, sizes the pop-up and places it near the pointer. The layout computed there is
 * kept for paint, so both must use the same font. Parent and pop-up are held by weak references,
 * because the toolkit may destroy either window before this object goes.
 */
#include "controls/tooltip.h"

#include "scene/fonts.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include <algorithm>

namespace {
constexpr int kTooltipTimerId = 1001;
}

// A line is broken only after it has grown too wide, so lines may exceed max_width. With 10 pixels
// per character and max_width 25, "aa bb cc" passes the limit at its first blank, breaks at the
// second and gives "aa bb" and "cc"; the width is 50 + 8.
tooltip_layout_t wrap_tooltip(const wxString& text, int max_width,
                              const std::function<wxSize(const wxString&)>& measure)
{
  tooltip_layout_t out;
  int widest = 0;
  wxString line;
  bool over = false;
  auto note = [&](const wxString& l) {
    const wxSize s = measure(l);
    widest = std::max(widest, s.x);
    out.line_height = std::max(out.line_height, s.y);
    return s;
  };
  // Runs one step past the last character to store the final line, so an empty text still gives
  // one empty line.
  for (size_t i = 0, n = text.length();; ++i) {
    if (i == n || text[i] == '\n') {
      note(line);
      out.lines.push_back(line);
      if (i == n) break;
      line.clear();
      over = false;
      continue;
    }
    const wxUniChar c = text[i];
    const bool blank = c == ' ' || c == '\t';
    // The blank that causes the break is dropped.
    if (over && blank) {
      out.lines.push_back(line);
      line.clear();
      over = false;
      continue;
    }
    line += c;
    if (note(line).x > max_width) over = true;
  }
  // Text is drawn from (3, 3), so the extra 8 leaves 5 pixels at the right and below.
  out.width = widest + 8;
  out.height = int(out.lines.size()) * out.line_height + 8;
  return out;
}

CMyToolTip::CMyToolTip(CMyBase* owner, const wxString& text, int delay_ms, int max_width)
    : m_text(text), m_timer(this, kTooltipTimerId), m_delay(delay_ms), m_max_width(max_width)
{
  if (owner) m_parent = owner->get_window();
  m_font = get_font(scene_font_size(10, owner ? &owner->get_scene() : nullptr), wxFONTFAMILY_DEFAULT,
                    wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
  Bind(wxEVT_TIMER, &CMyToolTip::OnTimer, this, kTooltipTimerId);
  // A delay of zero or less becomes one millisecond, so opening still waits for the timer event.
  m_timer.StartOnce(std::max(1, delay_ms));
}

CMyToolTip::~CMyToolTip()
{
  m_timer.Stop();
  if (wxWindow* p = m_popup.get()) p->Destroy();
}

wxWindow* CMyToolTip::popup() const { return m_popup.get(); }

void CMyToolTip::open()
{
  // A direct call may come before the delay ends; the pending timer is then no longer needed.
  m_timer.Stop();
  if (m_popup || !m_parent) return;
  // A pop-up window never takes the focus from the window under it.
  auto* w = new wxPopupWindow(m_parent.get(), wxBORDER_NONE);
  // The theme's tool-tip colours may be translucent (a dark veil meant for a
  // composited desktop): drawn opaque here.
  const wxColour fg = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
  const wxColour bg = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
  w->SetForegroundColour(wxColour(fg.Red(), fg.Green(), fg.Blue()));
  w->SetBackgroundColour(wxColour(bg.Red(), bg.Green(), bg.Blue()));
  w->SetBackgroundStyle(wxBG_STYLE_PAINT);
  {
    wxClientDC dc(w);
    dc.SetFont(m_font);
    m_layout = wrap_tooltip(m_text, m_max_width, [&](const wxString& l) {
      wxCoord x = 0, y = 0;
      // An empty line is measured as a blank to keep its height, but counts as 0 wide.
      dc.GetTextExtent(l.empty() ? wxString(" ") : l, &x, &y);
      return wxSize(l.empty() ? 0 : x, y);
    });
  }
  w->SetClientSize(m_layout.width, m_layout.height);
  w->SetSize(m_layout.width, m_layout.height);
  w->Bind(wxEVT_PAINT, &CMyToolTip::paint, this);
  int cursor = wxSystemSettings::GetMetric(wxSYS_CURSOR_Y, w);
  // The metric may be unavailable; 16 then puts the pop-up 16 / 2 + 3 = 11 pixels below the
  // pointer position.
  if (cursor <= 0) cursor = 16;
  const wxPoint mouse = wxGetMousePosition();
  w->Move(mouse.x, mouse.y + cursor / 2 + 3);
  // Set before Show, because paint returns without drawing while m_popup is null.
  m_popup = w;
  w->Show();
}

void CMyToolTip::paint(wxPaintEvent&)
{
  wxWindow* w = m_popup.get();
  if (!w) return;
  wxPaintDC dc(w);
  const wxColour fg = w->GetForegroundColour(), bg = w->GetBackgroundColour();
  dc.SetPen(wxPen(fg, 1));
  dc.SetBrush(wxBrush(bg));
  // Fills the background as well as drawing the border; with wxBG_STYLE_PAINT nothing else erases
  // it.
  dc.DrawRectangle(wxRect(wxPoint(0, 0), w->GetClientSize()));
  dc.SetFont(m_font);
  dc.SetTextForeground(fg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (size_t k = 0; k < m_layout.lines.size(); ++k)
    dc.DrawText(m_layout.lines[k], 3, 3 + int(k) * m_layout.line_height);
}

void install_tooltip_window()
{
  set_tooltip_factory([](CMyBase& owner, const wxString& text, int delay, int max_width) {
    // The caller owns the tool tip, and dropping it stops the timer and closes the pop-up.
    return std::unique_ptr<CToolTipWindow>(new CMyToolTip(&owner, text, delay, max_width));
  });
}
