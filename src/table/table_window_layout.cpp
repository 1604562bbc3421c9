// Laying the table window out again (a language change or a new size,
// delivered through the record queue so that it keeps its place among the
// records) and the lobby button.
#include <wx/intl.h>

#include "common/debug.h"
#include "controls/popup_menu.h"
#include "net/connection.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "net/msg_ids.h"
#include "table/table_window.h"
#include "ui/keyboard_owner.h"
#include "ui/record_routing.h"
#include "ui/window_cascade.h"

#include <wx/display.h>

// The whole initialisation runs again (controls placed, every sprite
// rebuilt from the table state) and the window takes the scene's size.
void CDlgTabl::reinit_window(bool show)
{
  close_seat_menu();
  Freeze();
  init_window(false);
  Thaw();
  relayout_done(show);
  if (show && m_shown_once) Update();
}

void CDlgTabl::relayout_done(bool show)
{
  // A drag-resize's stretched picture gives way to the table laid out anew
  // (a drag still running keeps painting its picture).
  if (m_resizing)
    get_scene().set_auto_refresh(false);
  else
    set_resize_snapshot(nullptr);
  const int w = get_scene().screen().width(), h = get_scene().screen().height();
  if (w > 0 && h > 0) SetClientSize(w, h);
  thaw_rebuild();
  if (show && m_shown_once) {
    Show();
    Refresh(false);
  }
}

void CDlgTabl::rebuild_banners()
{
  drop_banner();
  for (banner_id id : {banner_id::centre, banner_id::break_time, banner_id::hand_by_hand, banner_id::notice}) {
    CSceneBitmap*& sprite = m_banner_sprites[size_t(id)];
    const table_banner_t& b = m_model.banners().get(id);
    // A timed notice has had its moment; a lasting banner is drawn again.
    if (b.text.empty() || b.show != banner_show::shown) {
      drop(sprite);
      continue;
    }
    table_effect_t e;
    e.kind = table_effect_kind::banner;
    e.value = int32_t(id);
    e.text = b.text;
    e.category = int32_t(b.show);
    draw_banner(e);
  }
}

void CDlgTabl::OnLanguageChanged(wxPokerEvent& event)
{
  if (m_leaving || !m_model.has_snapshot()) {
    queue().done(event);
    return;
  }
  // A drag still running paints its own picture: laid out at once.
  if (!m_shown_once || m_resizing || !backdrop_ready()) {
    reinit_window(true);
    queue().done(event);
    return;
  }
  // Built again over the next turns of the main loop behind the picture it
  // shows; the event is released (and the records behind it go on) once the
  // window is complete.
  m_opening = std::make_unique<opening_t>();
  m_opening->relayout.reset(static_cast<wxPokerEvent*>(event.Clone()));
  begin_rebuild();
  m_slice_start_ms = 0;
  continue_opening();
}

void CDlgTabl::step_back_opener()
{
  const uint64_t id = get_id();
  if (is_tournament_table(id)) {
    if (auto* w = dynamic_cast<CMyBase*>(find_table_window(id & ~uint64_t(0x3FF)))) w->minimize();
  } else if (auto* lobby = dynamic_cast<CMyBase*>(get_main_frame())) {
    lobby->minimize();
  }
}

// A tournament table brings its tournament's window forward, or asks the
// server to open it (record 21 with the tournament's id); a cash table
// brings the lobby forward.
void CDlgTabl::on_lobby_button()
{
  const uint64_t id = get_id();
  if (is_tournament_table(id)) {
    const uint64_t tournament = id & ~uint64_t(0x3FF);
    if (auto* w = dynamic_cast<CTableTmpl*>(find_table_window(tournament))) {
      w->show_noactivate(true);
      return;
    }
    tableEventIn rec;
    rec.w[0] = MSG_JOIN_TABLE;
    rec.set_id(tournament);
    note_player_opens(tournament);
    m_send(rec);
    return;
  }
  if (auto* lobby = dynamic_cast<CMyBase*>(get_main_frame())) lobby->bring_to_front(cause_t::player);
}

void CDlgTabl::move_off_other_tables()
{
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  std::vector<wxPoint> taken;
  for (const auto* node = table_windows().first(); node; node = node->next)
    if (auto* other = dynamic_cast<wxWindow*>(node->data); other && other != this && other->IsShown())
      taken.push_back(other->GetPosition());
  const wxPoint at = cascade_position(area, GetSize(), taken);
  if (at != GetPosition()) Move(at);
}
