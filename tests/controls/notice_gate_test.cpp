// The gathering of notices of one kind, without a window: every distinct
// text reaches the next box, newest last, each once with its repeats; what
// the player has seen is not shown or counted again; a flood stays bounded.
#include "controls/notice_gate.h"

#include <gtest/gtest.h>

namespace {

// The texts of a gathered box, one per block (blocks are split by a blank
// line; the alignment a later block sets for itself is kept).
std::vector<wxString> blocks(const wxString& text)
{
  std::vector<wxString> out;
  wxString rest = text;
  for (;;) {
    const int at = rest.Find("\n \n");
    if (at == wxNOT_FOUND) break;
    out.push_back(rest.Left(size_t(at)));
    rest = rest.Mid(size_t(at) + 3);
  }
  out.push_back(rest);
  return out;
}

}  // namespace

// Three notices of one kind 300 ms apart while the first box is open: the
// second box shows the other two, oldest first, and no count of the one
// the player has read.
TEST(GatheredNotices, EveryDistinctTextReachesTheNextBoxNewestLast)
{
  CNoticeGather g;
  EXPECT_TRUE(g.arrive("We've added 5000 chips", false));
  EXPECT_FALSE(g.arrive("/center/You have received a bonus of EUR 10.00\n which was added to your account.", true));
  EXPECT_FALSE(g.arrive("We've added 7000 chips", true));
  g.answered();
  const auto second = g.due();
  ASSERT_TRUE(second);
  EXPECT_EQ(blocks(*second), (std::vector<wxString>{
                                 "/center/You have received a bonus of EUR 10.00\n which was added to your account.",
                                 "/left/We've added 7000 chips"}));
  EXPECT_EQ(second->Find("more message"), wxNOT_FOUND) << *second;
  EXPECT_FALSE(g.due());

  // While the second box is open the first text comes again, and a new one:
  // the third box shows both, each once; the bonus and the 7000 chips the
  // player has read are not counted.
  EXPECT_FALSE(g.arrive("We've added 5000 chips", true));
  EXPECT_FALSE(g.arrive("Play chips refused", true));
  g.answered();
  const auto third = g.due();
  ASSERT_TRUE(third);
  EXPECT_EQ(*third, "We've added 5000 chips\n \n/left/Play chips refused");
  EXPECT_EQ(g.received(), 2);

  // Answered with nothing waiting: the next notice opens a box at once.
  g.answered();
  EXPECT_EQ(g.received(), 0);
  EXPECT_TRUE(g.arrive("fresh", false));
  EXPECT_EQ(g.received(), 1);
}

// A text that comes again is shown once with the count of its arrivals; one
// that came again after it was shown moves to the end (the newest).
TEST(GatheredNotices, RepeatsAreCountedOnceNewestLast)
{
  CNoticeGather g;
  EXPECT_TRUE(g.arrive("open", false));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.arrive("A", true));
  EXPECT_FALSE(g.arrive("B", true));
  EXPECT_FALSE(g.arrive("A", true));
  g.answered();
  EXPECT_EQ(*g.due(), "B\n \n/left/A\n(4 times)");
  // Not answered yet (a modeless box replaced): the replacement keeps the
  // texts of the open box and adds the new ones.
  EXPECT_FALSE(g.arrive("C", true));
  EXPECT_EQ(*g.due(), "B\n \n/left/A\n(4 times)\n \n/left/C");
  EXPECT_EQ(g.received(), 6);
}

// Floods of 5,000 records, distinct and alike: the box keeps at most
// kMaxTexts texts, its text stays short, and the notices that no longer fit
// are counted.
TEST(GatheredNotices, AFloodOf5000RecordsStaysBounded)
{
  CNoticeGather g;
  EXPECT_TRUE(g.arrive("n0", false));
  size_t longest = 0;
  wxString last;
  for (int i = 1; i <= 5000; ++i) {
    EXPECT_FALSE(g.arrive(wxString::Format("n%d", i), true));
    ASSERT_LE(g.kept(), CNoticeGather::kMaxTexts);
    if (i % 1000 == 0) {
      const auto text = g.due();
      ASSERT_TRUE(text);
      longest = std::max(longest, text->length());
      last = *text;
    }
  }
  EXPECT_LT(longest, 200u);
  EXPECT_EQ(blocks(last), (std::vector<wxString>{"n4996", "/left/n4997", "/left/n4998", "/left/n4999",
                                                  "/left/n5000", "/left/(4996 more messages)"}));
  g.answered();
  EXPECT_EQ(g.kept(), 0u);
  EXPECT_FALSE(g.due());
  EXPECT_TRUE(g.arrive("after", false));

  CNoticeGather same;
  EXPECT_TRUE(same.arrive("jackpot", false));
  for (int i = 0; i < 5000; ++i) EXPECT_FALSE(same.arrive("jackpot", true));
  EXPECT_EQ(same.kept(), 1u);
  same.answered();
  EXPECT_EQ(*same.due(), "jackpot\n(5000 times)");
}

// Alignment carries from line to line in a box: a gathered text without a
// prefix of its own starts on the left after a centred one.
TEST(GatheredNotices, ATextKeepsItsOwnAlignment)
{
  CNoticeGather g;
  EXPECT_TRUE(g.arrive("/center/first", false));
  EXPECT_FALSE(g.arrive("plain", true));
  EXPECT_FALSE(g.arrive("/center/centred", true));
  EXPECT_EQ(*g.due(), "/center/first\n \n/left/plain\n \n/center/centred");
}

// The room's questions that wait for a box of their kind: a burst of one
// question waits once, different questions each once in the order they
// came, a question asked may come again, and a flood of distinct ones
// stays bounded.
TEST(RoomQuestions, SameQuestionOnceDifferentOnesEachOnceBounded)
{
  using queue_t = CRoomQuestionQueue<int>;
  queue_t q;
  const wxString verified = "E-mail address successfully verified.\nWould you like to login now?";
  const wxString not_verified = "E-mail address could not be verified.\nWould you like to try again?";
  EXPECT_EQ(q.add(verified, 1), queue_t::added_t::queued);
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(q.add(verified, 100 + i), queue_t::added_t::same_waits);
  EXPECT_EQ(q.add(not_verified, 2), queue_t::added_t::queued);
  EXPECT_EQ(q.add(verified, 3), queue_t::added_t::same_waits);
  EXPECT_EQ(q.add(not_verified, 4), queue_t::added_t::same_waits);
  ASSERT_EQ(q.size(), 2u);
  // Asked in the order they came, each once.
  EXPECT_EQ(q.front(), 1);
  EXPECT_EQ(q.take_front(), 1);
  // Asked (its box is the gate's to compare now), the same text may wait again.
  EXPECT_EQ(q.add(verified, 5), queue_t::added_t::queued);
  EXPECT_EQ(q.take_front(), 2);
  EXPECT_EQ(q.take_front(), 5);
  EXPECT_TRUE(q.empty());

  // 10,000 distinct questions: kMaxWaiting wait, the first ones, the rest
  // are dropped; a freed place takes the next.
  int queued = 0, full = 0;
  for (int i = 0; i < 10'000; ++i) {
    const queue_t::added_t r = q.add(wxString::Format("question %d", i), i);
    queued += r == queue_t::added_t::queued;
    full += r == queue_t::added_t::full;
  }
  EXPECT_EQ(size_t(queued), queue_t::kMaxWaiting);
  EXPECT_EQ(full, 10'000 - queued);
  EXPECT_EQ(q.add("question 0", -1), queue_t::added_t::same_waits);
  EXPECT_EQ(q.take_front(), 0);
  EXPECT_EQ(q.add("question 0", -1), queue_t::added_t::queued);
  EXPECT_EQ(q.add("question 1", -1), queue_t::added_t::same_waits);
  EXPECT_EQ(q.size(), queue_t::kMaxWaiting);
  for (int i = 1; i < int(queue_t::kMaxWaiting); ++i) EXPECT_EQ(q.take_front(), i);
  EXPECT_EQ(q.take_front(), -1);
  EXPECT_TRUE(q.empty());
}
