// Brute-force reference for the evaluators: plain five-card poker values,
// the best of every five-card subset (Hold'em, Stud) or of every two own
// plus three board cards (Omaha), and eight-or-better lows the same way.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ref {

// Value of exactly five cards: higher is better. Bits 20 and up hold
// 10 - category (category 1 straight flush ... 9 high card), below them the
// ranks by group size, then rank (the top rank alone for straights).
inline int value5(const int* codes)
{
  int count[13] = {};
  unsigned ranks = 0;
  bool flush = true;
  for (int i = 0; i < 5; ++i) {
    ++count[codes[i] / 4];
    ranks |= 1u << (codes[i] / 4);
    if (codes[i] % 4 != codes[0] % 4) flush = false;
  }
  int straight_top = -1;
  for (int top = 12; top >= 4 && straight_top < 0; --top)
    if (ranks == (0x1Fu << (top - 4))) straight_top = top;
  if (ranks == 0x100Fu) straight_top = 3;
  int sizes[5] = {};  // sizes[n]: ranks held n times
  for (int c : count) ++sizes[c];
  int category;
  if (straight_top >= 0 && flush) category = 1;
  else if (sizes[4]) category = 2;
  else if (sizes[3] && sizes[2]) category = 3;
  else if (flush) category = 4;
  else if (straight_top >= 0) category = 5;
  else if (sizes[3]) category = 6;
  else if (sizes[2] == 2) category = 7;
  else if (sizes[2]) category = 8;
  else category = 9;
  int tie = 0;
  if (straight_top >= 0) {
    tie = straight_top;
  } else {
    for (int size = 4; size >= 1; --size)
      for (int r = 12; r >= 0; --r)
        if (count[r] == size) tie = tie * 16 + r;
  }
  return ((10 - category) << 20) | tie;
}

inline int category_of(int value) { return 10 - (value >> 20); }

// The cards of a mask in ascending order.
struct card_list_t {
  int card[52];
  int n = 0;
  int operator[](int i) const { return card[i]; }
  int size() const { return n; }
};

inline card_list_t cards_of(std::uint64_t mask)
{
  card_list_t out;
  for (int c = 0; c < 52; ++c)
    if (mask >> c & 1) out.card[out.n++] = c;
  return out;
}

// Calls visit(pick) with every five-card subset of all.
template <class Visit>
void for_each_five(std::uint64_t all, Visit&& visit)
{
  const card_list_t c = cards_of(all);
  const int n = c.size();
  int pick[5];
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      for (int d = b + 1; d < n; ++d)
        for (int e = d + 1; e < n; ++e)
          for (int f = e + 1; f < n; ++f) {
            pick[0] = c[a], pick[1] = c[b], pick[2] = c[d], pick[3] = c[e], pick[4] = c[f];
            visit(pick);
          }
}

// Calls visit(pick) with every two own plus three board cards.
template <class Visit>
void for_each_omaha_five(std::uint64_t own, std::uint64_t board, Visit&& visit)
{
  const card_list_t o = cards_of(own);
  const card_list_t b = cards_of(board);
  int pick[5];
  for (int i = 0; i < o.size(); ++i)
    for (int j = i + 1; j < o.size(); ++j)
      for (int k = 0; k < b.size(); ++k)
        for (int l = k + 1; l < b.size(); ++l)
          for (int m = l + 1; m < b.size(); ++m) {
            pick[0] = o[i], pick[1] = o[j], pick[2] = b[k], pick[3] = b[l], pick[4] = b[m];
            visit(pick);
          }
}

// Best value over every five-card subset (-1 with fewer than five cards).
inline int best_high(std::uint64_t all)
{
  int best = -1;
  for_each_five(all, [&](const int* pick) { best = std::max(best, value5(pick)); });
  return best;
}

// Best value over two own and three board cards (-1 when impossible).
inline int best_omaha_high(std::uint64_t own, std::uint64_t board)
{
  int best = -1;
  for_each_omaha_five(own, board, [&](const int* pick) { best = std::max(best, value5(pick)); });
  return best;
}

// Low value of five cards: -1 when they are no eight-or-better low, else
// the low ranks (ace 0 ... eight 7) highest first as nibbles; lower is better.
inline int low5(const int* codes)
{
  int v[5];
  for (int i = 0; i < 5; ++i) {
    const int r = codes[i] / 4;
    v[i] = r == 12 ? 0 : r + 1;
    if (v[i] > 7) return -1;
  }
  std::sort(v, v + 5, [](int a, int b) { return a > b; });
  for (int i = 1; i < 5; ++i)
    if (v[i] == v[i - 1]) return -1;
  int key = 0;
  for (int x : v) key = key * 16 + x;
  return key;
}

inline int better_low(int a, int b)
{
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

inline int best_stud_low(std::uint64_t all)
{
  int best = -1;
  for_each_five(all, [&](const int* pick) { best = better_low(best, low5(pick)); });
  return best;
}

inline int best_omaha_low(std::uint64_t own, std::uint64_t board)
{
  int best = -1;
  for_each_omaha_five(own, board, [&](const int* pick) { best = better_low(best, low5(pick)); });
  return best;
}

inline int sign(int x) { return (x > 0) - (x < 0); }

}  // namespace ref
