// The bound on message boxes: a thousand boxes of one kind asked for while
// one is open give one window and one modal loop; the newest text and the
// count come in one more box once the open one is answered. Real boxes,
// answered by their buttons.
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

// Modal OK boxes: the first runs; 1,000 more of its kind while it runs
// return at once (no loop inside its loop), and once it is answered one
// more box shows the newest text and the count. A box of another kind
// still opens; a question of a kind already asked answers "no" at once.
TEST_F(NoticeGate, ModalBoxesOfAKindOpenOneLoop)
{
  std::vector<int> inner;  // answers of the calls made while the first ran
  int depth_seen = 0;
  std::vector<wxString> shown;
  std::function<void()> step = [&] {
    const std::vector<CMsgBox*> open = boxes();
    if (open.empty() || !open.back()->modal_loop()) {
      wxTheApp->CallAfter(step);
      return;
    }
    CMsgBox* box = open.back();
    shown.push_back(box->message());
    if (shown.size() == 1) {
      for (int i = 1; i <= 1000; ++i)
        inner.push_back(my_message_box(owner, wxString::Format("notice %d", i), "Information", 0));
      depth_seen = modal_stack_count();
      // A question of another kind is asked once; a second one of its
      // kind, asked while it is open, answers "no" at once.
      wxTheApp->CallAfter([&, box] {
        wxTheApp->CallAfter([&] {
          EXPECT_EQ(my_message_box(owner, "again?", "Question", MB_YES_RESULTS | MB_ICON_ASK), wxID_NO);
          EXPECT_EQ(modal_stack_count(), 2);
          for (CMsgBox* b : boxes())
            if (b->GetTitle() == "Question") b->answer(ID_MSGBOX_FIRST);
        });
        EXPECT_EQ(my_message_box(owner, "leave?", "Question", MB_YES_RESULTS | MB_ICON_ASK), wxID_YES);
        box->answer(ID_MSGBOX_FIRST);
        wxTheApp->CallAfter(step);  // the gathered box comes next
      });
      return;
    }
    box->answer(ID_MSGBOX_FIRST);
  };
  wxTheApp->CallAfter(step);
  EXPECT_EQ(my_message_box(owner, "notice 0", "Information", 0), wxID_OK);
  ASSERT_EQ(inner.size(), 1000u);
  for (int a : inner) EXPECT_EQ(a, wxID_OK);
  EXPECT_EQ(depth_seen, 1);  // no loop inside the first
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "notice 0");
  EXPECT_EQ(shown[1], "notice 1000\n \n(1000 more messages)");
  EXPECT_EQ(modal_stack_count(), 0);
  EXPECT_EQ(gated_kinds_open(), 0);
}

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
