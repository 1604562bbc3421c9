// Test helper: card masks and codes from texts such as "Ah Kh 9c".
#pragma once

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "hands/card_mask.h"

inline int card(const std::string& text)
{
  const int rank = static_cast<int>(std::strchr("23456789TJQKA", text.at(0)) - "23456789TJQKA");
  const int suit = static_cast<int>(std::strchr("cdhs", text.at(1)) - "cdhs");
  return card_code(rank, suit);
}

inline std::vector<int> card_list(const std::string& text)
{
  std::vector<int> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(card(word));
  return out;
}

inline card_mask_t cards(const std::string& text)
{
  card_mask_t mask = 0;
  for (int c : card_list(text)) mask |= card_bit(c);
  return mask;
}

// The five result slots as text ("Ah Kh -- -- --").
template <typename Result>
std::string slots(const Result& r)
{
  std::string out;
  for (int c : r.cards) {
    if (!out.empty()) out += ' ';
    out += c < 0 ? std::string("--") : std::string{"23456789TJQKA"[c / 4], "cdhs"[c % 4]};
  }
  return out;
}
