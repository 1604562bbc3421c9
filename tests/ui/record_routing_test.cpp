#include "ui/record_routing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct fake_dialog {};

TEST(WaiterList, NewestFirstExactRemovalAndDuplicates)
{
  fake_dialog a, b;
  CWaiterList<fake_dialog> w;
  EXPECT_EQ(w.find(20), nullptr);
  w.add(20, &a);
  w.add(20, &b);
  w.add(31, &a);
  EXPECT_EQ(w.find(20), &b);
  EXPECT_EQ(w.find(31), &a);

  w.remove(31, &b);  // b never waited for 31
  w.remove(99, &a);
  EXPECT_EQ(w.count(), 3);

  w.remove(20, &b);
  EXPECT_EQ(w.find(20), &a);

  // A duplicate registration needs its own removal.
  w.add(20, &a);
  w.remove(20, &a);
  EXPECT_EQ(w.find(20), &a);
  w.remove(20, &a);
  EXPECT_EQ(w.find(20), nullptr);
  EXPECT_EQ(w.find(31), &a);
}

// The process-wide registry through the dialogs' registration objects; the
// pointers stand for dialogs and are never followed.
TEST(WaiterRegistry, RegistrationLastsAsLongAsItsHolder)
{
  char storage[2];
  auto* a = reinterpret_cast<CDlgBase*>(&storage[0]);
  auto* b = reinterpret_cast<CDlgBase*>(&storage[1]);
  CWaiterRegistration ra(1050, a);
  {
    CWaiterRegistration rb(1050, b);
    EXPECT_EQ(find_waiter(1050), b);
    CWaiterRegistration moved = std::move(rb);
    rb.reset();  // moved-from: unregisters nothing
    EXPECT_EQ(find_waiter(1050), b);
  }
  EXPECT_EQ(find_waiter(1050), a);
  ra.reset();
  EXPECT_EQ(find_waiter(1050), nullptr);

  std::vector<CWaiterRegistration> regs;
  regs.emplace_back(7, a);
  regs.emplace_back(8, a);
  regs.emplace_back(7, b);  // may reallocate: moved entries stay registered once
  EXPECT_EQ(find_waiter(7), b);
  EXPECT_EQ(find_waiter(8), a);
  regs.clear();
  EXPECT_EQ(find_waiter(7), nullptr);
  EXPECT_EQ(find_waiter(8), nullptr);
}

class fake_window : public CRoutedWindow {
public:
  explicit fake_window(uint64_t id) : m_id(id) { register_table_window(this); }
  ~fake_window() { unregister_table_window(this); }
  uint64_t get_id() const override { return m_id; }

private:
  uint64_t m_id;
};

TEST(TableWindowRegistry, LooksUpByTheWholeId)
{
  constexpr uint64_t tourney = uint64_t(42) << 10;
  constexpr uint64_t high = uint64_t(5) << 32;
  std::vector<std::unique_ptr<fake_window>> open;
  for (uint64_t id : {uint64_t(1234), high | 1234, tourney, tourney + 1, tourney + 1023})
    open.push_back(std::make_unique<fake_window>(id));

  struct {
    uint64_t id;
    int expected;  // index into `open`, -1 none
  } cases[] = {
      {1234, 0},          {high | 1234, 1},     {(uint64_t(6) << 32) | 1234, -1},
      {tourney, 2},       {tourney + 1, 3},     {tourney + 1023, 4},
      {tourney + 2, -1},  {tourney + 1024, -1}, {0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(find_table_window(c.id), c.expected < 0 ? nullptr : open[c.expected].get());
  }

  // Registering twice still leaves one entry for the window's one removal.
  register_table_window(open[0].get());
  EXPECT_EQ(table_windows().count(), 5);
  open[0].reset();
  EXPECT_EQ(find_table_window(1234), nullptr);

  // Two windows with one id: the one opened first is found.
  auto twin = std::make_unique<fake_window>(tourney);
  EXPECT_EQ(find_table_window(tourney), open[2].get());
  open.clear();
  EXPECT_EQ(find_table_window(tourney), twin.get());
  twin.reset();
  EXPECT_TRUE(table_windows().empty());
}

struct row_t {
  uint64_t id;
  int list;
};
struct users_t {
  uint64_t table_id;
  int players;
};

TEST(LobbyTreeKeys, ReadTheIdField)
{
  row_t row{0x1122334455667788ull, 6};
  users_t users{0x8000000000000401ull, 3};
  EXPECT_EQ(table_map_key(&row), 0x1122334455667788ull);
  EXPECT_EQ(lobby_map2_key(&users), 0x8000000000000401ull);
}

}  // namespace
