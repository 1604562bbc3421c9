// The program's doubly linked list: owns a copy of every element; a position
// is a pointer to a node (null = no position).
//
// Walk: for (auto* p = l.first(); p;) { T& e = l.next(p); ... }
// `next`/`prev` return the element at the position and move the position, so
// a caller that removes the element it just got keeps the node from before.
//
// Not thread-safe: a list shared between threads is used under its owner's lock.
#pragma once

#include "common/debug.h"

#include <utility>

template <class T>
struct CListNode {
  template <class... A>
  explicit CListNode(A&&... args) : data(std::forward<A>(args)...)
  {
  }

  T data;
  CListNode* prev = nullptr;
  CListNode* next = nullptr;
};

template <class T>
class CList {
public:
  using node_t = CListNode<T>;

  CList() = default;
  CList(const CList& other)
  {
    try {
      for (node_t* p = other.first_; p; p = p->next) append(p->data);
    } catch (...) {
      clear();
      throw;
    }
  }
  CList(CList&& other) noexcept { swap(other); }
  ~CList() { clear(); }

  // Deep copy with the strong guarantee: on a throwing copy the target is unchanged.
  CList& operator=(const CList& other)
  {
    if (this == &other) return *this;
    CList copy(other);
    swap(copy);
    return *this;
  }
  CList& operator=(CList&& other) noexcept
  {
    if (this == &other) return *this;
    clear();
    swap(other);
    return *this;
  }

  void swap(CList& other) noexcept
  {
    std::swap(first_, other.first_);
    std::swap(last_, other.last_);
    std::swap(count_, other.count_);
  }

  void clear()
  {
    while (first_) {
      node_t* next = first_->next;
      delete first_;
      first_ = next;
    }
    last_ = nullptr;
    count_ = 0;
  }

  // Copying and moving forms; a failing copy leaves the list as it was.
  node_t* append(const T& e) { return link_after(last_, new node_t(e)); }
  node_t* append(T&& e) { return link_after(last_, new node_t(std::move(e))); }
  node_t* prepend(const T& e) { return link_before(first_, new node_t(e)); }
  node_t* prepend(T&& e) { return link_before(first_, new node_t(std::move(e))); }

  node_t* insert_before(node_t* pos, const T& e)
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    return link_before(pos, new node_t(e));
  }
  node_t* insert_after(node_t* pos, const T& e)
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    return link_after(pos, new node_t(e));
  }

  // `pos` must be a node of this list.
  void remove(node_t* pos)
  {
    MV_DEBUG_ASSERT(pos != nullptr && count_ > 0);
    unlink(pos);
    delete pos;
  }

  // The list must not be empty.
  T remove_head()
  {
    MV_DEBUG_ASSERT(first_ != nullptr);
    node_t* head = first_;
    T result(std::move(head->data));
    unlink(head);
    delete head;
    return result;
  }

  node_t* first() const { return first_; }
  node_t* last() const { return last_; }

  T& get(node_t* pos)
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    return pos->data;
  }
  const T& get(const node_t* pos) const
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    return pos->data;
  }

  // The element at `pos`; `pos` moves on (null after the last / before the first).
  T& next(node_t*& pos)
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    node_t* here = pos;
    pos = pos->next;
    return here->data;
  }
  const T& next(node_t*& pos) const
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    node_t* here = pos;
    pos = pos->next;
    return here->data;
  }
  T& prev(node_t*& pos)
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    node_t* here = pos;
    pos = pos->prev;
    return here->data;
  }
  const T& prev(node_t*& pos) const
  {
    MV_DEBUG_ASSERT(pos != nullptr);
    node_t* here = pos;
    pos = pos->prev;
    return here->data;
  }

  // First node from `start` itself (from the first node when null) towards
  // the last whose element == value; V may be T or anything T compares with
  // (an ini entry with its key, for instance).
  template <class V>
  node_t* find(const V& value, node_t* start = nullptr) const
  {
    for (node_t* p = start ? start : first_; p; p = p->next)
      if (p->data == value) return p;
    return nullptr;
  }

  bool empty() const { return count_ == 0; }
  int count() const { return count_; }

private:
  // `after` null means "at the front of an empty list" (append to empty).
  node_t* link_after(node_t* after, node_t* n) noexcept
  {
    n->prev = after;
    n->next = after ? after->next : first_;
    if (after) after->next = n;
    if (n->next)
      n->next->prev = n;
    else
      last_ = n;
    if (!n->prev) first_ = n;
    ++count_;
    return n;
  }
  node_t* link_before(node_t* before, node_t* n) noexcept
  {
    n->next = before;
    n->prev = before ? before->prev : last_;
    if (before) before->prev = n;
    if (n->prev)
      n->prev->next = n;
    else
      first_ = n;
    if (!n->next) last_ = n;
    ++count_;
    return n;
  }
  void unlink(node_t* n) noexcept
  {
    if (n->next)
      n->next->prev = n->prev;
    else
      last_ = n->prev;
    if (n->prev)
      n->prev->next = n->next;
    else
      first_ = n->next;
    --count_;
  }

  node_t* first_ = nullptr;
  node_t* last_ = nullptr;
  int count_ = 0;
};
