// The bound on message boxes: a thousand modeless boxes of one kind give one
// window, replaced by the newest text with the count. Real boxes, answered
// by their buttons. (Modal boxes of a kind: the client's flood tests.)
#include "controls/msg_box.h"
#include "controls/notice_gate.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/gui_app.h"
#include "support/skinned_test_windows.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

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
  for (int i = 0; i < 1000; ++i) show_message_box(owner, wxString::Format("jackpot %d", i), "Jackpot", 0);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes().front()->message(), "jackpot 0");
  ASSERT_TRUE(run_until([&] {
    const std::vector<CMsgBox*> b = boxes();
    return b.size() == 1 && b.front()->message() != "jackpot 0";
  }));
  EXPECT_EQ(boxes().front()->message(), "jackpot 999\n \n(999 more messages)");
  auto* other = new PlainTestFrame;
  ASSERT_TRUE(other->Create(nullptr, wxID_ANY, "other", wxPoint(60, 60), wxSize(300, 200)));
  other->Show();  // a box opens over a window on the screen
  show_message_box(other, "jackpot elsewhere", "Jackpot", 0);
  EXPECT_EQ(boxes().size(), 2u);
  // Answered, the next notice opens a box at once.
  wxWeakRef<CMsgBox> first = boxes().front();
  first->answer(ID_MSGBOX_FIRST);
  ASSERT_TRUE(run_until([&] { return !first; }));
  other->Destroy();
  pump_events();
  show_message_box(owner, "jackpot again", "Jackpot", 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes().front()->message(), "jackpot again");
}

}  // namespace
