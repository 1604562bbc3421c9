// The bound on message boxes: a thousand modeless boxes of one kind give one
// window, replaced by the newest texts with the count of the others; a
// question of the room that comes while one of its kind is open is asked
// after it. Real boxes, answered as their buttons answer them.
// (Modal boxes of a kind: the client's flood tests.)
#include "controls/msg_box.h"
#include "controls/notice_gate.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/gui_app.h"
#include "support/skinned_test_windows.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

class NoticeGate : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    owner = new PlainTestFrame;
    ASSERT_TRUE(owner->Create(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(500, 400)));
    owner->Show();
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows)
      if (w != owner) w->Destroy();
    owner->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  // The message boxes on the screen now.
  static std::vector<CMsgBox*> boxes()
  {
    std::vector<CMsgBox*> out;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* b = dynamic_cast<CMsgBox*>(w); b && !b->IsBeingDeleted()) out.push_back(b);
    return out;
  }
  PlainTestFrame* owner = nullptr;
};

// Modeless boxes: 1,000 of a kind keep one box on the screen, replaced by
// the newest text with the count; another owner has a box of its own.
TEST_F(NoticeGate, ModelessBoxesOfAKindKeepOneOnTheScreen)
{
  for (int i = 0; i < 1000; ++i) show_message_box(owner, wxString::Format("jackpot %d", i), "Jackpot", 0, cause_t::room);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes().front()->message(), "jackpot 0");
  ASSERT_TRUE(run_until([&] {
    const std::vector<CMsgBox*> b = boxes();
    return b.size() == 1 && b.front()->message() != "jackpot 0";
  }));
  EXPECT_EQ(boxes().front()->message(), "jackpot 995\n \n/left/jackpot 996\n \n/left/jackpot 997\n \n/left/jackpot "
                                        "998\n \n/left/jackpot 999\n \n/left/(995 more messages)");
  auto* other = new PlainTestFrame;
  ASSERT_TRUE(other->Create(nullptr, wxID_ANY, "other", wxPoint(60, 60), wxSize(300, 200)));
  other->Show();  // a box opens over a window on the screen
  show_message_box(other, "jackpot elsewhere", "Jackpot", 0, cause_t::room);
  EXPECT_EQ(boxes().size(), 2u);
  // Answered, the next notice opens a box at once.
  wxWeakRef<CMsgBox> first = boxes().front();
  first->answer(ID_MSGBOX_FIRST);
  ASSERT_TRUE(run_until([&] { return !first; }));
  other->Destroy();
  pump_events();
  show_message_box(owner, "jackpot again", "Jackpot", 0, cause_t::room);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes().front()->message(), "jackpot again");
}

// Runs `step` every 20 ms from whichever event loop runs, until it is done.
class TickUntil : public wxTimer {
public:
  explicit TickUntil(std::function<bool()> step) : m_step(std::move(step)) { Start(20); }
  void Notify() override
  {
    if (m_step()) Stop();
  }

private:
  std::function<bool()> m_step;
};

// The player's own "Rebuy" question is open when the room's timed offer
// comes: the offer is not answered for the player; it is asked once the
// player has answered their own question, and the player's answer reaches
// its caller. The player's own click asking the open question again gets
// "No" at once.
TEST_F(NoticeGate, ARoomsQuestionWaitsForTheOpenOneAndIsNeverAnsweredForThePlayer)
{
  constexpr int kYesNo = MB_YES_RESULTS | MB_ICON_ASK;
  const wxString own_text = "Do you want to rebuy?", room_text = "Do you want to rebuy?\nYou have 20 seconds to rebuy.";
  int twice = 0, room = 0, stage = 0;
  bool room_ran = false;
  size_t waiting_while_open = 0;
  const auto shown = [](const wxString& text) -> CMsgBox* {
    const std::vector<CMsgBox*> b = boxes();
    return b.size() == 1 && b.front()->message() == text && b.front()->IsShownOnScreen() ? b.front() : nullptr;
  };
  // The player and the room, inside whichever box's loop runs (a timer's
  // ticks: the loop gets back to its own work between two).
  std::function<bool()> drive = [&] {
    switch (stage) {
      case 0:
        if (!shown(own_text)) break;
        // The room's offer comes, and the player clicks Rebuy once more.
        gated_room_question(owner, "Rebuy / Add-on", kYesNo, room_text, [&] {
          room_ran = true;
          room = my_message_box(owner, room_text, "Rebuy / Add-on", kYesNo, cause_t::room);
        });
        twice = my_message_box(owner, own_text, "Rebuy / Add-on", kYesNo, cause_t::player);
        waiting_while_open = gated_room_questions_waiting();
        stage = 1;
        break;
      case 1:
        // The player answers their own question "No".
        if (CMsgBox* b = shown(own_text)) {
          b->answer(ID_MSGBOX_SECOND);
          stage = 2;
        }
        break;
      case 2:
        // The room's offer is on the screen now: the player takes it.
        if (CMsgBox* b = shown(room_text)) {
          b->answer(ID_MSGBOX_FIRST);
          stage = 3;
        }
        break;
      default: return true;
    }
    return false;
  };
  TickUntil ticks(drive);
  const int own = my_message_box(owner, own_text, "Rebuy / Add-on", kYesNo, cause_t::player);
  EXPECT_EQ(own, 5104);
  EXPECT_EQ(twice, 5104);  // the player's own click, twice: "No"
  EXPECT_EQ(waiting_while_open, 1u);
  EXPECT_FALSE(room_ran) << "the room's question ran inside the player's";
  ASSERT_TRUE(run_until([&] { return room != 0; }, 20000)) << "stage " << stage;
  EXPECT_EQ(room, 5103);
  EXPECT_EQ(gated_room_questions_waiting(), 0u);

  // With nothing open the room's question is asked at once.
  room_ran = false;
  gated_room_question(owner, "Rebuy / Add-on", kYesNo, room_text, [&] { room_ran = true; });
  EXPECT_TRUE(room_ran);
}

// A burst of the room's questions while one of them is on the screen,
// each repeated a thousand times: every distinct question is asked once,
// in the order they first came, and none identical to the open one is
// asked again; the player answers each box as it comes.
TEST_F(NoticeGate, SameQuestionOnceWhileOneIsOpenOrWaits)
{
  constexpr int kYesNo = MB_YES_RESULTS | MB_ICON_ASK;
  const wxString texts[] = {"Log in now?", "Try again?", "Verify by phone?"};
  std::vector<wxString> asked;
  const auto room_asks = [&](const wxString& text) {
    gated_room_question(owner, "Success", kYesNo, text, [&, text] {
      asked.push_back(text);
      my_message_box(owner, text, "Success", kYesNo, cause_t::room);
    });
  };
  bool burst_sent = false;
  size_t waiting_after_burst = 0;
  wxWeakRef<CMsgBox> answered;
  TickUntil ticks([&] {
    const std::vector<CMsgBox*> b = boxes();
    if (b.size() != 1 || b.front() == answered.get() || !b.front()->IsShownOnScreen()) return false;
    if (!burst_sent) {
      for (int i = 0; i < 1000; ++i)
        for (const wxString& text : texts) room_asks(text);
      waiting_after_burst = gated_room_questions_waiting();
      burst_sent = true;
    }
    answered = b.front();
    b.front()->answer(ID_MSGBOX_SECOND);
    return false;
  });
  room_asks(texts[0]);
  ASSERT_TRUE(run_until([&] { return asked.size() >= 3 && boxes().empty() && gated_kinds_open() == 0; }, 20000))
      << asked.size() << " asked";
  EXPECT_EQ(waiting_after_burst, 2u);
  EXPECT_EQ(asked, std::vector<wxString>(std::begin(texts), std::end(texts)));
  EXPECT_EQ(gated_room_questions_waiting(), 0u);
  // Answered, the question may come again: it is asked again (at once,
  // nothing is open; the ticks answer it).
  room_asks(texts[0]);
  EXPECT_EQ(asked.size(), 4u);
  ticks.Stop();
}

}  // namespace
