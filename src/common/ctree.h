// The program's ordered map: an AVL tree of elements held by value, keyed by
// an unsigned 64-bit id that a key callback takes from the element. Entries
// are added and updated in place through `find`; there is no single removal,
// and an element's address stays valid until `clear`. GUI thread only.
#pragma once

#include "common/debug.h"

#include <cstdint>
#include <functional>
#include <utility>

template <class T>
struct CTreeNode {
  CTreeNode(uint64_t k, const T& e) : key(k), element(e) {}

  uint64_t key;
  int balance = 0;  // height(left) - height(right): -1, 0 or 1
  CTreeNode* left = nullptr;   // smaller keys
  CTreeNode* right = nullptr;  // greater keys
  T element;
};

template <class T>
class CTree {
public:
  using node_t = CTreeNode<T>;
  using key_fn = std::function<uint64_t(const T&)>;
  using walk_fn = std::function<bool(T&, node_t*, void*)>;

  CTree() = default;
  explicit CTree(key_fn key) { init(std::move(key)); }
  CTree(const CTree&) = delete;
  CTree& operator=(const CTree&) = delete;
  ~CTree() { clear(); }

  // An empty tree with that key callback; called before anything else.
  void init(key_fn key)
  {
    clear();
    key_ = std::move(key);
  }

  // Adds a copy of `e`; false, with nothing changed, when its key is present
  // (the stored element stays). A throwing copy leaves the tree unchanged.
  bool insert(const T& e)
  {
    MV_ASSERT(static_cast<bool>(key_));
    grown_ = false;
    inserted_ = true;
    root_ = insert_node(root_, e, key_(e));
    return inserted_;
  }

  T* find(uint64_t key) const
  {
    node_t* n = root_;
    while (n) {
      if (key == n->key) return &n->element;
      n = key > n->key ? n->right : n->left;
    }
    return nullptr;
  }

  // Visits the elements in ascending key order; stops at the first callback
  // that returns false and then returns false.
  bool for_each(const walk_fn& fn, void* user = nullptr) { return walk(root_, fn, user); }

  void clear()
  {
    destroy(root_);
    root_ = nullptr;
    count_ = 0;
  }

  int count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const node_t* root() const { return root_; }

private:
  node_t* insert_node(node_t* n, const T& e, uint64_t k)
  {
    if (!n) {
      node_t* fresh = new node_t(k, e);
      grown_ = true;
      ++count_;
      return fresh;
    }
    if (k == n->key) {
      grown_ = false;
      inserted_ = false;
      return n;
    }
    if (k > n->key) {
      n->right = insert_node(n->right, e, k);
      if (grown_) {
        if (n->balance == 0) {
          n->balance = -1;
        } else if (n->balance == 1) {
          n->balance = 0;
          grown_ = false;
        } else {
          n = rebalance_right_heavy(n);
          grown_ = false;
        }
      }
    } else {
      n->left = insert_node(n->left, e, k);
      if (grown_) {
        if (n->balance == 0) {
          n->balance = 1;
        } else if (n->balance == -1) {
          n->balance = 0;
          grown_ = false;
        } else {
          n = rebalance_left_heavy(n);
          grown_ = false;
        }
      }
    }
    return n;
  }

  static node_t* rotate_right(node_t* n)
  {
    node_t* l = n->left;
    n->left = l->right;
    l->right = n;
    return l;
  }
  static node_t* rotate_left(node_t* n)
  {
    node_t* r = n->right;
    n->right = r->left;
    r->left = n;
    return r;
  }

  static node_t* rebalance_left_heavy(node_t* n)
  {
    node_t* l = n->left;
    if (l->balance == 1) {
      l->balance = n->balance = 0;
      return rotate_right(n);
    }
    node_t* g = l->right;
    n->balance = g->balance == 1 ? -1 : 0;
    l->balance = g->balance == -1 ? 1 : 0;
    g->balance = 0;
    n->left = rotate_left(l);
    return rotate_right(n);
  }
  static node_t* rebalance_right_heavy(node_t* n)
  {
    node_t* r = n->right;
    if (r->balance == -1) {
      r->balance = n->balance = 0;
      return rotate_left(n);
    }
    node_t* g = r->left;
    n->balance = g->balance == -1 ? 1 : 0;
    r->balance = g->balance == 1 ? -1 : 0;
    g->balance = 0;
    n->right = rotate_right(r);
    return rotate_left(n);
  }

  static bool walk(node_t* n, const walk_fn& fn, void* user)
  {
    if (!n) return true;
    // The right side is fetched while the left is walked: in a large tree
    // the nodes lie all over memory.
    if (n->right) __builtin_prefetch(n->right);
    if (!walk(n->left, fn, user)) return false;
    if (!fn(n->element, n, user)) return false;
    return walk(n->right, fn, user);
  }

  static void destroy(node_t* n)
  {
    if (!n) return;
    destroy(n->left);
    destroy(n->right);
    delete n;
  }

  key_fn key_;
  node_t* root_ = nullptr;
  int count_ = 0;
  bool grown_ = false;
  bool inserted_ = false;
};
