// The per-table window base on a real frame: records reach the window one at
// a time through its queue, the turn rules reach the window through the
// window order, the window leaves every list when it goes.
#include "window_fixture.h"

#include "net/events.h"
#include "ui/keyboard_owner.h"
#include "ui/table_tmpl.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>

#include <vector>

namespace {

class TestTable : public CTableTmpl {
public:
  explicit TestTable(uint64_t id) : CTableTmpl(id, cause_t::player)
  {
    Bind(wxEVT_SERVER, &TestTable::on_record, this);
  }
  std::vector<int> seen;
  std::vector<wxServerEvent> held;  // received, not released yet
  bool release_at_once = true;

private:
  void on_record(wxServerEvent& e)
  {
    seen.push_back(e.get_record()->w[0]);
    if (release_at_once)
      queue().done(e);
    else
      held.push_back(e);
  }
};

wxServerEvent record(int id)
{
  tableEventOut h{};
  h.w[0] = id;
  return wxServerEvent(h, nullptr, 0);
}

// Pumps until pred holds or two seconds pass.
template <class F>
bool pump_until(F pred)
{
  wxStopWatch sw;
  while (!pred() && sw.Time() < 2000) {
    pump_events();
    wxMilliSleep(2);
  }
  return pred();
}

TEST(TableTmpl, FreshWindowDefaults)
{
  auto* t = new TestTable(uint64_t(7) << 32 | 5);
  ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(100, 80)));
  EXPECT_EQ(t->get_my_seat(), -1);
  EXPECT_FALSE(t->is_small());
  EXPECT_EQ(t->get_skin_ini(), "skin.ini");
  EXPECT_EQ(t->get_id(), uint64_t(7) << 32 | 5);
  t->Destroy();
  pump_events();
}

TEST(TableTmpl, RecordsArriveOneAtATimeInOrder)
{
  auto* t = new TestTable(42);
  ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(100, 80)));
  t->release_at_once = false;
  for (int id : {1, 2, 3}) t->enqueue(record(id));
  ASSERT_TRUE(pump_until([&] { return t->seen.size() == 1; }));
  pump_events();
  wxMilliSleep(20);
  pump_events();
  EXPECT_EQ(t->seen, (std::vector<int>{1}));  // nothing more before the release

  t->release_at_once = true;
  t->queue().done(t->held.front());
  t->queue().done(t->held.front());  // a second release of the same record counts once
  ASSERT_TRUE(pump_until([&] { return t->seen.size() == 3; }));
  EXPECT_EQ(t->seen, (std::vector<int>{1, 2, 3}));

  // Closing with records still queued: the queue stops, nothing arrives late.
  t->queue().pause();
  for (int id : {4, 5}) t->enqueue(record(id));
  t->Destroy();
  pump_events();
}

TEST(TableTmpl, DestroyedWindowLeavesTurnListAndRegistry)
{
  auto* t = new TestTable(0x400);
  ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(100, 80)));
  register_table_window(t);
  t->add_to_turn_list();
  t->add_to_turn_list();
  EXPECT_EQ(turn_list_count(), 1);
  EXPECT_EQ(find_table_window(0x400), t);
  delete t;  // even without the close path
  EXPECT_EQ(turn_list_count(), 0);
  EXPECT_EQ(find_table_window(0x400), nullptr);
}

TEST(TableTmpl, TurnRulesShowAndRaiseThroughTheWindowOrder)
{
  // The program calls these from event handlers, inside the main loop.
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  window_order_reset_for_tests();
  auto* first = new TestTable(0x500);
  auto* second = new TestTable(0x600);
  for (TestTable* t : {first, second})
    ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(240, 160)));
  add_to_turn_list(first);
  show_noactivate(first, false, true);
  add_to_turn_list(second);
  show_noactivate(second, false, true);  // two waiting: attention only
  pump_events();
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  EXPECT_TRUE(window_order().on_screen(first));
  EXPECT_EQ(window_order().keyboard(), nullptr);  // the turn's window takes no keyboard

  first->Destroy();  // the player closed it while it waited
  pump_events();
  EXPECT_EQ(turn_list_count(), 1);
  EXPECT_TRUE(in_turn_list(second));
  EXPECT_FALSE(window_order().on_screen(first));

  show_noactivate(second, false, true);  // now alone: shown
  pump_events();
  EXPECT_TRUE(second->IsShown());
  second->request_attention();  // a shown window takes the hint
  show_noactivate(second, false, true);  // shown already: raised
  pump_events();
  EXPECT_TRUE(second->IsShown());

  second->Iconize(true);
  pump_events();
  show_noactivate(second, true, true);  // the player asked for it
  pump_events();
  EXPECT_TRUE(second->IsShown());
  EXPECT_FALSE(second->IsIconized());
  EXPECT_EQ(window_order().stacking().back(), static_cast<const void*>(static_cast<wxWindow*>(second)));
  second->Destroy();
  pump_events();
  EXPECT_EQ(turn_list_count(), 0);
  EXPECT_TRUE(window_order().stacking().empty());
}

TEST(TableTmpl, AttentionOutsideAnEventLoopIsSkipped)
{
  auto* t = new TestTable(0x700);
  ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(100, 80)));
  t->request_attention();
  t->Show();
  pump_events();
  t->request_attention();
  EXPECT_TRUE(t->IsShown());
  t->Destroy();
  pump_events();
}

}  // namespace
