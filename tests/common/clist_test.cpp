/*
 * Exercises the doubly linked list by running operations on it and comparing the whole result,
 * links and element count included, with what is expected. The element type counts its live
 * instances and can fail a copy on demand, so leaks, double destruction and half-done changes show
 * up as wrong numbers. Its two counters are static and shared by the tests: a test that arms the
 * copy failure must disarm it again, and the live count must be back at 0 once a test's lists are
 * gone.
 */
#include "common/clist.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts live instances; copies can be made to throw.
struct Tracked {
  static int live;
  // A positive n lets n copies through and fails the next one. After a failure it stays at 0, so
  // further copies fail too until it is set back to -1.
  static int copies_until_throw;  // < 0: never throw

  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value)
  {
    // Throws before live is raised: the destructor does not run for an object whose constructor
    // threw, so the count stays balanced.
    if (copies_until_throw == 0) throw std::runtime_error("copy");
    if (copies_until_throw > 0) --copies_until_throw;
    ++live;
  }
  // A moved-from object is still destroyed later, so the new one counts as an extra instance. The
  // source keeps its value, which lets it pass the destructor's check.
  Tracked(Tracked&& o) noexcept : value(o.value) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked()
  {
    EXPECT_GE(value, 0) << "destroyed twice";
    // Marks the object as dead for the check above, which is why test values must not be negative.
    value = -1;
    --live;
  }
  bool operator==(const Tracked& o) const { return value == o.value; }

  int value;
};
int Tracked::live = 0;
int Tracked::copies_until_throw = -1;

// The values in order; checks that both walks agree with first, last and count.
template <class T, class F>
std::vector<int> check(const CList<T>& l, F value_of)
{
  std::vector<int> forward, backward;
  const CListNode<T>* prev = nullptr;
  for (auto* p = l.first(); p; p = p->next) {
    // Each node must point back to the one just visited; for the first node that is null.
    EXPECT_EQ(p->prev, prev);
    prev = p;
    forward.push_back(value_of(p->data));
  }
  EXPECT_EQ(prev, l.last());
  // prev() returns the element at p and steps p back, to null after the first node. Inserting at
  // the front turns the backward walk into forward order, ready to compare.
  for (auto* p = l.last(); p;) backward.insert(backward.begin(), value_of(l.prev(p)));
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<int>(forward.size()), l.count());
  EXPECT_EQ(l.empty(), l.count() == 0);
  EXPECT_EQ(l.first() == nullptr, l.count() == 0);
  EXPECT_EQ(l.last() == nullptr, l.count() == 0);
  return forward;
}

std::vector<int> values(const CList<Tracked>& l)
{
  return check(l, [](const Tracked& t) { return t.value; });
}

using Node = CListNode<Tracked>;

// A list 1,2,3 ... n.
void fill(CList<Tracked>& l, int n)
{
  for (int i = 1; i <= n; ++i) l.append(Tracked(i));
}

Node* nth(CList<Tracked>& l, int i)
{
  // i counts from 0, so nth(l, 1) in the list 1,2,3 is the node holding 2. The caller keeps i
  // below the count, as the walk does not check for the end.
  Node* p = l.first();
  while (i-- > 0) p = p->next;
  return p;
}

}  // namespace

TEST(CList, OperationsKeepTheInvariants)
{
  struct Case {
    const char* name;
    int start;  // list 1..start
    std::function<void(CList<Tracked>&)> op;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"new list", 0, [](CList<Tracked>&) {}, {}},
      {"append to empty", 0, [](CList<Tracked>& l) { l.append(Tracked(9)); }, {9}},
      {"prepend to empty", 0, [](CList<Tracked>& l) { l.prepend(Tracked(9)); }, {9}},
      {"append", 3, [](CList<Tracked>& l) { l.append(Tracked(9)); }, {1, 2, 3, 9}},
      {"prepend", 3, [](CList<Tracked>& l) { l.prepend(Tracked(9)); }, {9, 1, 2, 3}},
      {"copying append", 1, [](CList<Tracked>& l) { const Tracked t(9); l.append(t); l.prepend(t); }, {9, 1, 9}},
      {"insert before first", 3, [](CList<Tracked>& l) { l.insert_before(l.first(), Tracked(9)); }, {9, 1, 2, 3}},
      {"insert before middle", 3, [](CList<Tracked>& l) { l.insert_before(nth(l, 1), Tracked(9)); }, {1, 9, 2, 3}},
      {"insert before only", 1, [](CList<Tracked>& l) { l.insert_before(l.first(), Tracked(9)); }, {9, 1}},
      {"insert after last", 3, [](CList<Tracked>& l) { l.insert_after(l.last(), Tracked(9)); }, {1, 2, 3, 9}},
      {"insert after middle", 3, [](CList<Tracked>& l) { l.insert_after(nth(l, 1), Tracked(9)); }, {1, 2, 9, 3}},
      {"insert after only", 1, [](CList<Tracked>& l) { l.insert_after(l.first(), Tracked(9)); }, {1, 9}},
      {"remove first", 3, [](CList<Tracked>& l) { l.remove(l.first()); }, {2, 3}},
      {"remove middle", 3, [](CList<Tracked>& l) { l.remove(nth(l, 1)); }, {1, 3}},
      {"remove last", 3, [](CList<Tracked>& l) { l.remove(l.last()); }, {1, 2}},
      {"remove only", 1, [](CList<Tracked>& l) { l.remove(l.first()); }, {}},
      {"remove head", 3, [](CList<Tracked>& l) { EXPECT_EQ(l.remove_head().value, 1); }, {2, 3}},
      {"remove only head", 1, [](CList<Tracked>& l) { EXPECT_EQ(l.remove_head().value, 1); }, {}},
      {"clear", 3, [](CList<Tracked>& l) { l.clear(); }, {}},
      {"clear empty", 0, [](CList<Tracked>& l) { l.clear(); }, {}},
      {"clear and reuse", 3, [](CList<Tracked>& l) { l.clear(); l.append(Tracked(9)); }, {9}},
      {"remove while walking", 4,
       [](CList<Tracked>& l) {
         for (Node* p = l.first(); p;) {
           Node* here = p;
           // next() hands back the element at p and moves p on before the removal, so p never
           // points to the freed node. At value 2, p is already on 3 when the node of 2 goes.
           if (l.next(p).value % 2 == 0) l.remove(here);
         }
       },
       {1, 3}},
      {"assign from empty", 3, [](CList<Tracked>& l) { l = CList<Tracked>(); }, {}},
      {"assign", 1,
       [](CList<Tracked>& l) {
         CList<Tracked> other;
         fill(other, 3);
         l = other;
       },
       {1, 2, 3}},
      {"self-assign", 3,
       [](CList<Tracked>& l) {
         CList<Tracked>& same = l;
         l = same;
       },
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CList<Tracked> l;
      fill(l, c.start);
      values(l);
      c.op(l);
      EXPECT_EQ(values(l), c.expected);
      // By now the temporaries of the operation are gone, so the only instances left are one per
      // node.
      EXPECT_EQ(Tracked::live, l.count());
    }
    EXPECT_EQ(Tracked::live, 0);
  }
}

TEST(CList, CopiesAreIndependent)
{
  {
    CList<Tracked> a;
    fill(a, 3);
    CList<Tracked> b(a);
    CList<Tracked> c;
    c = a;
    // Changes made to the source after copying, and to one copy, must not show in the others.
    a.first()->data.value = 7;
    a.remove(a.last());
    b.append(Tracked(4));
    EXPECT_EQ(values(a), (std::vector<int>{7, 2}));
    EXPECT_EQ(values(b), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(values(c), (std::vector<int>{1, 2, 3}));
  }
  EXPECT_EQ(Tracked::live, 0);

  // Pointer elements: the pointers are copied, never the objects.
  int x = 1;
  CList<int*> p, q;
  p.append(&x);
  q = p;
  EXPECT_EQ(q.get(q.first()), &x);
}

TEST(CList, ThrowingCopyLeavesTheListUnchanged)
{
  {
    CList<Tracked> l;
    fill(l, 3);
    const Tracked t(9);
    for (auto op : std::vector<std::function<void()>>{
             [&] { l.append(t); }, [&] { l.prepend(t); }, [&] { l.insert_before(nth(l, 1), t); },
             [&] { l.insert_after(nth(l, 1), t); }}) {
      // Set to 0, the very next copy throws. The operations take t as an lvalue, so they have to
      // copy it.
      Tracked::copies_until_throw = 0;
      EXPECT_THROW(op(), std::runtime_error);
      Tracked::copies_until_throw = -1;
      EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));
    }
    CList<Tracked> target;
    fill(target, 2);
    // The two copies that succeed must be destroyed again and target must keep 1,2. The counter is
    // then at 0, so the copy construction below fails on its first element.
    Tracked::copies_until_throw = 2;  // the third copy fails
    EXPECT_THROW(target = l, std::runtime_error);
    EXPECT_THROW(CList<Tracked>{l}, std::runtime_error);
    Tracked::copies_until_throw = -1;
    EXPECT_EQ(values(target), (std::vector<int>{1, 2}));
    // Three in l, two in target, and t itself.
    EXPECT_EQ(Tracked::live, 6);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CList, Find)
{
  CList<int> l;
  for (int v : {1, 2, 3, 2}) l.append(v);
  // The first of the two nodes holding 2, so the searches below can tell which one was found.
  CListNode<int>* second = l.first()->next;
  EXPECT_EQ(CList<int>().find(1), nullptr);
  EXPECT_EQ(l.find(2), second);
  EXPECT_EQ(l.find(2, second), second);  // the start itself matches
  EXPECT_EQ(l.find(2, second->next), l.last());
  EXPECT_EQ(l.find(1, second), nullptr);  // start beyond the last match
  EXPECT_EQ(l.find(5), nullptr);
}

TEST(CList, MoveOnlyOwnershipHandOff)
{
  // A move-aware element (one owner of a resource) keeps one owner through
  // the moving append and remove_head.
  {
    CList<std::unique_ptr<Tracked>> l;
    auto p = std::make_unique<Tracked>(5);
    Tracked* raw = p.get();
    auto node = l.append(std::move(p));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(l.get(node).get(), raw);
    l.prepend(std::make_unique<Tracked>(4));
    std::unique_ptr<Tracked> head = l.remove_head();
    EXPECT_EQ(head->value, 4);
    EXPECT_EQ(l.count(), 1);
    // The 5 still in the list and the 4 now owned by head.
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CListDeathTest, CallerLimitsAreChecked)
{
#ifdef MORVASK_DEBUG_ASSERTS
  CList<int> l;
  // The empty pattern accepts whatever the dying process prints; only its death is checked.
  EXPECT_DEATH(l.remove_head(), "");
  CListNode<int>* none = nullptr;
  EXPECT_DEATH(l.next(none), "");
  EXPECT_DEATH(l.prev(none), "");
  EXPECT_DEATH(l.remove(none), "");
#else
  GTEST_SKIP() << "caller limits are checked in debug builds";
#endif
}
