#include "table/table_window.h"

#include <wx/intl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <iterator>

#include "app/entropy.h"
#include "app/sound.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/chat_list_box.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/popup_menu.h"
#include "controls/scroll_bar.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "net/connection.h"
#include "net/events.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "net/timer_thread.h"
#include "platform/monotonic_clock.h"
#include "platform/quiet_timer.h"
#include "scene/fonts.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "table/seat_picture.h"
#include "table/seat_view.h"
#include "table/table_offers.h"
#include "ui/cards_money.h"
#include "ui/modal_stack.h"
#include "ui/picture_preload.h"
#include "ui/render_text.h"

namespace {

// One skinned button of the table: id, rectangle key, kind (0 push, 1
// check), look and tool tip.
struct table_button_t {
  int id;
  const char* key;
  int kind;
  const char* style;
};

const table_button_t kButtons[] = {
    {ID_TBL_MINI, "rect_btn_mini", 0, "qsmall"},
    {ID_TBL_LEAVE, "rect_btn_leave", 0, "qexit"},
    {ID_TBL_LOBBY, "rect_btn_lobby", 0, "qlobby"},
    {ID_TBL_TIMEBANK, "rect_btn_timebank", 0, "action_s"},
    {ID_TBL_BUYIN, "rect_btn_buyin", 0, "qbuyin"},
    {ID_TBL_STATS, "rect_btn_stats", 0, "qstats"},
    {ID_TBL_HISTORY, "rect_btn_history", 0, "qhistory"},
    {ID_TBL_FOLD, "rect_btn_fold", 0, "action"},
    {ID_TBL_CHECKCALL, "rect_btn_checkcall", 0, "action"},
    {ID_TBL_BETRAISE, "rect_btn_betraise", 0, "action"},
    {ID_TBL_FOLDSHOW, "rect_btn_foldshow", 0, "action"},
    {ID_TBL_DOUBLE, "rect_btn_dbetraise", 0, "action"},
    {BTN_RAISE_X2, "rect_slider_raise2", 0, "raise"},
    {BTN_RAISE_X3, "rect_slider_raise3", 0, "raise"},
    {BTN_RAISE_X5, "rect_slider_raise5", 0, "raise"},
    {BTN_RAISE_POT, "rect_slider_pot", 0, "raise"},
    {BTN_RAISE_ALLIN, "rect_slider_allin", 0, "raise"},
    {ID_TBL_CHK_CHAT, "rect_chk_chat", 1, "qchat"},
    {ID_TBL_CHK_OBSCHAT, "rect_chk_obschat", 1, "qobschat"},
    {300, "rect_chk_checkcall", 1, "default"},
    {301, "rect_chk_checkcalln", 1, "default"},
    {302, "rect_chk_betraise", 1, "default"},
    {303, "rect_chk_betraisen", 1, "default"},
    {304, "rect_chk_checkfold", 1, "default"},
    {ID_TBL_FOLD_ANY, "rect_chk_foldany", 1, "default"},
    {ID_TBL_SITOUT_NEXT, "rect_chk_sitoutnext", 1, "default"},
    {ID_TBL_AUTOPOST, "rect_chk_autopost", 1, "default"},
};

bool is_check_box(int id) { return id >= ID_TBL_PRE_CHECKCALL_ANY && id <= ID_TBL_CHK_OBSCHAT; }

bool is_quick_button(int id) { return id >= BTN_RAISE_X2 && id <= BTN_RAISE_ALLIN; }

constexpr int kLayerBoard = 2;
constexpr int kLayerText = 5;

}  // namespace

int street_of_stage(int32_t stage)
{
  if (stage >= 0 && stage <= 5) return 0;
  switch (stage) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 9: return 4;
  }
  return 5;
}

wxString limit_text(int32_t limit)
{
  switch (limit) {
    case LIMIT_NO: return _("No Limit");
    case LIMIT_POT: return _("Pot Limit");
    case LIMIT_FIXED: return _("Fixed Limit");
  }
  return wxString();
}

wxBEGIN_EVENT_TABLE(CDlgTabl, CTableTmpl)
  EVT_CLOSE(CDlgTabl::OnClose)
wxEND_EVENT_TABLE()

CDlgTabl::CDlgTabl(uint64_t id, CTableLobbyLink& lobby, cause_t cause, const wxString& history_root)
    : CTableTmpl(id, cause), m_model(id, lobby, history_root), m_lobby(lobby)
{
  for (int i = 0; i < kMaxSeats; ++i) m_seats[size_t(i)] = std::make_unique<CTablGamer>(*this, i);
  m_send = [](const tableEventIn& rec) { connect_send(&rec, nullptr, 0); };
  m_send_payload = [](const tableEventIn& rec, const std::string& payload) {
    connect_send(&rec, payload.data(), int(payload.size()));
  };
  m_chat_filter.dealer_level = dealer_level_of(lobby.registry_value("dealer_level"));
  m_clock = [] { return int64_t(get_tick_count64()); };
  m_timer_add = [this](int id, int period) { return add_timer(this, id, period); };
  m_timer_remove = [this](int id) { remove_timer(this, id); };
  m_ask = [this](const wxString& text, const wxString& caption, int style, int seconds, cause_t cause,
                 answer_t then) {
    // The room's questions, and its boxes with a count-down (a rebuy
    // break), run no loop: what the player answers meanwhile elsewhere acts
    // at once. Its notices go the same way through my_message_box.
    if (cause == cause_t::room && (seconds > 0 || msgbox_style(style).two_buttons)) {
      room_question_box(this, text, caption, style, seconds, 5104, std::move(then));
      return;
    }
    then(seconds > 0 ? my_message_box_timed(this, text, caption, style, seconds, 5104, cause)
                     : my_message_box(this, text, caption, style, cause));
  };
  for (int id : {TBL_TIMER_CLOSE, TBL_TIMER_REBUY, TBL_TIMER_BANNER, TBL_TIMER_COUNTDOWN, TBL_TIMER_TIME_BANK, TBL_TIMER_CLOCK,
                 TBL_TIMER_CHAT})
    m_timers[id] = std::make_unique<wxTimer>(this, id);
  m_yield_timer = std::make_unique<CQuietTimer>([this] { yield_done(); });
  m_broadcast_timer = std::make_unique<CQuietTimer>([this] { flush_broadcasts(); });
  m_opening_timer = std::make_unique<CQuietTimer>([this] { continue_opening(); });
  Bind(wxEVT_SERVER, &CDlgTabl::OnServerEvent, this);
  Bind(wxEVT_BUTTON, &CDlgTabl::OnButton, this);
  Bind(wxEVT_TIMER, &CDlgTabl::OnTimer, this);
  Bind(wxEVT_POKER, &CDlgTabl::OnPoker, this);
  Bind(wxEVT_PAINT, &CDlgTabl::OnPaint, this);
  Bind(wxEVT_RIGHT_DOWN, &CDlgTabl::OnRightDown, this);
  Bind(wxEVT_RIGHT_UP, &CDlgTabl::OnRightUp, this);
  Bind(wxEVT_MENU, &CDlgTabl::OnSeatMenu, this, ID_SEATMENU_NOTE, ID_SEATMENU_CLEAR_PREF_SEAT);
  Bind(wxEVT_ACTIVATE, &CDlgTabl::OnActivate, this);
  // A quick second press (a double click) may start a drag of the grip too.
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnLeftDown(e); });
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDlgTabl::OnCaptureLost, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { show_stats(); }, ID_TBL_STATS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { request_hand_history(); }, ID_TBL_HISTORY);
  init_seating();
}

void CDlgTabl::set_asker(instant_asker_t answers)
{
  m_ask = [answers = std::move(answers)](const wxString& text, const wxString& caption, int style, int seconds,
                                         cause_t cause, answer_t then) { then(answers(text, caption, style, seconds, cause)); };
}

CDlgTabl::~CDlgTabl()
{
  // The room's questions over the window are cancelled while it is whole.
  cancel_asked_over(this);
  // Nothing may arrive while the members go: the queue stops first.
  queue().stop();
  m_yield_timer.reset();
  m_broadcast_timer.reset();
  m_opening_timer.reset();
  if (m_backdrop_wake != 0) forget_preload_wake(m_backdrop_wake);
  thaw_rebuild();
  stop_animations();
  remove_all_timers(this);
  for (auto& t : m_timers) t.second->Stop();
  drop(m_clock_sprite);
  drop(m_time_bank);
  drop(m_banner);
  drop(m_grip);
  drop(m_slider_back);
  if (HasCapture()) ReleaseMouse();
  for (auto& s : m_seats) s.reset();
  m_dealer_label.reset();
  for (CSceneBitmap*& b : m_board) drop(b);
  for (CSceneBitmap*& p : m_pots) drop(p);
  drop_info();
  for (CSceneBitmap*& b : m_banner_sprites) drop(b);
  teardown_window_base();
  m_lobby.table_window_closed(get_id());
}

bool CDlgTabl::Create(wxWindow* parent)
{
  if (!CFrameBase::Create(parent, wxID_ANY, _("Table"), wxDefaultPosition, wxSize(400, 300),
                          wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN))
    return false;
  // The first initialisation stops at the background: no layout before the
  // seat count is known.
  init_window(true);
  return true;
}

wxString CDlgTabl::skin_section() const { return wxString::Format("table%d", m_model.table().seats); }

CImageButton* CDlgTabl::button(int id) const
{
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CDlgTabl::drop(CSceneBitmap*& sprite)
{
  if (!sprite) return;
  sprite->hide(true);
  sprite->release();
  sprite = nullptr;
}

// --- initialisation -------------------------------------------------------------

namespace {

wxString backdrop_file(int seats) { return skin_get_path(wxString::Format("table_%d.jpg", seats)); }

}  // namespace

std::vector<std::pair<wxString, int>> table_button_styles()
{
  std::vector<std::pair<wxString, int>> out;
  for (const table_button_t& b : kButtons) {
    std::pair<wxString, int> style(b.style, b.kind);
    if (std::find(out.begin(), out.end(), style) == out.end()) out.push_back(style);
  }
  return out;
}

void preload_table_backdrop(const void* payload, size_t size)
{
  CPayloadReader r(payload, size);
  if (const std::optional<pokerTableState> t = read_table_state(r, 0)) preload_picture(backdrop_file(t->seats));
}

bool CDlgTabl::init_background()
{
  if (get_init_count() == 0 || !m_model.has_snapshot()) return false;
  set_background_file(backdrop_file(m_model.table().seats));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgTabl::create_controls()
{
  while (m_controls_made < kControlParts) create_controls_part(m_controls_made);
}

// The controls in parts (an opening window makes them on separate turns of
// the main loop): the buttons a third at a time, then the rest.
void CDlgTabl::create_controls_part(int part)
{
  if (part != m_controls_made) return;
  ++m_controls_made;
  constexpr size_t kCount = std::size(kButtons);
  if (part < 3) {
    for (size_t i = kCount * size_t(part) / 3; i < kCount * size_t(part + 1) / 3; ++i) {
      const table_button_t& b = kButtons[i];
      auto* button = new CImageButton;
      button->Create(this, b.id, wxPoint(-1, -1), wxDefaultSize, "default");
      button->SetLabel(wxString());
      m_buttons[b.id] = button;
      const bool action = b.id >= ID_TBL_FOLD && b.id <= ID_TBL_DOUBLE;
      const bool box = is_check_box(b.id) && b.id != ID_TBL_CHK_CHAT && b.id != ID_TBL_CHK_OBSCHAT;
      if (action || box || b.id == ID_TBL_TIMEBANK || is_quick_button(b.id)) button->Hide();
    }
    return;
  }
  if (part == 3) {
    create_boxes();
    m_slider = new CMyScrollBar("raise");
    // A slider's thumb has the skin's size whatever the range.
    m_slider->Create(this, ID_TBL_SLIDER, wxPoint(0, 0), wxSize(200, 22), SB_STYLE_FIXED_THUMB);
    m_slider->Hide();
    Bind(wxEVT_SCROLL_CHANGED, &CDlgTabl::OnSlider, this, ID_TBL_SLIDER);
    return;
  }
  m_chat_box = new CMyListBox;
  m_chat_box->Create(this, ID_TBL_CHAT_LIST, wxPoint(8, 466), wxSize(316, 64));
  m_chat_box->set_max_lines(CChatHistory::kMaxLines);
  m_chat_box->set_show_cards_option([this] { return m_lobby.option("opt_show_chat_cards"); });
  m_chat_edit = new CMyTextCtrl;
  m_chat_edit->Create(this, ID_TBL_CHAT_EDIT, wxString(), wxPoint(8, 534), wxSize(316, 20));
  // Bound on the edit itself, so Enter is seen before the edit's own keys.
  m_chat_edit->Bind(wxEVT_CHAR, &CDlgTabl::OnChatKey, this);

  m_dealer_box = new CMyComboBox;
  m_dealer_box->Create(this, ID_TBL_DEALER_LEVEL, wxString(), wxPoint(330, 534), wxSize(110, 20), 0, nullptr,
                       wxCB_READONLY);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (m_dealer_box) choose_dealer_level(m_dealer_box->get_selection());
  }, ID_TBL_DEALER_LEVEL);
}

// The dealer-level box right of the chat edit: its items in the current
// language, the selection from the window's dealer level.
void CDlgTabl::place_dealer_box()
{
  if (!m_dealer_box) return;
  wxRect r = skin_rect("table", "rect_combo_dealer", wxRect(330, 534, 110, 20));
  get_scene().scale_rect(r);
  m_dealer_box->set_font_size(scene_font_size(12, &get_scene()));
  m_dealer_box->move(r.x, r.y);
  m_dealer_box->set_size(r.width, r.height);
  m_dealer_box->clear();
  m_dealer_box->append(_("Silent"));
  m_dealer_box->append(_("Normal"));
  m_dealer_box->append(_("All"));
  const int level = m_chat_filter.dealer_level;
  m_dealer_box->set_selection(level == 1 ? 0 : level == 2 ? 1 : 2);
  // Its label, right-aligned against the box, in the current language.
  m_dealer_label = std::make_unique<CMyStaticText>(&get_scene());
  const int lw = get_scene().scale(90);
  m_dealer_label->Create(this, wxID_ANY, _("Dealer:"), wxPoint(r.x - lw - get_scene().scale(4), r.y),
                         wxSize(lw, r.height), ST_ALIGN_RIGHT | ST_VCENTRE, "handids");
  m_dealer_label->Show(m_dealer_box->IsShown());
}

void CDlgTabl::choose_dealer_level(int index)
{
  const int level = dealer_level_of_index(index);
  m_lobby.set_registry_value("dealer_level", wxString::Format("%d", level));
  if (m_dealer_box && m_dealer_box->get_selection() != index) m_dealer_box->set_selection(index);
  chat_filter_t filter = m_chat_filter;
  filter.dealer_level = level;
  set_chat_filter(filter);
}

void CDlgTabl::place_chat()
{
  if (!m_chat_box || !m_chat_edit) return;
  // Fonts follow the scene's scale; the list re-wraps its lines at its new
  // size and keeps showing the newest line when it did.
  const bool bottom = m_chat_box->is_at_bottom();
  m_chat_box->set_font_size(11);
  wxRect r = skin_rect("table", "rect_listbox_chat", wxRect(8, 466, 316, 64));
  get_scene().scale_rect(r);
  m_chat_box->move(r.x, r.y);
  m_chat_box->set_size(r.width, r.height);
  m_chat_box->init_back();
  m_chat_box->init_scroll_bar();
  if (bottom) m_chat_box->scroll_to_bottom();
  wxRect e = skin_rect("table", "rect_edit_chat", wxRect(8, 534, 316, 20));
  get_scene().scale_rect(e);
  m_chat_edit->set_font_size(scene_font_size(12, &get_scene()));
  m_chat_edit->set_rect(e);
  m_chat_edit->init_back();
}

void CDlgTabl::OnPaint(wxPaintEvent& event)
{
  // A new chat line repaints the chat box (the edit's caret its edit), and
  // the toolkit asks the window below for the same rectangle first: the
  // box, its bar and the edit paint every pixel of theirs (the scene under
  // them included), so what they cover whole is not composed twice.
  wxRegion left = GetUpdateRegion();
  const wxWindow* bar = m_chat_box ? m_chat_box->scroll_bar() : nullptr;
  for (const wxWindow* covering : {static_cast<const wxWindow*>(m_chat_box), bar, static_cast<const wxWindow*>(m_chat_edit)})
    if (covering && covering->IsShown()) left.Subtract(covering->GetRect());
  if (left.IsEmpty()) return;
  ++m_scene_paints;
  event.Skip();
}

void CDlgTabl::add_chat_line(const wxString& markup, int32_t category)
{
  // In arrival order with the broadcast lines not yet drawn.
  m_burst.lines.push_back(chat_entry_t{markup, category});
  // A record's lines wait while the records behind it are queued, so a fast
  // chat is laid out and drawn once per pass, not once per line; the chat
  // timer shows them one frame later at the latest. Any other line (a
  // notice, a test's) is shown at once.
  if (!m_in_record)
    flush_chat();
  else if (!m_timers[TBL_TIMER_CHAT]->IsRunning())
    m_timers[TBL_TIMER_CHAT]->StartOnce(kChatFrameMs);
}

void CDlgTabl::add_chat_lines(const std::vector<chat_entry_t>& lines)
{
  if (!m_chat_box) return;
  std::vector<const wxString*> shown;
  for (const chat_entry_t& l : lines)
    if (m_chat_filter.shows(l.category)) shown.push_back(&l.text);
  if (shown.empty()) return;
  ++m_chat_passes;
  // Lines the box would drop again at once are not laid out at all.
  const size_t keep = size_t(CChatHistory::kMaxShown);
  if (shown.size() > keep) shown.erase(shown.begin(), shown.end() - std::ptrdiff_t(keep));
  m_chat_box->add_lines(shown, CChatHistory::kMaxShown);
}

void CDlgTabl::refilter_chat()
{
  m_burst.lines.clear();  // the history below holds them already
  m_timers[TBL_TIMER_CHAT]->Stop();
  if (!m_chat_box) return;
  const bool bottom = m_chat_box->is_at_bottom();
  m_chat_box->clear();
  for (const wxString& line : m_model.chat().shown(m_chat_filter)) m_chat_box->append_line(line, false);
  if (bottom) m_chat_box->scroll_to_bottom();
  m_chat_box->update_scroll_range(false);
  m_chat_box->Refresh();
  // New lines that waited for their drawing are in this one.
  m_chat_box->show_changes();
}

void CDlgTabl::set_chat_filter(const chat_filter_t& filter)
{
  m_chat_filter = filter;
  refilter_chat();
}

void CDlgTabl::send_chat()
{
  if (!m_chat_edit) return;
  apply(m_model.send_chat(m_chat_edit->get_value()));
  m_chat_edit->set_value(wxString());
}

void CDlgTabl::on_enter()
{
  wxWindow* focus = wxWindow::FindFocus();
  if (!focus || m_leaving) return;
  if (focus == m_chat_edit) send_chat();
  else if (m_raise_edit && focus == m_raise_edit) apply(m_model.enter_raise(m_raise_edit->get_value()));
}

void CDlgTabl::OnChatKey(wxKeyEvent& event)
{
  const int code = event.GetKeyCode();
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
    send_chat();
    return;
  }
  event.Skip();
}

void CDlgTabl::layout()
{
  for (int part = 0; part < kLayoutParts; ++part) layout_part(part);
}

// The layout in parts of a few milliseconds each (an opening window runs
// them on separate turns of the main loop).
void CDlgTabl::layout_part(int part)
{
  constexpr size_t kCount = std::size(kButtons);
  switch (part) {
    case 0:
      for (const table_button_t& b : kButtons) {
        skin_button_t s;
        s.key = b.key;
        s.section = "table";
        s.kind = b.kind;
        s.style = b.style;
        s.button = button(b.id);
        skin_buttons().push_back(s);
      }
      [[fallthrough]];
    case 1:
    case 2:
      // The buttons a third at a time.
      place_buttons(kCount * size_t(part) / 3, kCount * size_t(part + 1) / 3);
      break;
    case 3: place_chat(); break;
    case 4: {
      place_dealer_box();
      const bool tournament = is_tournament_table(get_id());
      const struct {
        int id;
        wxString tip;
      } tips[] = {
          {ID_TBL_MINI, _("Switch to small view")},
          {ID_TBL_LEAVE, _("Leave table")},
          {ID_TBL_LOBBY, _("View Lobby")},
          {ID_TBL_BUYIN, tournament ? _("Rebuy/Add-on") : _("Add more money")},
          {ID_TBL_STATS, _("Hand stats")},
          {ID_TBL_HISTORY, _("Hand history")},
      };
      for (const auto& t : tips)
        if (CImageButton* b = button(t.id)) b->set_tooltip(t.tip);
      if (CImageButton* b = button(ID_TBL_TIMEBANK)) b->SetLabel(_("Time bank"));
      if (CImageButton* b = button(ID_TBL_MINI)) b->Hide();
      break;
    }
    case 5: place_slider(); break;
    case 6: layout_boxes(); break;
  }
}

// The raise group: its back picture (slider_back.png stretched with
// 1-pixel insets to rect_slider_back), the slider and the quick buttons
// placed relative to the back, the amount edit at its own place.
void CDlgTabl::place_slider()
{
  const wxRect back = skin_rect("table", "rect_slider_back", wxRect(0, 0, 0, 0));
  drop(m_slider_back);
  if (back.width > 0 && back.height > 0) {
    wxRect at = back;
    get_scene().scale_rect(at);
    auto* pic = new CSceneBitmap(nullptr);
    if (pic->Initialize(skin_get_path("slider_back.png"), wxString()) && pic->image().is_ok() && at.width > 0 &&
        at.height > 0) {
      const wxRect src(0, 0, pic->image().width(), pic->image().height());
      const wxRect insets(1, 1, 1, 1);
      CMyBitmap img, msk;
      stretch_nine_patch(insets, src, at.width, at.height, pic->image().image(), img);
      stretch_nine_patch(insets, src, at.width, at.height, pic->mask().image(), msk);
      if (img.is_ok() && msk.is_ok()) {
        m_slider_back = new CSceneBitmap(&get_scene());
        m_slider_back->set_mybitmaps(img, msk, false, false, false);
        m_slider_back->set_layer(LAYER_BACKGROUND);
        m_slider_back->set_flags(SBF_NO_HIT);
        m_slider_back->x() = at.x;
        m_slider_back->y() = at.y;
        if (m_raise_open) m_slider_back->show(false);
      }
    }
    pic->release();
  }
  const wxPoint base = back.GetTopLeft();
  if (m_slider) {
    wxRect r = skin_rect("table", "rect_slider_scroll", wxRect(6, 4, 204, 22));
    r.Offset(base);
    get_scene().scale_rect(r);
    m_slider->move(r.x, r.y);
    m_slider->set_size(r.width, r.height);
  }
  static const char* const quick[] = {"rect_slider_raise2", "rect_slider_raise3", "rect_slider_raise5",
                                      "rect_slider_pot", "rect_slider_allin"};
  for (int i = 0; i < 5; ++i) {
    CImageButton* b = button(BTN_RAISE_X2 + i);
    if (!b) continue;
    wxRect r = skin_rect("table", quick[i], wxRect(0, 0, 0, 0));
    r.Offset(base);
    get_scene().scale_rect(r);
    b->Move(r.x, r.y);
  }
}

void CDlgTabl::post_initialize()
{
  for (int part = 0; part < kPostInitParts; ++part) post_initialize_part(part);
}

void CDlgTabl::post_initialize_part(int part)
{
  if (part == 0) {
    get_scene().set_auto_refresh(true);
    m_sounds.load([](const wxString& name) { return skin_get_path(name); });
    // The scale or the language may be new: every seat is drawn afresh.
    for (auto& s : m_seats) s->invalidate();
    return;
  }
  // A seat at a time.
  if (part <= kMaxSeats) {
    draw_seat(part - 1);
    return;
  }
  switch (part - kMaxSeats) {
    case 1:
      draw_board();
      draw_pots();
      show_buttons();
      if (m_raise_open) show_quick_buttons();
      show_boxes();
      show_clock(false);
      show_time_bank();
      update_title();
      break;
    // show_info, a sprite at a time.
    case 2: show_total_pot(); break;
    case 3: show_rake(); break;
    case 4: show_hand_ids(); break;
    case 5: show_start_countdown(); break;
    case 6: show_level_info(); break;
    case 7: show_banners(); break;
    case 8: show_hand_strength(); break;
    case 9:
      redraw_won_piles();
      rebuild_banners();
      show_chat_label();
      show_grip();
      break;
  }
}

// --- opening ----------------------------------------------------------------------

namespace {

bool has_snapshot(const table_effects_t& fx)
{
  for (const table_effect_t& e : fx)
    if (e.kind == table_effect_kind::snapshot) return true;
  return false;
}

}  // namespace

bool CDlgTabl::opens_window(const table_effects_t& fx) const
{
  return !m_shown_once && get_init_count() > 0 && has_snapshot(fx);
}

// A drag of the grip paints its own picture and lays the window out when it
// ends: a snapshot during the drag is taken at once, as before.
bool CDlgTabl::rebuilds_window(const table_effects_t& fx) const
{
  return m_shown_once && !m_resizing && backdrop_ready() && has_snapshot(fx);
}

// The window stays on the screen with the picture it shows until it is
// built again, so no half-built frame shows: it is frozen (the toolkit
// paints nothing of it), and its steps, like an opening's, run ahead of the
// toolkit's layout and drawing on the main loop. Input is still taken
// between them.
void CDlgTabl::begin_rebuild()
{
  m_opening->shown = true;
  close_seat_menu();
  if (!m_rebuild_frozen) {
    m_rebuild_frozen = true;
    Freeze();
  }
}

void CDlgTabl::thaw_rebuild()
{
  if (!m_rebuild_frozen) return;
  m_rebuild_frozen = false;
  Thaw();
}

// The steps of an opening, in order: the controls (while the backdrop may
// still be decoding), the backdrop, the layout's parts, post_initialize's
// parts, the end of the initialisation and the picture made ready for the
// first paint.
int CDlgTabl::opening_steps() const { return kControlParts + 1 + kLayoutParts + kPostInitParts + 1 + kPaintParts; }

void CDlgTabl::opening_step(int step)
{
  if (step < kControlParts) {
    create_controls_part(step);
    return;
  }
  step -= kControlParts;
  if (step == 0) {
    bool composed = true;
    m_opening->initialized = init_step_background(false, composed);
    // The controls are made already: the base counts them made.
    if (m_opening->initialized) init_step_controls();
    return;
  }
  if (!m_opening->initialized) return;
  step -= 1;
  if (step < kLayoutParts) {
    layout_part(step);
    return;
  }
  step -= kLayoutParts;
  if (step < kPostInitParts) {
    post_initialize_part(step);
    return;
  }
  step -= kPostInitParts;
  if (step == 0)
    init_step_end();
  else
    prepare_paint(step - 1, kPaintParts);
}

void CDlgTabl::take_snapshot()
{
  m_start_seconds = m_model.table().start_seconds;
  m_front_stacks = {};
  m_fresh_stacks = true;
  // A new seat count means a new background and section (an open seat
  // menu speaks of the old seats).
  close_seat_menu();
}

void CDlgTabl::continue_opening()
{
  if (!m_opening) return;
  // The window is going: the record goes with it (the queue has stopped).
  if (m_leaving) {
    m_opening.reset();
    return;
  }
  opening_t& o = *m_opening;
  if (o.step == kControlParts && backdrop_pending()) {
    // The decode's end posts the next turn.
    if (m_backdrop_wake == 0)
      m_backdrop_wake = wake_after_preload([this] {
        m_backdrop_wake = 0;
        m_opening_timer->start_soon();
      });
    return;
  }
  const int64_t start = monotonic_us();
  bool ran = false;
  while (o.step < opening_steps()) {
    const int64_t step_start = monotonic_us();
    opening_step(o.step++);
    ran = true;
    // A step that fills most of a frame on its own is worth knowing of.
    if (const int64_t took = monotonic_us() - step_start; took > kSlowStepUs)
      debug_print("table: opening step %d took %.1f ms\n", o.step - 1, double(took) / 1000.0);
    if (monotonic_us() - start >= kOpeningSliceUs) break;
    if (o.step == kControlParts && backdrop_pending()) break;
  }
  // The record itself, with the window's showing, on a turn of its own.
  if (o.step < opening_steps() || ran) {
    m_opening_timer->start_soon();
    return;
  }
  finish_opening();
}

bool CDlgTabl::backdrop_pending()
{
  opening_t& o = *m_opening;
  const wxString backdrop = backdrop_file(m_model.table().seats);
  // A shown window's backdrop decodes on the worker too (the lobby starts
  // the first one's), once the worker is free: another window's decode
  // would be waited for.
  if (o.shown && !o.preloaded && !preloaded_picture_pending(backdrop)) {
    if (picture_preload_busy()) return true;
    preload_picture(backdrop);
    o.preloaded = true;
  }
  // The main loop runs on meanwhile (taking it now would wait for the decode).
  return preloaded_picture_pending(backdrop);
}

void CDlgTabl::finish_opening()
{
  const std::unique_ptr<opening_t> o = std::move(m_opening);
  if (o->relayout) {
    relayout_done(true);
    queue().done(*o->relayout);
    return;
  }
  ++m_handled;
  start_slice();
  const bool outer = m_in_record;
  m_in_record = true;
  m_prebuilt = o->initialized;
  finish_record(*o->event, o->before, o->fx, outer);
  m_prebuilt = false;
}

// --- records ----------------------------------------------------------------------

// Every record of this table, one at a time from the record queue; the
// record is released when its effects are applied.
void CDlgTabl::OnServerEvent(wxServerEvent& event)
{
  start_slice();
  // A dialog a record opens runs later records inside this one.
  const bool outer = m_in_record;
  m_in_record = true;
  const tableEventOut h = *event.get_record();
  const size_t size = size_t(std::max(event.get_payload_size(), 0));
  const before_t before = capture_before(int(uint32_t(h.w[0]) & ~kPayloadFlag));
  const table_effects_t fx = m_model.handle(h, event.get_payload(), size);
  if (!m_leaving && (opens_window(fx) || rebuilds_window(fx))) {
    // The first snapshot: the hidden window builds itself over the next
    // turns of the main loop, a few milliseconds at a time, and the record
    // is applied (and counts as handled) once it is built. The queue holds
    // the records behind it meanwhile. A later snapshot builds the shown
    // window again the same way, behind its frozen picture.
    m_opening = std::make_unique<opening_t>();
    m_opening->event.reset(static_cast<wxServerEvent*>(event.Clone()));
    m_opening->before = before;
    m_opening->fx = fx;
    if (m_shown_once) begin_rebuild();
    take_snapshot();
    m_in_record = outer;
    m_slice_start_ms = 0;  // the main loop runs before the next step
    continue_opening();
    return;
  }
  ++m_handled;
  finish_record(event, before, fx, outer);
}

void CDlgTabl::finish_record(wxServerEvent& event, const before_t& before, const table_effects_t& fx, bool outer)
{
  const tableEventOut h = *event.get_record();
  const size_t size = size_t(std::max(event.get_payload_size(), 0));
  // A new hand starts the stacks in front afresh.
  if (before.msg == MSG_NEW_HAND && !fx.empty()) m_front_stacks = {};
  if (!m_leaving && !fx.empty()) {
    m_applying_msg = before.msg;
    m_current = &event;
    apply(fx);
    // A box or dialog released the record early: later records have played
    // meanwhile, so nothing of this one is animated any more.
    const bool released = m_current == nullptr;
    m_current = nullptr;
    m_applying_msg = 0;
    // An animation pauses the queue before the record is released.
    if (!released && !m_leaving) start_animation(before, h, event.get_payload(), size);
  }
  // A window built again shows its new picture.
  thaw_rebuild();
  keep_own_seat();
  // The collected bets have left (their flight drew them): the next
  // street's bets make stacks of their own.
  if (before.msg == MSG_COLLECT_BETS && !fx.empty()) m_front_stacks = {};
  m_in_record = outer;
  // The chat lines of the records handled so far are drawn once no record
  // waits behind them (or by the chat timer).
  if (!m_burst.lines.empty() && queue().queued() == 0) flush_chat();
  end_slice_when_due();
  queue().done(event);
}

void CDlgTabl::start_slice()
{
  if (m_slice_start_ms == 0) m_slice_start_ms = int64_t(monotonic_ms());
}

void CDlgTabl::end_slice_when_due()
{
  // No record waits: the main loop runs before the next one comes.
  if (queue().queued() == 0) {
    m_slice_start_ms = 0;
    return;
  }
  if (m_leaving || m_paused_by_anim || m_paused_to_yield ||
      int64_t(monotonic_ms()) - m_slice_start_ms < kRecordSliceMs)
    return;
  m_paused_to_yield = true;
  queue().pause();
  // A timer of the main loop: it fires once the loop has drawn and taken
  // the input that waited.
  m_yield_timer->start_once(1);
}

void CDlgTabl::yield_done()
{
  m_slice_start_ms = 0;
  if (!m_paused_to_yield) return;
  m_paused_to_yield = false;
  if (!m_leaving && !m_paused_by_anim) queue().resume();
}

void CDlgTabl::apply(const table_effects_t& fx)
{
  bool seats = false, board = false, pots = false, buttons = false, boxes = false, seats_own = false;
  bool snapshot = false;
  auto redraw = [&] {
    if (seats) draw_seats();
    if (board) draw_board();
    // The pots of a collect are drawn when the bets have reached them.
    if (pots && m_applying_msg != MSG_COLLECT_BETS) draw_pots();
    if (buttons) show_buttons();
    if (boxes) show_boxes();
    if (seats || board || seats_own) show_hand_strength();
    seats = board = pots = buttons = boxes = seats_own = false;
    m_fresh_stacks = false;
    flush_damage();
  };
  for (const table_effect_t& e : fx) {
    if (m_leaving) return;
    switch (e.kind) {
      case table_effect_kind::snapshot: {
        take_snapshot();
        // An opening window was built for this snapshot already.
        if (m_prebuilt)
          m_prebuilt = false;
        else
          init_window(false);
        const bool first = !m_shown_once;
        if (first) {
          m_shown_once = true;
          const wxSize size = GetClientSize();
          if (size.x > 0) SetClientSize(design_size().x > 0 ? design_size() : size);
          CentreOnScreen();
          move_off_other_tables();
        }
        Show();
        // The first snapshot brings the window up as its opener asked; a
        // later one is the room's.
        bring_to_front(first ? opened_by() : cause_t::room);
        step_back_opener();
        enable_history_button();
        seats = board = pots = buttons = true;
        snapshot = true;
        break;
      }
      case table_effect_kind::seat:
        if (e.seat >= 0 && e.seat < kMaxSeats) draw_seat(e.seat);
        // The own fold or muck ends the hand's strength text.
        if (e.seat >= 0 && e.seat == m_model.my_seat()) seats_own = true;
        break;
      case table_effect_kind::all_seats:
      case table_effect_kind::deal: seats = true; break;
      case table_effect_kind::board: board = true; break;
      case table_effect_kind::pots: pots = true; break;
      case table_effect_kind::buttons: buttons = true; break;
      case table_effect_kind::title: update_title(); break;
      case table_effect_kind::turn:
        m_raise_open = false;  // a new turn opens the raise controls afresh
        m_model.set_turn_started(m_clock());
        add_to_turn_list();
        show_noactivate(false);
        break;
      case table_effect_kind::turn_over: activate_next(); break;
      case table_effect_kind::leave_turn_list: remove_from_turn_list(); break;
      case table_effect_kind::sound:
        // The collected bets sound when they reach the pot (collect_finish).
        if (!(m_applying_msg == MSG_COLLECT_BETS && e.text == "collectchips.wav")) play(e.text, e.force);
        break;
      case table_effect_kind::send: {
        tableEventIn rec = e.record;
        if (e.entropy) rec.w[4] = int32_t(entropy_take());
        if (e.payload.empty())
          m_send(rec);
        else
          m_send_payload(rec, e.payload);
        break;
      }
      case table_effect_kind::chat_line: add_chat_line(e.text, e.category); break;
      case table_effect_kind::preactions: boxes = true; break;
      case table_effect_kind::clock: show_clock(e.force); break;
      case table_effect_kind::time_bank: show_time_bank(); break;
      case table_effect_kind::stats: show_stats_text(); break;
      case table_effect_kind::info:
        show_level_info();
        show_banners();
        break;
      case table_effect_kind::message_box:
      case table_effect_kind::buy_in:
      case table_effect_kind::offer_rebuy:
        // A box or a dialog: the table is drawn (and shown, when it was
        // built again) and the record released first, so later records
        // play on underneath.
        redraw();
        thaw_rebuild();
        release_record();
        run_effect(e);
        break;
      case table_effect_kind::request_seat:
      case table_effect_kind::show_login:
      case table_effect_kind::banner:
      case table_effect_kind::close_timer:
      case table_effect_kind::countdown: run_effect(e); break;
    }
  }
  if (m_applying_msg == MSG_NEW_HAND) {
    m_start_seconds = 0;
    show_hand_ids();
    show_start_countdown();
    show_level_info();
  }
  redraw();
  if (snapshot) report_seat_places();
  keep_own_seat();
}

// Where each seat's picture is drawn, for whoever drives the window from
// outside (the client's tests click a free seat there): one line,
// "SEAT=X,Y,W,H,free" or ",taken" per seat shown.
void CDlgTabl::report_seat_places() const
{
  wxString places;
  for (int i = 0; i < m_model.table().seats && i < kMaxSeats; ++i) {
    const CSceneBitmap* plate = seat_view(i).seat_image_sprite();
    if (!plate || !plate->is_visible()) continue;
    places += wxString::Format(" %d=%d,%d,%d,%d,%s", i, plate->x(), plate->y(), plate->width(), plate->height(),
                               m_model.seat(i).state.is_free() ? "free" : "taken");
  }
  debug_print("table %llX: seats%s\n", static_cast<unsigned long long>(get_id()),
              static_cast<const char*>(places.utf8_str()));
}

void CDlgTabl::keep_own_seat()
{
  const int seat = m_model.my_seat();
  if (seat == get_my_seat()) return;
  set_my_seat(seat);
  debug_print("table %llX: own seat %d\n", static_cast<unsigned long long>(get_id()), seat);
}

// --- drawing ----------------------------------------------------------------------

void CDlgTabl::draw_seats()
{
  for (int i = 0; i < kMaxSeats; ++i) draw_seat(i);
}

seat_scene_t CDlgTabl::seat_scene_of(int seat) const
{
  seat_scene_t sc;
  sc.place = m_model.place_of(seat);
  sc.section = skin_section();
  sc.game = m_model.table().game;
  sc.dealer = seat == m_model.table().button;
  sc.cents = m_model.real_money();
  sc.deck = m_lobby.deck_id();
  sc.tournament = is_tournament_table(get_id());
  sc.watcher = m_model.my_seat() < 0;
  sc.own = seat == m_model.my_seat();
  sc.chip_label = m_lobby.option("opt_show_chip_amount");
  sc.small = is_small();
  return sc;
}

void CDlgTabl::draw_seat(int seat)
{
  if (!backdrop_ready() || seat >= m_model.seat_count()) {
    m_seats[size_t(seat)]->clear();
    return;
  }
  seat_view_t v = m_model.seat(seat);
  // Cards still flying to the seat and won chips still on their way are
  // not there yet.
  if (m_deal_running) {
    const int pending = std::min<int>(m_deal_anim.pending(seat), int(v.state.cards.size()));
    v.state.cards.resize(v.state.cards.size() - size_t(pending));
  }
  v.state.chips = clamp_money(int64_t(v.state.chips) - m_award_pending[size_t(seat)]);
  // While a pot waits at its winners (no animation) only the winners glow.
  if (m_award_running && m_award_anim.total() < 0) v.acting = m_award_pending[size_t(seat)] > 0;
  seat_scene_t sc = seat_scene_of(seat);
  seat_picture(m_lobby, v.state, sc.picture);
  // A snapshot's chips in front are drawn from stacks of their own.
  front_stacks_t fresh{};
  m_seats[size_t(seat)]->draw(v, sc, m_fresh_stacks ? fresh : m_front_stacks);
  draw_note_icon(seat);
  show_seat_tooltip(seat, v);
  if (seat == m_model.my_seat() || seat == m_hover_seat) show_hover_cards();
}

void CDlgTabl::picture_loaded(int user_id)
{
  if (!backdrop_ready()) return;
  bool drawn = false;
  for (int i = 0; i < m_model.seat_count(); ++i) {
    const pokerSeatState& st = m_model.seat(i).state;
    if (st.is_free() || st.user_id != user_id || !seat_picture_allowed(m_lobby, st.name)) continue;
    draw_seat(i);
    drawn = true;
  }
  if (drawn) flush_damage();
}

void CDlgTabl::draw_board()
{
  for (CSceneBitmap*& b : m_board) drop(b);
  if (!backdrop_ready()) return;
  const auto& board = m_model.table().board;
  for (int i = 0; i < kBoardSize; ++i) {
    if (board[size_t(i)] >= 52) continue;
    CSceneBitmap*& s = m_board[size_t(i)];
    s = new CSceneBitmap(&get_scene());
    initialize_card(s, board[size_t(i)], m_lobby.deck_id(), false);
    s->set_layer(kLayerBoard);
    // The one community card of a stud hand lies in the middle place.
    const int place = is_stud_game(m_model.table().game) ? 3 : i + 1;
    const wxPoint p = skin_pos(skin_section(), wxString::Format("pos_community_card%d", place), wxPoint(0, 0));
    s->show_at(p.x, p.y, false);
  }
}

void CDlgTabl::draw_pots()
{
  for (CSceneBitmap*& p : m_pots) drop(p);
  if (backdrop_ready()) {
    const pokerTableState& t = m_model.table();
    for (int i = 0; i < t.pot_count && i < kMaxPots; ++i) show_pot(i);
  }
  show_total_pot();
  show_rake();
}

void CDlgTabl::show_buttons()
{
  const action_buttons_t& b = m_model.buttons();
  // The raise controls: opened at position 0 when the turn offers a free
  // bet or raise; kept where the player moved them while it runs.
  if (b.raise_controls != m_raise_open) {
    m_raise_open = b.raise_controls;
    if (m_raise_open && m_slider) {
      m_slider->Show();
      place_slider();  // sized while shown: a hidden control keeps its old size
      // The thumb is drawn for the new range and at position 0 from the start.
      m_slider->set_range(std::max(1, raise_slider_range(m_model.raise_limits())), true);
      if (!m_slider->set_position(0, true, false)) m_slider->init();
    }
    if (m_slider) m_slider->Show(m_raise_open);
    if (m_slider_back) {
      m_slider_back->hide(false);
      if (m_raise_open) m_slider_back->show(false);
    }
    if (m_raise_edit) {
      m_raise_edit->Show(m_raise_open);
      if (m_raise_open) {
        show_raise_text();
        // Where a player clicks to type an amount or a line (tests).
        const wxRect r = m_raise_edit->GetRect();
        const wxRect c = m_chat_edit ? m_chat_edit->GetRect() : wxRect();
        debug_print("table: raise edit at %d,%d %dx%d, chat edit at %d,%d %dx%d\n", r.x, r.y, r.width, r.height, c.x,
                    c.y, c.width, c.height);
        if (m_slider && m_slider->second_button()) {
          const wxRect track = m_slider->GetRect(), up = m_slider->second_button()->GetRect();
          debug_print("table: raise slider at %d,%d %dx%d, its right arrow at %d,%d %dx%d\n", track.x, track.y,
                      track.width, track.height, up.x, up.y, up.width, up.height);
        }
      }
    }
    show_quick_buttons();
  }
  if (CImageButton* tb = button(ID_TBL_TIMEBANK)) tb->Show(m_model.time_bank_button());
  for (int i = 0; i < kActionButtons; ++i) {
    CImageButton* button = this->button(kFirstActionButton + i);
    if (!button) continue;
    const wxString& label = b.labels[size_t(i)];
    if (label.empty()) {
      button->Hide();
    } else {
      button->SetLabel(label);
      button->Show();
    }
  }
}

// The quick raise buttons as the raise controls open (and again at every
// layout while they are open: the long labels need the window at 75 % or more).
void CDlgTabl::show_quick_buttons()
{
  const quick_buttons_t quick = m_model.quick_buttons(get_scene().scale(100) >= 75);
  for (int id = BTN_RAISE_X2; id <= BTN_RAISE_ALLIN; ++id) {
    CImageButton* q = button(id);
    if (!q) continue;
    const int i = id - BTN_RAISE_X2;
    q->SetLabel(i < 3 ? quick.labels[size_t(i)] : id == BTN_RAISE_POT ? _("Pot") : _("All-in"));
    q->Enable(quick.enabled[size_t(i)]);
    q->Show(m_raise_open);
  }
}

void CDlgTabl::update_title()
{
  const wxString title = m_model.title();
  SetTitle(title.empty() ? _("Table") : title);
}

// --- input ------------------------------------------------------------------------

void CDlgTabl::click(int id)
{
  if (id >= ID_TBL_FOLD && id <= ID_TBL_DOUBLE) {
    // A click too soon after the buttons appeared is taken for a stray one.
    if (click_too_early(m_clock(), m_model.turn().started_ms)) return;
    if (fold_needs_question(id, m_model.buttons()) && !confirm_fold()) return;
    apply(m_model.click(id));
    return;
  }
  if (is_quick_button(id)) {
    table_effects_t fx;
    if (auto position = m_model.quick_raise(id, fx)) {
      if (m_slider) m_slider->set_position(*position, true, false);
      apply(fx);
      show_raise_text();
    }
    return;
  }
  if (id == ID_TBL_TIMEBANK) {
    apply(m_model.request_time_bank());
    return;
  }
  if (is_check_box(id)) {
    box_clicked(id);
    return;
  }
  if (id == ID_TBL_LEAVE) Close();
  if (id == ID_TBL_LOBBY) on_lobby_button();
  // ID_TBL_MINI: the small view is not offered; the button stays hidden.
}

void CDlgTabl::slide(int position)
{
  if (m_slider) m_slider->set_position(position, true, false);
  apply(m_model.slide_raise(m_slider ? m_slider->get_position() : position));
  show_raise_text();
}

void CDlgTabl::OnSlider(wxScrollEvent& event)
{
  apply(m_model.slide_raise(event.GetPosition()));
  show_raise_text();
}

void CDlgTabl::OnButton(wxCommandEvent& event)
{
  const int id = event.GetId();
  // The button took the keyboard with the press; once its work is done
  // (an action button hides), the keys typed next go to the chat.
  CallAfter(&CDlgTabl::keep_typing_target);
  if ((id >= ID_TBL_FOLD && id <= ID_TBL_DOUBLE) || id == ID_TBL_LEAVE || id == ID_TBL_TIMEBANK ||
      id == ID_TBL_LOBBY || id == ID_TBL_MINI || is_quick_button(id) || is_check_box(id))
    click(id);
  else
    event.Skip();
}

void CDlgTabl::OnClose(wxCloseEvent& event)
{
  // A close that cannot be refused (the session ends) asks nothing.
  if (!event.CanVeto())
    leave();
  else
    request_close(cause_t::player);
}

void CDlgTabl::request_close(cause_t cause)
{
  if (m_leaving) return;
  // The close timer may fire while the question is still open: one at a time.
  if (m_asking_leave) return;
  const wxString question = m_model.leave_question();
  if (question.empty()) {
    leave();
    return;
  }
  m_asking_leave = true;
  wxWeakRef<CDlgTabl> self(this);
  m_ask(question, _("Confirm leave"), kStyleYesNoAsk, 0, cause, [self](int answer) {
    if (!self) return;
    self->m_asking_leave = false;
    if (answer == 5103) self->leave();
  });
}

void CDlgTabl::leave()
{
  if (m_leaving) return;
  // A dialog of this window still runs: leave when the last one closed.
  if (modal_count() > 0) {
    m_leave_pending = true;
    set_notify_at_zero(true);
    return;
  }
  m_leaving = true;
  for (auto& t : m_timers) t.second->Stop();
  // Order: the history first, then no further record, then the server told.
  queue().pause();
  stop_animations();
  const table_effects_t fx = m_model.leave();
  for (const table_effect_t& e : fx)
    if (e.kind == table_effect_kind::send) m_send(e.record);
  remove_from_turn_list();
  queue().stop();
  thaw_rebuild();
  Destroy();
}
