/*
 * Turns card codes and evaluator results into display text. A high-hand description gets the
 * evaluator's result, switches on its category, checks the fields it is about to read and hands
 * names or letters to format_text, which prefers the translated format and falls back to the
 * English one. Names come from two tables, a constant English one and one that
 * translate_hand_texts replaces, so names change only on that call while formats are looked up
 * each time. Low hands skip the formats and are listed rank by rank.
 */
#include "hands/hand_texts.h"

#include <wx/translation.h>

#include "common/money_text.h"
#include "hands/hand.h"

namespace {

// The domain given to each lookup. wxTRANSLATE only marks a literal for extraction, so the arrays
// below hold English until wxGetTranslation is called with this domain.
const char* const kCatalog = "morvaskholdem";

// English names: the catalog keys. Plural by rank value - 2, singular by
// rank index, suits by suit.
const char* const kPluralNames[kRankCount] = {
    wxTRANSLATE("Deuces"), wxTRANSLATE("Threes"), wxTRANSLATE("Fours"),  wxTRANSLATE("Fives"), wxTRANSLATE("Sixes"),
    wxTRANSLATE("Sevens"), wxTRANSLATE("Eights"), wxTRANSLATE("Nines"),  wxTRANSLATE("Tens"),  wxTRANSLATE("Jacks"),
    wxTRANSLATE("Queens"), wxTRANSLATE("Kings"),  wxTRANSLATE("Aces")};
const char* const kSingularNames[kRankCount] = {
    wxTRANSLATE("Deuce"), wxTRANSLATE("Three"), wxTRANSLATE("Four"),  wxTRANSLATE("Five"), wxTRANSLATE("Six"),
    wxTRANSLATE("Seven"), wxTRANSLATE("Eight"), wxTRANSLATE("Nine"),  wxTRANSLATE("Ten"),  wxTRANSLATE("Jack"),
    wxTRANSLATE("Queen"), wxTRANSLATE("King"),  wxTRANSLATE("Ace")};
const char* const kSuitNames[4] = {wxTRANSLATE("Clubs"), wxTRANSLATE("Diamonds"), wxTRANSLATE("Hearts"),
                                   wxTRANSLATE("Spades")};

// Indexed by rank index, so 0 is '2' and 12 is 'A'; a rank value must have 2 subtracted first.
const char kRankChars[] = "23456789TJQKA";
const char kSuitChars[] = "cdhs";
const char kSuitLetters[] = "CDHS";

struct name_tables_t {
  wxString plural[kRankCount];
  wxString singular[kRankCount];
  wxString suit[4];
};

// Takes a snapshot: the lookups use the catalog loaded at the moment of the call, and the returned
// texts do not follow a later language switch.
name_tables_t make_tables(bool translate)
{
  auto name = [translate](const char* en) {
    const wxString text = wxString::FromAscii(en);
    return translate ? wxGetTranslation(text, kCatalog) : text;
  };
  name_tables_t t;
  for (int i = 0; i < kRankCount; ++i) {
    t.plural[i] = name(kPluralNames[i]);
    t.singular[i] = name(kSingularNames[i]);
  }
  for (int s = 0; s < 4; ++s) t.suit[s] = name(kSuitNames[s]);
  return t;
}

// Built on first use and never refilled, so the English descriptions do not depend on the
// interface language.
const name_tables_t& english_names()
{
  static const name_tables_t names = make_tables(false);
  return names;
}

// Returns a mutable reference because translate_hand_texts assigns a whole new table through it.
name_tables_t& translated_names()
{
  static name_tables_t names = make_tables(false);
  return names;
}

const wxString kError = "error";

// One argument of a hand text with its conversion: 's' a text, 'c' one
// character (given as a one-character text).
struct text_arg_t {
  wxString text;
  char type;
};

// Fills "%s", "%c", "%N$s", "%N$c" and "%%" of a format. False when the
// format holds another conversion, names a missing argument or a
// conversion of the wrong type: a broken translation is never used.
bool fill_format(const wxString& format, const text_arg_t* args, int count, wxString& out)
{
  // Clearing first lets a caller reuse the same string after a failed attempt, which may have left
  // part of a text in it.
  out.clear();
  int next = 0;
  for (auto it = format.begin(); it != format.end(); ++it) {
    if (*it != '%') {
      out += *it;
      continue;
    }
    if (++it == format.end()) return false;
    if (*it == '%') {
      out += '%';
      continue;
    }
    // The running position advances for numbered conversions too: in "%2$s %s" the plain one takes
    // the second argument. format_arguments counts the same way, and the two must stay in step.
    int index = next++;
    if (*it >= '1' && *it <= '9') {
      index = 0;
      while (it != format.end() && *it >= '0' && *it <= '9') {
        index = index * 10 + static_cast<int>(*it - '0');
        // Checked after each digit, so a long number fails before it can overflow: with three
        // arguments, "%12$s" stops at 12.
        if (index > count) return false;
        ++it;
      }
      if (it == format.end() || *it != '$') return false;
      if (++it == format.end()) return false;
      --index;
    }
    // Rejects flags, widths and other conversions as well, since the character here must equal the
    // argument's type. An argument that the format leaves out or repeats is accepted.
    if (index < 0 || index >= count || *it != args[index].type) return false;
    out += args[index].text;
  }
  return true;
}

// The argument kinds of a format of ours, by argument number.
int format_arguments(const wxString& format, text_arg_t (&args)[9])
{
  // Ends as the highest argument number used, not the number of conversions: "%2$s %1$s %1$s"
  // gives 2.
  int count = 0;
  int next = 0;
  for (auto it = format.begin(); it != format.end(); ++it) {
    if (*it != '%' || ++it == format.end() || *it == '%') continue;
    int index = next++;
    if (*it >= '1' && *it <= '9') {
      // One digit only, so numbered arguments run from 1 to 9; a second digit is not the expected
      // '$' and gives -1.
      index = static_cast<int>(*it - '1');
      if (++it == format.end() || *it != '$' || ++it == format.end()) return -1;
    }
    if (index >= 9 || (*it != 's' && *it != 'c')) return -1;
    args[index].type = static_cast<char>(static_cast<int>(*it));
    if (index >= count) count = index + 1;
  }
  return count;
}

// The format in the interface language when its translation is sound,
// else the English one.
wxString format_text(const char* english, bool translate, std::initializer_list<text_arg_t> args)
{
  const wxString en = wxString::FromAscii(english);
  wxString out;
  // wxGetTranslation returns its input when there is no translation, so this also covers a missing
  // entry. On fallback the English format still receives the arguments as given, translated names
  // included.
  if (translate && fill_format(wxGetTranslation(en, kCatalog), args.begin(), static_cast<int>(args.size()), out))
    return out;
  if (fill_format(en, args.begin(), static_cast<int>(args.size()), out)) return out;
  return kError;
}

// Guards the table indexing: values 2 to 14 become indexes 0 to 12 after subtracting 2, and a
// field still at 0 is refused.
bool valid_rank_value(int value) { return value >= 2 && value <= 14; }

wxString letter(char c) { return wxString(wxUniChar(c)); }

// Each case checks its fields before using them as indexes; a failed check breaks out of the
// switch to the error text. The search starts at category 1 so that no better hand is passed over.
wxString describe(CHand* hand, bool translate)
{
  const hand_result_t& r = *hand->checkCards(1);
  const name_tables_t& names = translate ? translated_names() : english_names();
  // Straights are stored from the top down, so f is the high end and l the low end. The
  // ace-to-five straight has f = five and l = ace and reads "Ace to Five".
  const int f = r.cards[0];
  const int l = r.cards[4];
  // Call this and highest_name only after is_card_code has accepted the card, because an empty
  // slot holds -1 and has no rank to look up.
  auto lowest_name = [&] {
    const wxString& name = names.singular[card_rank(l)];
    return translate ? hu_attach(name, hu_from_suffix(card_rank(l))) : name;
  };
  auto highest_name = [&] {
    const wxString& name = names.singular[card_rank(f)];
    return translate ? hu_attach(name, hu_to_suffix()) : name;
  };
  switch (r.category) {
  case HAND_STRAIGHT_FLUSH:
    if (!is_card_code(f)) break;
    // Testing the first card is enough: an ace-to-five straight flush starts with the five, so it
    // is not taken for a royal one.
    if (card_rank(f) == kAceRank) return format_text(wxTRANSLATE("Royal Flush, %s"), translate, {{names.suit[card_suit(f)], 's'}});
    if (!is_card_code(l)) break;
    return format_text(wxTRANSLATE("Straight Flush %1$s to %2$s, %3$s"), translate,
                       {{lowest_name(), 's'}, {highest_name(), 's'}, {names.suit[card_suit(f)], 's'}});
  case HAND_FOUR_OF_A_KIND:
    if (!valid_rank_value(r.primary)) break;
    return format_text(wxTRANSLATE("Four of a kind, %1$s"), translate, {{names.plural[r.primary - 2], 's'}});
  case HAND_FULL_HOUSE:
    if (!valid_rank_value(r.primary) || !valid_rank_value(r.secondary)) break;
    return format_text(wxTRANSLATE("Full House, %1$s full of %2$s"), translate,
                       {{names.plural[r.primary - 2], 's'}, {names.plural[r.secondary - 2], 's'}});
  case HAND_FLUSH:
    // All five cards of a flush share the suit, so one slot is enough to name it.
    if (!is_card_code(r.cards[1])) break;
    return format_text(wxTRANSLATE("Flush of %1$s"), translate, {{names.suit[card_suit(r.cards[1])], 's'}});
  case HAND_STRAIGHT:
    if (!is_card_code(f) || !is_card_code(l)) break;
    return format_text(wxTRANSLATE("Straight, %1$s to %2$s"), translate, {{lowest_name(), 's'}, {highest_name(), 's'}});
  case HAND_THREE_OF_A_KIND:
    if (!valid_rank_value(r.primary)) break;
    return format_text(wxTRANSLATE("Three of a kind, %1$s"), translate, {{names.plural[r.primary - 2], 's'}});
  case HAND_TWO_PAIRS:
    if (!valid_rank_value(r.primary) || !valid_rank_value(r.secondary)) break;
    return format_text(wxTRANSLATE("Two pairs, %1$s and %2$s"), translate,
                       {{names.plural[r.primary - 2], 's'}, {names.plural[r.secondary - 2], 's'}});
  case HAND_ONE_PAIR:
    if (!valid_rank_value(r.primary)) break;
    return format_text(wxTRANSLATE("Pair of %1$s"), translate, {{names.plural[r.primary - 2], 's'}});
  case HAND_HIGH_CARD:
    // With no cards at all first_kicker is -1, and the result is the error text.
    if (!is_card_code(r.first_kicker)) break;
    return format_text(wxTRANSLATE("High card %1$s"), translate, {{names.singular[card_rank(r.first_kicker)], 's'}});
  default:
    break;
  }
  return kError;
}

}  // namespace

wxString card_to_text(int code)
{
  if (!is_card_code(code)) return wxString();
  wxString text;
  // The table elements are of type char, so << appends them as characters, not as numbers.
  text << kRankChars[card_rank(code)] << kSuitChars[card_suit(code)];
  return text;
}

wxString describe_hand(CHand* hand)
{
  return describe(hand, true);
}

wxString describe_hand_en(CHand* hand)
{
  return describe(hand, false);
}

// Formats are translated here, but rank and suit letters come from the fixed character tables and
// stay the same in every language.
wxString describe_hand_short(CHand* hand)
{
  const hand_result_t& r = *hand->checkCards(1);
  const int f = r.cards[0];
  const int l = r.cards[4];
  // Takes a rank index and tags the letter 'c' to match "%c"; a format that asks for "%s" in its
  // place is rejected by fill_format.
  auto rank_char = [](int rank) { return text_arg_t{letter(kRankChars[rank]), 'c'}; };
  switch (r.category) {
  case HAND_STRAIGHT_FLUSH:
    if (!is_card_code(f)) break;
    // The suit letter is tagged 's' because this format is shared with the long description, which
    // passes a whole suit name.
    if (card_rank(f) == kAceRank) return format_text(wxTRANSLATE("Royal Flush, %s"), true, {{letter(kSuitLetters[card_suit(f)]), 's'}});
    if (!is_card_code(l)) break;
    // The lowest rank as its character alone: the format takes one character.
    return format_text(wxTRANSLATE("SF, %1$c to %2$c, %3$c"), true,
                       {rank_char(card_rank(l)), rank_char(card_rank(f)), {letter(kSuitLetters[card_suit(f)]), 'c'}});
  case HAND_FOUR_OF_A_KIND:
    if (!valid_rank_value(r.primary)) break;
    // The conversion ends at 'c' and the following 's' is plain text: primary 13 gives index 11,
    // 'K', and "Four Ks".
    return format_text(wxTRANSLATE("Four %1$cs"), true, {rank_char(r.primary - 2)});
  case HAND_FULL_HOUSE:
    if (!valid_rank_value(r.primary) || !valid_rank_value(r.secondary)) break;
    return format_text(wxTRANSLATE("Full, %1$c and %2$c"), true, {rank_char(r.primary - 2), rank_char(r.secondary - 2)});
  case HAND_FLUSH:
    if (!is_card_code(r.cards[1])) break;
    return format_text(wxTRANSLATE("Flush of %1$cs"), true, {{letter(kSuitLetters[card_suit(r.cards[1])]), 'c'}});
  case HAND_STRAIGHT:
    if (!is_card_code(f) || !is_card_code(l)) break;
    return format_text(wxTRANSLATE("Straight, %1$c to %2$c"), true, {rank_char(card_rank(l)), rank_char(card_rank(f))});
  case HAND_THREE_OF_A_KIND:
    if (!valid_rank_value(r.primary)) break;
    return format_text(wxTRANSLATE("Three %1$cs"), true, {rank_char(r.primary - 2)});
  case HAND_TWO_PAIRS:
    if (!valid_rank_value(r.primary) || !valid_rank_value(r.secondary)) break;
    return format_text(wxTRANSLATE("2P, %1$cs and %2$cs"), true, {rank_char(r.primary - 2), rank_char(r.secondary - 2)});
  case HAND_ONE_PAIR:
    if (!valid_rank_value(r.primary)) break;
    return format_text(wxTRANSLATE("Pair of %1$cs"), true, {rank_char(r.primary - 2)});
  case HAND_HIGH_CARD:
    if (!is_card_code(r.first_kicker)) break;
    return format_text(wxTRANSLATE("%1$c high"), true, {rank_char(card_rank(r.first_kicker))});
  default:
    break;
  }
  return kError;
}

wxString rank_name(int rank, bool translated)
{
  // Expects a rank index, not the rank value stored in primary and secondary.
  if (rank < 0 || rank >= kRankCount) return wxString();
  return (translated ? translated_names() : english_names()).singular[rank];
}

wxString describe_lo_hand(CHand* hand)
{
  const lo_hand_result_t& r = *hand->checkLoCards();
  // found must be tested before the cards: the stud evaluator fills slots as it goes, so a failed
  // search can leave some of them written.
  if (!r.found) return wxGetTranslation(wxString::FromAscii(wxTRANSLATE("none")), kCatalog);
  wxString text;
  for (int i = 0; i < 5; ++i) {
    if (!is_card_code(r.cards[i])) return kError;
    if (i > 0) text << ", ";
    text << kRankChars[card_rank(r.cards[i])];
  }
  return text;
}

void translate_hand_texts()
{
  // The new table is complete before it replaces the old one. Skipping this call after a language
  // switch would put names of the old language into formats of the new one.
  translated_names() = make_tables(true);
}

bool hand_format_usable(const wxString& english, const wxString& translated)
{
  text_arg_t args[9];
  const int count = format_arguments(english, args);
  if (count < 0) return false;
  // Any text will do, as only the success of the filling matters. Using fill_format itself keeps
  // this verdict equal to the one format_text reaches: for "Straight, %1$s to %2$s", swapped
  // arguments pass, while "%3$s" or "%1$c" fails.
  for (int i = 0; i < count; ++i) args[i].text = "x";
  wxString out;
  return fill_format(translated, args, count, out);
}
