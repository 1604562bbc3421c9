// The per-table window base on a real frame: records reach the window one at
// a time through its queue, the window leaves every list when it goes.
#include "window_fixture.h"

#include "net/events.h"
#include "ui/table_tmpl.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <vector>

namespace {

class TestTable : public CTableTmpl {
public:
  explicit TestTable(uint64_t id) : CTableTmpl(id)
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

}  // namespace
