// The table window's own seat and keyboard on a real frame under Xvfb: the
// question before a needless fold, typed characters moved into the chat
// edit, the seat tool tips, and the own seat's last hand shown darkened
// while the pointer rests on it (screenshot table_hover_last_cards).
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/tooltip.h"
#include "net/events.h"
#include "net/timer_thread.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "table/player_notes.h"
#include "table/seat_view.h"
#include "ui/cards_money.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "ui/typed_keys.h"
#include "support/real_keys.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"

namespace {

class InputLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
};

// The program's key filter, with the table as the active window (without a
// window manager nothing becomes active by itself).
class ProgramKeyFilter : public wxEventFilter {
public:
  explicit ProgramKeyFilter(wxWindow* active) : m_active(active) { wxEvtHandler::AddFilter(this); }
  ~ProgramKeyFilter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override { return offer_typed_key(event, m_active); }

private:
  wxWindow* m_active;
};

class TableInput : public TableWindowTest {
protected:
  CDlgTabl* open()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_notes_root(dir.path());
    w->set_asker([this](const wxString& text, const wxString& caption, int, int, cause_t) {
      asked.push_back(std::string((caption + "|" + text).utf8_str()));
      return answer;
    });
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  // The scripted hand's records before index `end`; turns answered when asked.
  void play_to(CDlgTabl* w, size_t end, bool answer_turns = false)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = 0; i < end && i < hand.size(); ++i) {
      feed(w, hand[i].h, hand[i].payload);
      if (answer_turns && hand[i].turn) {
        now += 600;
        w->click(hand[i].button);
      }
    }
  }
  static size_t turn_index(int n)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = 0; i < hand.size(); ++i)
      if (hand[i].turn && --n == 0) return i;
    return hand.size();
  }
  // What the program's key filter does with a typed character: the active
  // window gets it first, as POKER_EVT_KEY. True when the window kept it.
  static bool type(CDlgTabl* w, int code, wxChar ch, bool ctrl = false)
  {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = code;
    key.m_uniChar = ch;
    key.SetControlDown(ctrl);
    wxPokerEvent e(POKER_EVT_KEY);
    e.set_data(reinterpret_cast<intptr_t>(static_cast<wxEvent*>(&key)));
    e.SetEventObject(w);
    e.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    return w->GetEventHandler()->ProcessEvent(e);
  }
  // A pointer move to a window point, as the toolkit delivers it.
  static void move_to(CDlgTabl* w, const wxPoint& p)
  {
    wxMouseEvent m(wxEVT_MOTION);
    m.SetPosition(p);
    m.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(m);
  }
  static wxPoint centre_of(const CSceneBitmap* s) { return wxPoint(s->x() + s->width() / 2, s->y() + s->height() / 2); }

  InputLobby lobby;
  std::vector<tableEventIn> sent;
  std::vector<std::string> asked;
  int answer = 5103;
  int64_t now = 1000;
};

TEST_F(TableInput, FoldWhileCheckingIsFreeAsksFirst)
{
  CDlgTabl* w = open();
  const size_t turn = turn_index(3);  // the turn card: check, bet or fold
  play_to(w, turn, true);
  sent.clear();
  feed(w, oak_hand()[turn].h);
  now += 600;
  answer = 5104;  // No: nothing goes out, the buttons stay
  w->click(ID_TBL_FOLD);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Fold?|Are you sure you want to fold? It's free to check.");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(w->button(ID_TBL_FOLD)->IsShown());
  EXPECT_TRUE(w->button(ID_TBL_CHECKCALL)->IsShown());
  answer = 5103;  // Yes: the fold goes out
  w->click(ID_TBL_FOLD);
  EXPECT_EQ(asked.size(), 2u);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 26);
  EXPECT_FALSE(w->button(ID_TBL_FOLD)->IsShown());

  // Facing a bet there is nothing to ask.
  w->Destroy();
  pump_events();
  CDlgTabl* w2 = open();
  asked.clear();
  sent.clear();
  const size_t call = turn_index(2);
  play_to(w2, call + 1);
  now += 600;
  w2->click(ID_TBL_FOLD);
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 26);
}

TEST_F(TableInput, TypingAnywhereGoesToTheChatEdit)
{
  CDlgTabl* w = open();
  play_to(w, 2);
  CMyTextCtrl* chat = w->chat_edit();
  ASSERT_TRUE(chat && chat->IsShown());
  w->chat_box()->SetFocus();
  pump_events();
  if (wxWindow::FindFocus() != w->chat_box()) GTEST_SKIP() << "no keyboard focus on this display";

  // The window becoming active gives the chat edit the focus.
  wxActivateEvent active(wxEVT_ACTIVATE, true, w->GetId());
  active.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(active);
  EXPECT_EQ(wxWindow::FindFocus(), chat);

  // Letters typed elsewhere land at the end of the text, replacing no
  // selection, once each: through the program's own key filter.
  chat->set_value("gg");
  chat->set_selection(0, 2);
  {
    ProgramKeyFilter filter(w);
    for (const wxChar ch : {wxChar('x'), wxChar(0x151)}) {  // "ő" has no key code (not Latin-1)
      w->chat_box()->SetFocus();
      wxKeyEvent key(wxEVT_CHAR);
      key.m_keyCode = ch < 128 ? static_cast<int>(ch) : static_cast<int>(WXK_NONE);
      key.m_uniChar = ch;
      key.SetEventObject(w->chat_box());
      EXPECT_TRUE(w->chat_box()->GetEventHandler()->ProcessEvent(key));
      EXPECT_EQ(wxWindow::FindFocus(), chat);
      pump_events();
    }
    const wxString typed = wxString("ggx") + wxChar(0x151);
    ASSERT_TRUE(pump_until([&] { return chat->get_value() == typed; })) << chat->get_value();
    for (int i = 0; i < 5; ++i) pump_events();
    EXPECT_EQ(chat->get_value(), typed);
  }

  // Tab, Enter and Ctrl+C (a chat line copied) stay where the focus is.
  const struct {
    int code;
    wxChar ch;
    bool ctrl;
  } kept[] = {{WXK_TAB, WXK_TAB, false}, {WXK_RETURN, WXK_RETURN, false}, {3, 3, true}};
  for (const auto& k : kept) {
    SCOPED_TRACE(k.code);
    w->chat_box()->SetFocus();
    EXPECT_FALSE(type(w, k.code, k.ch, k.ctrl));
    EXPECT_EQ(wxWindow::FindFocus(), w->chat_box());
  }
  // In the chat edit (and the raise edit) the key is the edit's own.
  chat->SetFocus();
  EXPECT_FALSE(type(w, 'y', 'y'));
  pump_events();
  EXPECT_EQ(chat->get_value(), wxString("ggx") + wxChar(0x151));
}

// The player's path end to end: a line typed with real key presses into
// the focused chat edit and Enter send the chat record to the development
// room, which passes it on to the table's chat. The player sits at the
// table, so closing it asks whether to leave: the test answers Yes.
TEST_F(TableInput, TypedChatLineAndEnterReachTheRoom)
{
  std::vector<std::string> questions;
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_chat.txt", [&](CDlgTabl& w) {
    w.set_asker([&](const wxString& text, const wxString& caption, int, int, cause_t) {
      questions.push_back(std::string((caption + "|" + text).utf8_str()));
      return 5103;
    });
  });
  ASSERT_TRUE(room.started) << room.error;
  bool typed = false, echoed = false, closed = false, no_focus = false;
  const bool played = room.play([&](CDlgTabl& w) {
    if (!w.IsShown() || closed || no_focus) return;
    CMyTextCtrl* chat = w.chat_edit();
    if (!typed && chat && chat->IsShown() && w.records_handled() > 0) {
      typed = true;
      if (!focus_for_typing(chat)) {
        no_focus = true;
        w.Close();
        return;
      }
      type_keys("gl hf everyone", true);
    }
    if (typed && !echoed && w.chat_box() && w.chat_box()->get_count() > 0) {
      const CMyListBox& box = *w.chat_box();
      const wxString last = sf_to_text(*box.model().line(box.get_count() - 1).source);
      if (last.Contains("gl hf everyone")) {
        echoed = true;
        EXPECT_TRUE(chat->get_value().empty());
        const wxImage shot = grab_window_image(&w);
        save_image_screenshot(shot, "table_chat_typed");
        // The chat box shows its lines: not one colour.
        const wxRect r = w.chat_box()->GetRect();
        ASSERT_TRUE(shot.IsOk());
        EXPECT_TRUE(screenshot_has_content(shot.GetSubImage(r.Intersect(wxRect(shot.GetSize())))));
        closed = true;
        w.Close();
      }
    }
  });
  if (no_focus) GTEST_SKIP() << "no keyboard focus on this display";
  EXPECT_TRUE(played) << room.error;
  EXPECT_TRUE(echoed);
  std::vector<ClientRecord> chats;
  for (const ClientRecord& r : room.table_records())
    if ((uint32_t(r.header.w[0]) & 0x7fffffff) == 49) chats.push_back(r);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].header.id(), uint64_t(5120));
  EXPECT_EQ(chats[0].payload, std::string("gl hf everyone\0", 15));
  EXPECT_EQ(questions.size(), 1u);  // the leave question, once
}

TEST_F(TableInput, SeatToolTipsAndTheLastHandUnderThePointer)
{
  ASSERT_TRUE(write_note(dir.path(), "Alice", "Bob", "calls too much"));
  CDlgTabl* w = open();
  play_to(w, oak_hand().size(), true);
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
  const CTablGamer& alice = w->seat_view(0);
  const CTablGamer& bob = w->seat_view(1);
  ASSERT_NE(bob.plate_sprite(), nullptr);
  const wxPoint bob_at = centre_of(bob.plate_sprite());
  const wxPoint bob_rel(bob_at.x - bob.plate_sprite()->x(), bob_at.y - bob.plate_sprite()->y());
  const wxString bob_tip = bob.plate_sprite()->hot_tooltip_at(bob_rel);
  EXPECT_EQ(std::string(bob_tip.utf8_str()), "Player: Bob\nCity: Cluj\nMoney: 970\nPlayer note: calls too much");
  // The name on the plate does not hide the tool tip.
  EXPECT_EQ(w->get_scene().hit_test(bob_at), bob.plate_sprite());
  move_to(w, bob_at);
  EXPECT_EQ(w->tooltip_text(), bob_tip);
  {
    CMyToolTip tip(w, bob_tip, 1, 300);
    tip.open();
    ASSERT_NE(tip.popup(), nullptr);
    ASSERT_TRUE(wait_painted(tip.popup()));
    save_window_screenshot(tip.popup(), "table_seat_tooltip");
  }

  // Alice sits out the next hand: over her seat her last hand shows,
  // darkened; away from it, it goes.
  feed(w, header(1030, {102, 101, 1, 0b10}));
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
  ASSERT_NE(alice.plate_sprite(), nullptr);
  EXPECT_EQ(alice.card_sprite(0), nullptr);
  const wxPoint alice_at = centre_of(alice.plate_sprite());
  move_to(w, alice_at);
  ASSERT_TRUE(alice.shows_last_cards());
  ASSERT_NE(alice.last_card_sprite(1), nullptr);
  EXPECT_EQ(alice.last_card_sprite(2), nullptr);
  // Darker than the same card drawn plainly, and the deck itself untouched.
  auto brightness = [](const CMyBitmap& b) {
    long sum = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) {
        const wxColour c = b.get_pixel(x, y);
        sum += c.Red() + c.Green() + c.Blue();
      }
    return sum;
  };
  auto* plain = new CSceneBitmap(nullptr);
  initialize_card(plain, 50, 0, false);
  const long plain_sum = brightness(plain->image());
  plain->release();
  const CSceneBitmap* dark = alice.last_card_sprite(0);
  EXPECT_LT(brightness(dark->image()) * 10, plain_sum * 7);
  // The deck's own picture is not darkened with it.
  auto* again = new CSceneBitmap(nullptr);
  initialize_card(again, 50, 0, false);
  EXPECT_EQ(brightness(again->image()), plain_sum);
  again->release();
  // A redraw of the seat (her chips change) keeps them while the pointer stays.
  feed(w, header(1030, {103, 102, 1, 0b10}));
  EXPECT_TRUE(alice.shows_last_cards());
  w->Refresh();
  w->Update();
  pump_events();
  save_image_screenshot(w->get_scene().screen().image(), "table_hover_last_cards");
  move_to(w, bob_at);
  EXPECT_FALSE(alice.shows_last_cards());
  move_to(w, alice_at);
  EXPECT_TRUE(alice.shows_last_cards());
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  leave.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(leave);
  EXPECT_FALSE(alice.shows_last_cards());

  // Dealt in again: the pointer over her seat shows nothing but her hand.
  move_to(w, alice_at);
  feed(w, header(1030, {104, 103, 1, 0b11}));
  EXPECT_FALSE(alice.shows_last_cards());
  move_to(w, bob_at);
  move_to(w, alice_at);
  EXPECT_FALSE(alice.shows_last_cards());
}

}  // namespace

// The chat filters' boxes top right ("Players", "Observers") show their
// tick while their chat shows: players' chat from the start, observers'
// chat once chosen. Clicked with the real pointer, each box changes its
// value, the chat filter and the tick drawn on the screen.
TEST_F(TableInput, ChatFilterBoxesShowTheirTickAndFollowClicks)
{
  CDlgTabl* w = open();
  play_to(w, 2);
  CImageButton* players = w->button(ID_TBL_CHK_CHAT);
  CImageButton* observers = w->button(ID_TBL_CHK_OBSCHAT);
  ASSERT_TRUE(players && observers);
  ASSERT_TRUE(players->IsShownOnScreen() && observers->IsShownOnScreen());
  // The blue of the tick (#1d4ed8) inside the box at the button's left end
  // (its 16 px square; the rim, blue too under the pointer, left out).
  auto ticked_on_screen = [&](CImageButton* b) {
    const wxImage shot = grab_window_image(w);
    if (!shot.IsOk()) return false;
    const wxRect r = b->GetRect();
    const int top = r.y + (r.height - 16) / 2;
    int blue = 0;
    for (int y = top + 4; y < top + 12 && y < shot.GetHeight(); ++y)
      for (int x = r.x + 4; x < r.x + 12 && x < shot.GetWidth(); ++x)
        blue += shot.GetBlue(x, y) > 150 && shot.GetRed(x, y) < 90 && shot.GetGreen(x, y) < 140;
    return blue >= 6;
  };
  EXPECT_TRUE(players->is_checked());
  EXPECT_FALSE(observers->is_checked());
  EXPECT_TRUE(w->chat_filter().players);
  EXPECT_FALSE(w->chat_filter().observers);
  EXPECT_TRUE(ticked_on_screen(players)) << "players' chat shows, its box looks unticked";
  EXPECT_FALSE(ticked_on_screen(observers));

  click_on(observers);
  ASSERT_TRUE(pump_until([&] { return w->chat_filter().observers; })) << "the click on Observers did nothing";
  EXPECT_TRUE(observers->is_checked());
  EXPECT_TRUE(ticked_on_screen(observers));
  click_on(players);
  ASSERT_TRUE(pump_until([&] { return !w->chat_filter().players; })) << "the click on Players did nothing";
  EXPECT_FALSE(players->is_checked());
  EXPECT_FALSE(ticked_on_screen(players));
  EXPECT_TRUE(ticked_on_screen(observers));
  save_image_screenshot(grab_window_image(w), "table_chat_filter_boxes");
}
