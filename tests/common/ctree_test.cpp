/*
 * Exercises CTree, a self-balancing binary search tree that takes its keys from the elements
 * through a function given at construction. Rows are inserted in chosen and in random orders, then
 * the tree is checked from two sides: expect_avl walks the nodes directly for order, height
 * balance and node count, while in_order uses the tree's own for_each and compares the key
 * sequence with a sorted list. The remaining tests cover lookup, early stop, reuse after clearing
 * and the lifetime of stored elements.
 */
#include "common/ctree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
  uint64_t id;
  std::string text;
};

uint64_t row_key(const Row& r) { return r.id; }

// Both constructors add one and the destructor takes one off. The declared copy constructor also
// suppresses an implicit move, so a new object cannot go uncounted.
struct Counted {
  static int live;
  uint64_t id;
  explicit Counted(uint64_t i) : id(i) { ++live; }
  Counted(const Counted& o) : id(o.id) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

using Node = CTreeNode<Row>;

// Height of the subtree; checks keys in range, stored balance and |balance| <= 1.
int check_avl(const Node* n, uint64_t lo, uint64_t hi, bool has_lo, bool has_hi, int& nodes)
{
  if (!n) return 0;
  ++nodes;
  // Flags mark an absent bound because 0 and the largest uint64_t are valid keys and cannot serve
  // as sentinels.
  if (has_lo) {
    EXPECT_GT(n->key, lo);
  }
  if (has_hi) {
    EXPECT_LT(n->key, hi);
  }
  EXPECT_EQ(n->key, n->element.id);
  // The bounds narrow on the way down, so a key that fits its parent but breaks an ancestor's
  // order is still caught.
  int l = check_avl(n->left, lo, n->key, has_lo, true, nodes);
  int r = check_avl(n->right, n->key, hi, true, has_hi, nodes);
  // Balance is left height minus right height: a node with just a left child holds 1.
  EXPECT_EQ(n->balance, l - r) << "key " << n->key;
  EXPECT_LE(std::abs(l - r), 1) << "key " << n->key;
  return 1 + std::max(l, r);
}

void expect_avl(const CTree<Row>& t)
{
  int nodes = 0;
  check_avl(t.root(), 0, 0, false, false, nodes);
  EXPECT_EQ(nodes, t.count());
}

std::vector<uint64_t> in_order(CTree<Row>& t)
{
  std::vector<uint64_t> keys;
  EXPECT_TRUE(t.for_each([&](Row& r, Node* n, void*) {
    EXPECT_EQ(&n->element, &r);
    keys.push_back(r.id);
    return true;
  }));
  return keys;
}

}  // namespace

TEST(CTree, SmallShapesRotateToTheMiddle)
{
  // The first two orders need a single rotation, the last two a double one.
  for (const std::vector<uint64_t>& order :
       std::vector<std::vector<uint64_t>>{{1, 2, 3}, {3, 2, 1}, {3, 1, 2}, {1, 3, 2}}) {
    SCOPED_TRACE(testing::PrintToString(order));
    CTree<Row> t(row_key);
    for (uint64_t k : order) EXPECT_TRUE(t.insert(Row{k, ""}));
    ASSERT_NE(t.root(), nullptr);
    EXPECT_EQ(t.root()->key, 2u);
    ASSERT_NE(t.root()->left, nullptr);
    ASSERT_NE(t.root()->right, nullptr);
    EXPECT_EQ(t.root()->left->key, 1u);
    EXPECT_EQ(t.root()->right->key, 3u);
    EXPECT_EQ(t.root()->balance, 0);
    EXPECT_EQ(t.root()->left->balance, 0);
    EXPECT_EQ(t.root()->right->balance, 0);
  }
}

TEST(CTree, StaysBalancedAndOrdered)
{
  // Keys from 2^63 up would sort before the small ones if compared as signed numbers.
  const uint64_t top = uint64_t(1) << 63;
  std::vector<uint64_t> ascending(1000);
  std::iota(ascending.begin(), ascending.end(), uint64_t(1));
  std::vector<uint64_t> random_keys;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 1000; ++i) random_keys.push_back(rng() % 3 == 0 ? top + rng() % 1000 : rng() % 100000);
  random_keys.push_back(top);
  random_keys.push_back(~uint64_t(0));
  random_keys.push_back(0);

  for (const auto& keys : {ascending, random_keys}) {
    CTree<Row> t(row_key);
    std::vector<uint64_t> expected;
    for (uint64_t k : keys) {
      bool fresh = std::find(expected.begin(), expected.end(), k) == expected.end();
      EXPECT_EQ(t.insert(Row{k, "first"}), fresh);
      if (fresh) expected.push_back(k);
    }
    std::sort(expected.begin(), expected.end());
    expect_avl(t);
    EXPECT_EQ(t.count(), static_cast<int>(expected.size()));
    EXPECT_EQ(in_order(t), expected);  // keys >= 2^63 come last

    // A duplicate keeps the first element and the count.
    Row* stored = t.find(keys[0]);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(t.insert(Row{keys[0], "second"}));
    EXPECT_EQ(t.find(keys[0]), stored);
    EXPECT_EQ(stored->text, "first");
    EXPECT_EQ(t.count(), static_cast<int>(expected.size()));
  }
}

TEST(CTree, FindForEachAndClear)
{
  CTree<Row> t(row_key);
  EXPECT_EQ(t.find(1), nullptr);
  int calls = 0;
  EXPECT_TRUE(t.for_each([&](Row&, Node*, void*) { return ++calls, true; }));
  EXPECT_EQ(calls, 0);

  for (uint64_t k : {5, 1, 9, 3}) t.insert(Row{k, std::to_string(k)});
  ASSERT_NE(t.find(9), nullptr);
  t.find(9)->text = "updated";  // updated in place
  EXPECT_EQ(t.find(9)->text, "updated");
  EXPECT_EQ(t.find(4), nullptr);

  std::vector<uint64_t> seen;
  int marker = 0;
  EXPECT_FALSE(t.for_each(
      [&](Row& r, Node*, void* user) {
        EXPECT_EQ(user, &marker);
        seen.push_back(r.id);
        // Returning false after the second key stops the walk, so 5 and 9 are not visited.
        return seen.size() < 2;
      },
      &marker));
  EXPECT_EQ(seen, (std::vector<uint64_t>{1, 3}));

  t.clear();
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.find(5), nullptr);
  EXPECT_TRUE(t.insert(Row{5, ""}));  // reusable after clear
}

TEST(CTree, OwnsCopiesOfItsElements)
{
  {
    CTree<Counted> t([](const Counted& c) { return c.id; });
    for (uint64_t k = 0; k < 50; ++k) t.insert(Counted(k));
    t.insert(Counted(3));
    // The temporaries are gone by now, and the rejected second 3 must leave no copy behind.
    EXPECT_EQ(Counted::live, 50);
  }
  EXPECT_EQ(Counted::live, 0);
}
