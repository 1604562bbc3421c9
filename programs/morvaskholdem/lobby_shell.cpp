/*
 * Receives the game server's records and the connection's notices on the main frame and passes
 * them on. A record goes to the first taker in a fixed order: a waiting dialog, the tourney
 * routing, the open table window with its id, and last a new table window if it is a ring table's
 * MSG_JOIN_OK. Closing takes two steps: quit() stops posting and cancels the dialogs, then
 * POKER_EVT_DIE_NOW leads to OnDieNow(), which closes the tables and destroys the frame. m_closing
 * marks that this has begun, and m_connected decides what the status plate shows.
 */
#include "lobby_shell.h"

#include "account/notice_texts.h"
#include "app/settings.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "net/connect_thread.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "net/records.h"
#include "scene/scene_bitmap.h"
#include "tourney/tourney_routing.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"
#include "table/table_window.h"
#include "table_link.h"

#include <wx/dcmemory.h>
#include <wx/intl.h>

#include <cstring>

wxBEGIN_EVENT_TABLE(CDlgLobby, CFrameBase)
  EVT_SERVER(CDlgLobby::OnServerEvent)
  EVT_CLOSE(CDlgLobby::OnClose)
  EVT_MENU(CDlgLobby::ID_EXIT, CDlgLobby::OnExitCommand)
  EVT_BUTTON(CDlgLobby::ID_EXIT, CDlgLobby::OnExitCommand)
wxEND_EVENT_TABLE()

CDlgLobby::CDlgLobby()
{
  Bind(wxEVT_POKER, &CDlgLobby::OnPokerEvent, this);
  // OnFirstPaint only watches: it skips the event so that the regular paint handling still runs.
  Bind(wxEVT_PAINT, &CDlgLobby::OnFirstPaint, this);
}

CDlgLobby::~CDlgLobby()
{
  // Clears the global link only if it still points here, so a lobby installed since then keeps its
  // own.
  if (tourney_lobby() == this) set_tourney_lobby(nullptr);
  if (m_status) m_status->release();
  m_status = nullptr;
}

bool CDlgLobby::init_background()
{
  set_background_file(skin_get_path("lobby_back.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgLobby::layout() { show_status(); }

bool CDlgLobby::get_opt_notify_my_turn() const { return settings_get_option("opt_notify_my_turn"); }

bool CDlgLobby::get_opt_show_chat_cards() const { return settings_get_option("opt_show_chat_cards"); }

// Every record of the game server, in arrival order (connection thread ->
// main frame gate -> here). Layout: tableEventOut, words 1 and 2 the 64-bit
// table or tournament id of per-table records.
void CDlgLobby::OnServerEvent(wxServerEvent& event)
{
  // Comes before the routing because the branches below return early, and a record for a dialog or
  // table also proves the link is alive.
  reset_silence_counter();
  const tableEventOut* rec = event.get_record();
  // The payload flag shares word 0 with the message id and must be masked off, or records with a
  // payload would match no id.
  const int msg = int(uint32_t(rec->w[0]) & ~kPayloadFlag);
  ++m_records;
  debug_print("lobby: record %d\n", msg);
  if (CDlgBase* waiter = find_waiter(msg)) {
    waiter->GetEventHandler()->ProcessEvent(event);
    return;
  }
  // Tourney records: 1064 opens a tournament window, 1072 and 67 go to the
  // window of the table's tourney.
  if (route_tourney_record(event)) return;
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(rec->id()))) {
    window->enqueue(event);
    return;
  }
  // The first snapshot of a ring table opens its window, which stays
  // hidden until it has read the snapshot.
  if (msg == MSG_JOIN_OK && (rec->id() & 0x3FF) == 0) {
    static CLobbyTableLink link;  // lives as long as the process: windows may go after the lobby
    // Only ids whose low ten bits are zero get here: 5120 (5 * 1024) does, 5121 does not.
    auto* table = new CDlgTabl(rec->id(), link);
    if (table->Create(nullptr)) {
      // Registered before the next record arrives, so that later records with this id find the
      // window in the lookup above and no second one is made.
      register_table_window(table);
      table->enqueue(event);
    } else {
      table->Destroy();
    }
    return;
  }
  // The lobby's own records come with the lobby; until then the rest is
  // dropped.
  show_status();
}

void CDlgLobby::OnPokerEvent(wxPokerEvent& event)
{
  switch (event.get_code()) {
  case POKER_EVT_CONNECTED:
    debug_print("lobby: CONNECTED\n");
    m_connected = true;
    show_status();
    break;
  case POKER_EVT_DISCONNECTED:
    debug_print("lobby: DISCONNECTED\n");
    m_connected = false;
    m_logged_in = false;
    show_status();
    break;
  case POKER_EVT_DIE_NOW:
    OnDieNow();
    break;
  case POKER_EVT_MODAL_DONE:
    // Takes up an exit that request_close() put off; without that flag the end of a dialog closes
    // nothing.
    if (notify_at_zero()) request_close();
    break;
  default:
    event.Skip();
    break;
  }
}

void CDlgLobby::OnFirstPaint(wxPaintEvent& event)
{
  event.Skip();
  if (m_painted || !backdrop_ready()) return;
  m_painted = true;
  CallAfter([] { debug_print("lobby: first frame painted\n"); });
}

void CDlgLobby::OnClose(wxCloseEvent& event)
{
  // A close that can be refused is vetoed and becomes an orderly quit(). Once m_closing is set,
  // further close events do nothing.
  if (event.CanVeto() && !m_closing) {
    event.Veto();
    quit();
    return;
  }
  if (!m_closing) OnDieNow();
}

void CDlgLobby::quit()
{
  if (m_closing) return;
  m_closing = true;
  debug_print("lobby: quit\n");
  connect_stop_posting();
  cancel_all_modals();
}

void CDlgLobby::request_close()
{
  // An exit during a dialog is only remembered; POKER_EVT_MODAL_DONE calls this method again.
  if (modal_count() > 0) {
    set_notify_at_zero(true);
    return;
  }
  set_notify_at_zero(false);
  wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
  close.SetEventObject(this);
  close.SetCanVeto(true);
  // Queued, not processed here, so the close runs from the event loop after the current handler
  // has returned. The queue owns and deletes the clone.
  wxQueueEvent(GetEventHandler(), close.Clone());
}

void CDlgLobby::OnDieNow()
{
  // Nothing is torn down under a running dialog; it takes another call to finish the close.
  if (modal_stack_count() != 0) {
    debug_print("lobby: DIE_NOW with %d dialogs running\n", modal_stack_count());
    return;
  }
  // Set before the loop so that table_window_closed() does not raise the lobby for each table that
  // goes.
  m_closing = true;
  // Every table and tournament window closes at once; each leaves the
  // registry as it goes.
  while (const CList<CRoutedWindow*>::node_t* node = table_windows().first()) {
    auto* window = dynamic_cast<CTableTmpl*>(node->data);
    if (!window) {
      unregister_table_window(node->data);
      continue;
    }
    wxPokerEvent close(POKER_EVT_CLOSE);
    window->GetEventHandler()->ProcessEvent(close);
    // Makes sure the first node changes on each pass, or the loop would not end.
    unregister_table_window(window);
  }
  m_logged_in = false;
  main_frame_close();  // no thread posts to us from here on
  debug_print("lobby: closing\n");
  Destroy();
}

void CDlgLobby::open_table(uint64_t id)
{
  if (id == 0) return;
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(id))) {
    window->bring_to_front();
    return;
  }
  // No window is made here: a ring table's opens when the server's MSG_JOIN_OK reaches
  // OnServerEvent().
  tableEventIn join;
  join.w[0] = MSG_JOIN_TABLE;
  join.set_id(id);
  connect_send(&join, nullptr, 0);
}

wxString CDlgLobby::points_name() const { return points_label; }

void CDlgLobby::show_login(uint64_t window_id)
{
  wxPokerEvent show(POKER_EVT_SHOW_LOGIN);
  show.resize_blob(8);
  // Low half first: id 0x100000002 is stored as the words 2 and 1.
  const uint32_t words[2] = {uint32_t(window_id), uint32_t(window_id >> 32)};
  std::memcpy(show.get_blob(), words, sizeof words);
  wxQueueEvent(this, show.Clone());
}

void CDlgLobby::table_window_closed(CTableTmpl* window)
{
  unregister_table_window(window);
  if (!m_closing) bring_to_front();
}

void CDlgLobby::show_status()
{
  if (!backdrop_ready()) return;
  const wxString text = m_connected ? _("Connected") : _("Not connected");
  const wxSize size(260, 34);
  wxBitmap bmp(size.x, size.y, 24);
  {
    // The inner block ends the DC's life, which frees the bitmap before ConvertToImage() reads it.
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(18, 38, 28)));
    dc.Clear();
    dc.SetPen(wxPen(m_connected ? wxColour(90, 200, 120) : wxColour(210, 90, 80), 2));
    dc.SetBrush(wxBrush(m_connected ? wxColour(90, 200, 120) : wxColour(210, 90, 80)));
    dc.DrawCircle(17, size.y / 2, 6);
    dc.SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetTextForeground(wxColour(236, 240, 236));
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, 32, (size.y - extent.y) / 2);
  }
  if (!m_status) m_status = new CSceneBitmap(&get_scene());
  const bool visible = m_status->is_visible();
  if (visible) m_status->hide(false);
  wxImage mask(size.x, size.y);
  mask.SetRGB(wxRect(0, 0, size.x, size.y), 0, 0, 0);
  m_status->set_images(bmp.ConvertToImage(), mask, false, false, false);
  m_status->x() = 16;
  // Keeps the plate 16 above the bottom edge: a scene 768 high gives 768 - 34 - 16 = 718.
  m_status->y() = get_scene().screen().height() - size.y - 16;
  get_scene().register_bitmap(m_status, LAYER_PANELS);
  m_status->show(true);
}
