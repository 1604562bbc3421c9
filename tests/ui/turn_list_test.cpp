#include "ui/turn_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the operations each window receives, in one shared log.
class fake_window : public WindowOps {
public:
  fake_window(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

  bool is_active() const override { return active; }
  void show_no_activate() override { m_log.push_back(m_name + " shown"); }
  void request_attention() override { m_log.push_back(m_name + " flashes"); }
  void raise() override { m_log.push_back(m_name + " raised"); }

  bool active = false;

private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

using log_t = std::vector<std::string>;

// A table's turn as the table window takes it.
void my_turn(fake_window& w, bool option)
{
  add_to_turn_list(&w);
  show_noactivate(&w, false, option);
}

TEST(TurnList, TwoTurnsWithTheOptionOnComeForwardInTurnOrder)
{
  log_t log;
  fake_window a("a", log), b("b", log), c("c", log);
  my_turn(a, true);
  my_turn(b, true);
  my_turn(c, true);
  EXPECT_EQ(log, (log_t{"a shown", "b flashes", "c flashes"}));

  log.clear();
  activate_next(&a, true);  // b and c still wait: b only flashes
  activate_next(&a, true);  // a no longer waits: nothing
  EXPECT_EQ(log, (log_t{"b flashes"}));
  log.clear();
  activate_next(&b, true);
  EXPECT_EQ(log, (log_t{"c shown"}));
  log.clear();
  activate_next(&c, true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(turn_list_count(), 0);
}

TEST(TurnList, OptionOffOnlyFlashesAndEmptiesTheList)
{
  log_t log;
  fake_window a("a", log), b("b", log);
  my_turn(a, true);
  my_turn(b, false);
  EXPECT_EQ(log, (log_t{"a shown", "b flashes"}));
  EXPECT_EQ(turn_list_count(), 0);
  log.clear();
  activate_next(&a, false);
  EXPECT_TRUE(log.empty());
}

TEST(TurnList, ActiveWindowAndForcedRaise)
{
  log_t log;
  fake_window a("a", log);
  a.active = true;
  my_turn(a, true);
  my_turn(a, false);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(in_turn_list(&a));  // still waiting for the player's action

  show_noactivate(&a, true, false);
  EXPECT_EQ(log, (log_t{"a raised"}));
  remove_from_turn_list(&a);
  remove_from_turn_list(&a);
  EXPECT_FALSE(in_turn_list(&a));
}

TEST(TurnList, AddedOnceAndLeftOnDestruction)
{
  log_t log;
  auto a = std::make_unique<fake_window>("a", log);
  fake_window b("b", log);
  add_to_turn_list(a.get());
  add_to_turn_list(a.get());
  add_to_turn_list(&b);
  EXPECT_EQ(turn_list_count(), 2);

  a.reset();  // closed while waiting
  EXPECT_EQ(turn_list_count(), 1);
  EXPECT_TRUE(in_turn_list(&b));
  // The window left now heads the list and is alone: it is shown.
  show_noactivate(&b, false, true);
  EXPECT_EQ(log, (log_t{"b shown"}));
  remove_from_turn_list(&b);
}

}  // namespace
