// Drag-resizing the table window by its grip. While the player drags, the
// window paints a stretched snapshot of the table; on release the scene's
// scale becomes the new width over the design width and a re-layout
// (POKER_EVT_LANGUAGE) goes to the front of the record queue, so the whole
// table is drawn again at the new scale before the next record.
#include <wx/intl.h>

#include "common/skin_path.h"
#include "controls/popup_menu.h"
#include "net/events.h"
#include "scene/scene_bitmap.h"
#include "table/table_resize.h"
#include "table/table_window.h"

// Unscaled at the bottom-right corner of the screen image: the grip keeps
// its size at any scale.
void CDlgTabl::show_grip()
{
  drop(m_grip);
  const CMyBitmap& screen = get_scene().screen();
  if (!screen.is_ok()) return;
  auto* grip = new CSceneBitmap(&get_scene());
  if (!grip->Initialize(skin_get_path("resize.png"), wxString())) {
    grip->release();
    return;
  }
  grip->set_layer(LAYER_PANELS);
  grip->show_at_unscaled(screen.width() - grip->width(), screen.height() - grip->height(), true);
  m_grip = grip;
}

bool CDlgTabl::grip_pressed(const wxPoint& p)
{
  // Not while the window builds itself again (its scale is being used).
  if (m_opening) return false;
  // A snapshot left from a resize whose re-layout has not run yet goes.
  if (resize_snapshot()) {
    set_resize_snapshot(nullptr);
    get_scene().set_auto_refresh(true);
    Refresh(false);
  }
  const wxSize client = GetClientSize();
  const CMyBitmap& screen = get_scene().screen();
  // Only a press on the grip itself (the bottom-right corner) starts a drag.
  if (m_resizing || !m_grip || p.x <= client.x - m_grip->width() || p.y <= client.y - m_grip->height() ||
      !screen.is_ok())
    return false;
  m_resize_start = wxPoint(p.x - client.x, p.y - client.y);
  set_resize_snapshot(std::make_unique<wxBitmap>(screen.image(), 24));
  m_resizing = true;
  if (!HasCapture()) CaptureMouse();
  get_scene().set_auto_refresh(false);
  return true;
}

bool CDlgTabl::grip_released()
{
  if (!m_resizing) return false;
  if (HasCapture()) ReleaseMouse();
  finish_resize();
  return true;
}

// The capture may go to another window (a dialog, the window manager): the
// drag ends where it stands. The capture is gone already; nothing to release.
void CDlgTabl::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
  if (m_seat_popup && m_seat_popup->is_open())
    m_seat_popup->capture_lost();
  else if (m_resizing)
    finish_resize();
  else
    event.Skip();
}

void CDlgTabl::OnMouseMove(wxMouseEvent& event)
{
  if (m_seat_popup && m_seat_popup->OnMouseMove(event)) return;
  const wxPoint p = event.GetPosition();
  if (m_resizing) {
    if (!event.LeftIsDown()) {
      if (HasCapture()) ReleaseMouse();
      finish_resize();
      return;
    }
    const wxSize image(get_scene().screen().width(), get_scene().screen().height());
    const wxSize size = drag_resize_size(p.x, m_resize_start.x, design_size().x, image);
    if (size != GetClientSize()) {
      SetClientSize(size);
      Refresh(false);
    }
    return;
  }
  const wxSize client = GetClientSize();
  if (m_grip && p.x > client.x - m_grip->width()) {
    SetCursor(wxCursor(p.y > client.y - m_grip->height() ? wxCURSOR_SIZENWSE : wxCURSOR_SIZEWE));
    return;
  }
  hover(p);
  CTableTmpl::OnMouseMove(event);
}

void CDlgTabl::finish_resize()
{
  if (!m_resizing) return;
  m_resizing = false;
  const wxSize client = GetClientSize();
  const CMyBitmap& screen = get_scene().screen();
  if (!resize_needs_layout(client, wxSize(screen.width(), screen.height()))) {
    set_resize_snapshot(nullptr);
    get_scene().set_auto_refresh(true);
    Refresh(false);
    Update();
    return;
  }
  get_scene().set_scale(client.x, design_size().x);
  if (resize_snapshot()) show_wait_notice();
  // Before any record still waiting, never in the middle of one.
  queue().push(wxPokerEvent(POKER_EVT_LANGUAGE), true);
}

// The stretched table with a black "Please wait..." box in its middle,
// painted until the re-layout replaces it: the scene still holds the table
// at the old size, which must not show in the new window. Painted now: the
// re-layout that follows keeps the window's picture as it is.
void CDlgTabl::show_wait_notice()
{
  const wxSize client = GetClientSize();
  const wxBitmap* old = resize_snapshot();
  if (client.x <= 0 || client.y <= 0 || !old || !old->IsOk()) return;
  set_resize_notice(_("Please wait..."));
  Refresh(false);
  Update();
}
