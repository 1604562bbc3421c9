// The table window's check boxes, raise edit, action clock, time bank,
// broadcast banner and close question on a real frame under Xvfb; the
// skin's control rectangles of the table do not overlap. Screenshots of
// the pre-selection boxes and of the running clock are written for
// inspection.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <cstring>

#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "common/typed_amount.h"
#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "controls/scroll_bar.h"
#include "controls/text_ctrl.h"
#include "net/events.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "table/seat_view.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "table_window_fixture.h"

namespace {

class AidsLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  wxString login = "Alice";
};

class TableAids : public TableWindowTest {
protected:
  CDlgTabl* open()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_asker([this](const wxString& text, const wxString& caption, int, int, cause_t) {
      asked.push_back(std::string((caption + "|" + text).utf8_str()));
      return answer;
    });
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  // The scripted hand's records before index `end` (turns not answered).
  void play_to(CDlgTabl* w, size_t end)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = 0; i < end; ++i) feed(w, hand[i].h, hand[i].payload);
  }
  static size_t turn_index(int n)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = 0; i < hand.size(); ++i)
      if (hand[i].turn && --n == 0) return i;
    return hand.size();
  }
  // Oak as a real-money table, Alice and Bob with €1,000 each, up to the
  // turn after the turn card, where Alice may check or bet €0.10 to €990.
  void play_real_money_turn(CDlgTabl* w)
  {
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 100000;
    bob.name = "Bob";
    bob.chips = 100000;
    std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
    snap[225] |= 0x01;  // real money: amounts in cents
    const std::vector<scripted_record> hand = oak_hand();
    feed(w, hand[0].h, std::string(snap.begin(), snap.end()));
    const size_t turn = turn_index(3);
    for (size_t i = 1; i < turn; ++i) feed(w, hand[i].h, hand[i].payload);
    feed(w, header(1045, {0x1 | 0x2 | 0x8, 10, 99000, 0}));
  }
  static wxString last_chat_line(CDlgTabl* w)
  {
    CMyListBox* box = w->chat_box();
    return box->get_count() > 0 ? sf_to_text(*box->model().line(box->get_count() - 1).source) : wxString();
  }
  void snapshot_image(CDlgTabl* w, const char* name)
  {
    w->Refresh();
    w->Update();
    pump_events();
    save_image_screenshot(w->get_scene().screen().image(), name);
    save_window_screenshot(w, (std::string(name) + "_window").c_str());
  }

  AidsLobby lobby;
  std::vector<tableEventIn> sent;
  std::vector<std::string> asked;
  int answer = 5103;
  int64_t now = 1000;
};

// Every control rectangle of the table's skin section: none covers another.
TEST_F(TableAids, SkinRectanglesOfTheTableDoNotOverlap)
{
  CDlgTabl* w = open();
  const char* keys[] = {
      "rect_btn_mini", "rect_btn_leave", "rect_btn_lobby", "rect_btn_stats", "rect_btn_history",
      "rect_btn_buyin", "rect_chk_chat", "rect_chk_obschat", "rect_listbox_chat", "rect_edit_chat",
      "rect_btn_timebank", "rect_slider_scroll", "rect_slider_edit", "rect_btn_fold", "rect_btn_checkcall",
      "rect_btn_betraise", "rect_btn_foldshow", "rect_btn_dbetraise", "rect_slider_raise2", "rect_slider_raise3",
      "rect_slider_raise5", "rect_slider_pot", "rect_slider_allin", "rect_chk_checkcall", "rect_chk_checkcalln",
      "rect_chk_betraise", "rect_chk_betraisen", "rect_chk_checkfold", "rect_chk_foldany", "rect_chk_sitoutnext",
      "rect_chk_autopost",
  };
  // The slider and the quick buttons are placed from the raise group's back.
  const wxPoint back = w->skin_rect("table", "rect_slider_back", wxRect()).GetTopLeft();
  std::vector<wxRect> rects;
  for (const char* k : keys) {
    rects.push_back(w->skin_rect("table", k, wxRect()));
    EXPECT_FALSE(rects.back().IsEmpty()) << k;
    const wxString key(k);
    if (key == "rect_slider_scroll" || key.StartsWith("rect_slider_raise") || key == "rect_slider_pot" ||
        key == "rect_slider_allin")
      rects.back().Offset(back);
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(rects[i].Intersects(rects[j])) << keys[i] << " and " << keys[j];
}

TEST_F(TableAids, PreSelectionBoxesAnswerTheTurn)
{
  CDlgTabl* w = open();
  const size_t turn = turn_index(1);
  play_to(w, turn);
  // Before Alice's turn: "Call 5", "Raise to 20", "Check/Fold" and the options.
  for (int id : {301, 303, 304, int(ID_TBL_FOLD_ANY), int(ID_TBL_SITOUT_NEXT), int(ID_TBL_AUTOPOST)})
    EXPECT_TRUE(w->button(id)->IsShown()) << id;
  for (int id : {300, 302}) EXPECT_FALSE(w->button(id)->IsShown()) << id;
  EXPECT_EQ(w->button(301)->GetLabel(), "Call 5");
  EXPECT_EQ(w->button(ID_TBL_AUTOPOST)->GetLabel(), "Auto-post Blinds");
  w->toggle(301);
  EXPECT_TRUE(w->model().preactions()[PRE_CHECKCALL].ticked);
  w->toggle(304);  // one choice at a time
  EXPECT_FALSE(w->button(301)->is_checked());
  EXPECT_TRUE(w->button(304)->is_checked());
  w->toggle(301);
  EXPECT_FALSE(w->button(304)->is_checked());
  snapshot_image(w, "table_preselect");

  // The turn is answered at once: 28 with the call, no buttons.
  feed(w, oak_hand()[turn].h);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 28);
  EXPECT_EQ(sent[0].w[3], 5);
  for (int id = ID_TBL_FOLD; id <= ID_TBL_DOUBLE; ++id) EXPECT_FALSE(w->button(id)->IsShown()) << id;
  EXPECT_FALSE(w->button(301)->IsShown());
  EXPECT_FALSE(w->button(301)->is_checked());

  // "Sit out next hand" tells the server at once.
  w->toggle(ID_TBL_SITOUT_NEXT);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].w[0], 57);
  EXPECT_EQ(sent[1].w[3], 1);
}

TEST_F(TableAids, RaiseEditSizesTheRaiseAndEnterSendsIt)
{
  CDlgTabl* w = open();
  const size_t turn = turn_index(2);  // the flop: call 20, raise 20..970
  play_to(w, turn);
  sent.clear();
  feed(w, oak_hand()[turn].h);
  CMyTextCtrl* edit = w->raise_edit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->IsShown());
  EXPECT_EQ(edit->get_value(), "40");
  // Typed as the player types: the slider and button 207 follow.
  edit->SetFocus();
  edit->set_selection(-1, -1);
  for (wxChar c : wxString("120")) {
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = c;
    e.m_uniChar = c;
    e.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(e);
  }
  ASSERT_TRUE(pump_until([&] { return w->model().turn().raise_amount == 100; }));
  EXPECT_EQ(w->button(ID_TBL_BETRAISE)->GetLabel(), "Raise to\n120");
  EXPECT_GT(w->slider()->get_position(), 0);
  // The slider writes its amount back into the edit.
  w->slide(w->slider()->get_range() - 1);
  EXPECT_EQ(edit->get_value(), "990");
  w->slide(0);
  EXPECT_EQ(edit->get_value(), "40");
  edit->set_value("120");
  wxCommandEvent text(wxEVT_TEXT, ID_TBL_RAISE_EDIT);
  w->GetEventHandler()->ProcessEvent(text);
  wxKeyEvent enter(wxEVT_CHAR);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(enter);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 32);
  EXPECT_EQ(sent[0].w[3], 100);
  EXPECT_FALSE(edit->IsShown());
}

// The same by real key presses: the amount and Enter typed into the focused
// raise edit pass the window's key pre-translation and send the raise.
TEST_F(TableAids, RaiseTypedWithRealKeysAndEnterIsSent)
{
  CDlgTabl* w = open();
  const size_t turn = turn_index(2);
  play_to(w, turn);
  sent.clear();
  feed(w, oak_hand()[turn].h);
  CMyTextCtrl* edit = w->raise_edit();
  ASSERT_TRUE(edit && edit->IsShown());
  if (!focus_for_typing(edit)) GTEST_SKIP() << "no keyboard focus on this display";
  edit->set_selection(-1, -1);
  type_keys("120", true);
  ASSERT_TRUE(pump_until([&] { return !sent.empty(); })) << edit->get_value();
  EXPECT_EQ(sent[0].w[0], 32);
  EXPECT_EQ(sent[0].w[3], 100);
}

// The raise edit at a real-money table, typed with real keys as an English
// and a German player type: a text the amount reader refuses ("12,5" in
// English, "1,234.50" in German, a first group of 0, an amount over the
// largest) leaves button 207 without an amount; neither Enter nor a click
// sends anything, and the chat says why in the player's language. An
// amount it reads is bet as typed.
TEST_F(TableAids, RaiseEditRefusedTextSendsNothingLeadingZeroTooLarge)
{
  settings_use_file(dir.file("settings.ini"));
  add_catalog_dir(MORVASK_BINARY_DIR "/locale");
  struct EnglishAgain {
    ~EnglishAgain()
    {
      set_language("en");
      settings_use_file("settings.ini");
    }
  } english_again;
  const struct {
    const char* lang;
    std::vector<const char*> refused;
    const char* good;
    const char* label;
  } players[] = {
      {"en", {"12,5", "0,500", "99999999999"}, "12.50", "Bet\n\u20AC12.50"},
      {"de", {"1,234.50", "0.500", "99999999999"}, "12,50", "Setzen\n\u20AC12,50"},
  };
  for (const auto& p : players) {
    SCOPED_TRACE(p.lang);
    ASSERT_TRUE(set_language(p.lang));
    CDlgTabl* w = open();
    play_real_money_turn(w);
    sent.clear();
    CMyTextCtrl* edit = w->raise_edit();
    ASSERT_TRUE(edit && edit->IsShown());
    CImageButton* bet = w->button(ID_TBL_BETRAISE);
    ASSERT_NE(bet, nullptr);
    now += 1000;  // past the click guard
    int spot = 0;
    for (const char* typed : p.refused) {
      SCOPED_TRACE(typed);
      ASSERT_NO_FATAL_FAILURE(click_and_replace(edit, typed, spot += 20));
      const wxString why = read_typed_amount(wxString::FromUTF8(typed), true).error;
      ASSERT_FALSE(why.empty());
      EXPECT_EQ(bet->GetLabel(), wxGETTEXT_IN_CONTEXT("action button without an amount", "Bet"));
      type_keys("", true);
      EXPECT_TRUE(pump_until([&] { return last_chat_line(w).Contains(why); })) << last_chat_line(w);
      if (std::string(typed) == p.refused[0]) snapshot_image(w, (std::string("raise_edit_refused_") + p.lang).c_str());
      const int lines = w->chat_box()->get_count();
      ASSERT_NO_FATAL_FAILURE(click_on(bet));
      EXPECT_TRUE(pump_until([&] { return w->chat_box()->get_count() > lines; })) << last_chat_line(w);
      EXPECT_TRUE(last_chat_line(w).Contains(why)) << last_chat_line(w);
      EXPECT_TRUE(sent.empty()) << sent.front().w[0] << " " << sent.front().w[3];
      EXPECT_TRUE(bet->IsShown());
    }
    ASSERT_NO_FATAL_FAILURE(click_and_replace(edit, p.good, spot += 20));
    EXPECT_EQ(bet->GetLabel(), wxString::FromUTF8(p.label));
    type_keys("", true);
    ASSERT_TRUE(pump_until([&] { return !sent.empty(); }));
    EXPECT_EQ(sent[0].w[0], 29);
    EXPECT_EQ(sent[0].w[3], 1250);
    w->Destroy();
    pump_events();
  }
}

TEST_F(TableAids, ClockAndTimeBankCountDown)
{
  CDlgTabl* w = open();
  const size_t turn = turn_index(2);
  play_to(w, turn);
  feed(w, oak_hand()[turn].h);
  // Bob's time bank runs: his name plate shows it.
  feed(w, header(1089, {1, 1, 90}));
  EXPECT_EQ(w->model().seat(1).status, "1:30");
  EXPECT_TRUE(w->timer_running(TBL_TIMER_TIME_BANK));
  // Alice is warned: the clock shows and counts down once a second.
  feed(w, header(1088, {0, 15}));
  ASSERT_NE(w->clock_sprite(), nullptr);
  EXPECT_TRUE(w->timer_running(TBL_TIMER_CLOCK));
  EXPECT_EQ(w->model().clock_text(), "Time left:\n[w20 15] secs");
  snapshot_image(w, "table_clock");
  // The clock's own timer may have ticked while the picture was taken (a
  // loaded machine; the sounds start on a thread of their own meanwhile).
  const int left = w->model().clock_seconds();
  EXPECT_GE(left, 13);
  for (int i = left - 1; i >= 1; --i) {
    w->timer_tick(TBL_TIMER_CLOCK);
    EXPECT_EQ(w->model().clock_seconds(), i);
    EXPECT_NE(w->clock_sprite(), nullptr);
  }
  w->timer_tick(TBL_TIMER_CLOCK);
  EXPECT_EQ(w->clock_sprite(), nullptr);
  EXPECT_FALSE(w->timer_running(TBL_TIMER_CLOCK));
  // Bob's time bank stops: his chips come back.
  feed(w, header(1089, {1, 0, 80}));
  EXPECT_TRUE(w->model().seat(1).status.empty());
  EXPECT_FALSE(w->timer_running(TBL_TIMER_TIME_BANK));

  // The own time bank: its sprite counts, button 204 goes.
  feed(w, header(1089, {0, 1, 90}));
  ASSERT_NE(w->time_bank_sprite(), nullptr);
  EXPECT_FALSE(w->button(ID_TBL_TIMEBANK)->IsShown());
  w->timer_tick(TBL_TIMER_TIME_BANK);
  EXPECT_EQ(w->model().seat(0).state.time_bank, 89);
  feed(w, header(1089, {0, 0, 89}));
  EXPECT_EQ(w->time_bank_sprite(), nullptr);
}

TEST_F(TableAids, TimeBankButtonAsksTheServer)
{
  CDlgTabl* w = open();
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  alice.time_bank = 60;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  feed(w, header(1088, {0, 20}));
  ASSERT_TRUE(w->button(ID_TBL_TIMEBANK)->IsShown());
  ASSERT_NE(w->time_bank_sprite(), nullptr);
  w->click(ID_TBL_TIMEBANK);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 1089);
}

TEST_F(TableAids, BroadcastShowsABannerAndAChatLine)
{
  CDlgTabl* w = open();
  play_to(w, 2);
  const std::string text = "Admin\\Server restart in [b5] minutes";
  auto post = [&](int32_t flags) {
    wxPokerEvent e(POKER_EVT_BROADCAST);
    e.set_value(flags);
    e.resize_blob(int(text.size()) + 1);
    std::memcpy(e.get_blob(), text.data(), text.size());
    w->GetEventHandler()->ProcessEvent(e);
    pump_events();  // drawn once the burst is in
  };
  post(10 << 16);
  ASSERT_NE(w->banner_sprite(), nullptr);
  EXPECT_TRUE(w->timer_running(TBL_TIMER_BANNER));
  CMyListBox* box = w->chat_box();
  EXPECT_EQ(std::string(sf_to_text(*box->model().line(box->get_count() - 1).source).utf8_str()),
            "Admin: Server restart in 5 minutes");
  snapshot_image(w, "table_broadcast");
  w->timer_tick(TBL_TIMER_BANNER);
  EXPECT_EQ(w->banner_sprite(), nullptr);
  const int lines = box->get_count();
  post((10 << 16) | 0x2);
  EXPECT_EQ(w->banner_sprite(), nullptr);
  EXPECT_EQ(box->get_count(), lines + 1);
}

TEST_F(TableAids, ClosingAsksTheSeatedPlayerAndWaitsForDialogs)
{
  CDlgTabl* w = open();
  play_to(w, 2);  // Alice is dealt in
  answer = 5104;  // "No": the window stays
  w->Close();
  pump_events();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Confirm leave|If you leave in the middle of a hand, your hand will be folded.\n"
            "Are you sure you want to leave this table?");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(w->IsShown());

  // A dialog of the window is open: leaving waits until it closed.
  answer = 5103;
  w->inc_modal();
  w->Close();
  pump_events();
  EXPECT_TRUE(sent.empty());
  w->dec_modal();
  ASSERT_TRUE(pump_until([&] { return !sent.empty(); }));
  EXPECT_EQ(sent.back().w[0], 22);
}

TEST_F(TableAids, WatcherLeavesWithoutAQuestion)
{
  lobby.login = "Eve";
  CDlgTabl* w = open();
  play_to(w, 2);
  w->Close();
  pump_events();
  EXPECT_TRUE(asked.empty());
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().w[0], 22);
}

}  // namespace
