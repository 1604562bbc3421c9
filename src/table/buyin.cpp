/*
 * Works out the figures and wording of a buy-in, then judges what the player typed against them.
 * make_buyin turns the table's limits, the chips already there and the balance into one buyin_t.
 * check_buyin_amount later reads that same record, so the bounds it enforces and names are the
 * ones the window was built from. Neither function keeps state or touches a window.
 */
#include "table/buyin.h"

#include <wx/intl.h>

#include <algorithm>
#include <iterator>

#include "common/typed_amount.h"
#include "ui/markup.h"

namespace {

// Amounts as the lobby shows them.
wxString bold(money_t amount, bool cents, bool decimals)
{
  // Only the amount is escaped, so the surrounding brackets stay mark-up while nothing inside the
  // number can be read as such.
  return "[b" + escape_markup(money_display_text(amount, cents, decimals)) + "]";
}

// A count of chips as the catalog's plural forms take it (never negative).
unsigned plural_count(money_t chips) { return unsigned(std::max<money_t>(chips, 0)); }

}  // namespace

buyin_t make_buyin(const pokerTableState& t, money_t chips, money_t server_minimum, money_t balance)
{
  buyin_t b;
  b.real_money = t.real_money();
  b.password_table = (t.flags & TABLE_PRIVATE) != 0;
  b.maximum = std::max(t.max_buyin, server_minimum);
  b.minimum = std::max(t.min_buyin, server_minimum);
  // With a small blind of 100 the suggestion is 50 * 100 = 5000, raised to the minimum if that is
  // larger. The product is formed in 64 bits and clamped afterwards.
  const int64_t unit = t.limit == LIMIT_FIXED ? t.small_bet : t.small_blind;
  b.suggested = std::max(b.minimum, clamp_money(50 * unit));
  b.balance = balance;
  b.adding = chips >= 0;
  // The -1 that marks taking a seat must become 0 here, because the chips are added to the typed
  // amount and subtracted from the maximum.
  b.chips = b.adding ? chips : 0;
  b.least = b.adding ? 1 : b.minimum;
  // When the balance is below the minimum, the start amount is too; can_buy is then false and the
  // amount cannot be used.
  b.start = std::min(b.balance, b.suggested);
  // What still fits under the maximum. With a maximum of 10000 and 4000 at the table, room is
  // 6000: a balance of 8000 makes the button enter 6000, a balance of 5000 makes it enter 5000.
  const money_t room = clamp_money(int64_t(b.maximum) - b.chips);
  b.max_button = room < b.balance ? room : b.balance;

  const bool cents = b.real_money;
  // One window, one form: cents on every amount it shows, or on none.
  const money_t shown[] = {b.minimum, b.balance, b.maximum, b.chips, b.start, b.max_button};
  // The list covers the button label as well, since that label shows either room or the balance,
  // whichever max_button took. An amount added to the dialog's texts belongs in this list too, or
  // it could differ in form from the others.
  b.decimals = list_needs_decimals(shown, std::size(shown), cents);
  const bool even = b.decimals;
  const wxString min = bold(b.minimum, cents, even), have = bold(b.balance, cents, even),
                 max = bold(b.maximum, cents, even);
  const bool fixed = t.limit == LIMIT_FIXED;
  if (cents) {
    b.info = fixed ? wxString::Format(_("\nTo play at this table, you need at least %1$s.\nYou are able to use "
                                        "%2$s.\nThere is no maximum for this table."),
                                      min, have)
                   : wxString::Format(_("\nTo play at this table, you need at least %1$s.\nYou are able to use "
                                        "%2$s.\nThe maximum for this table is %3$s."),
                                      min, have, max);
  } else {
    // Chips are counted: a line each, so that each count takes its own
    // plural form ("1 Chip", "20 de jetoane").
    // TRANSLATORS: a line of the buy-in dialog at a play-money table; the English
    // text is the same for every count, the forms follow the count of chips.
    b.info = wxString::Format(wxPLURAL("\nTo play at this table, you need at least %1$s chips.",
                                       "\nTo play at this table, you need at least %1$s chips.",
                                       plural_count(b.minimum)),
                              min) +
             wxString::Format(wxPLURAL("\nYou are able to use %1$s chips.", "\nYou are able to use %1$s chips.",
                                       plural_count(b.balance)),
                              have) +
             (fixed ? _("\nThere is no maximum for this table.")
                    : wxString::Format(wxPLURAL("\nThe maximum for this table is %1$s chips.",
                                                "\nThe maximum for this table is %1$s chips.",
                                                plural_count(b.maximum)),
                                       max));
  }
  // Having 0 chips still counts as being seated, so this line then appears with a zero amount.
  if (b.adding)
    b.info += cents ? wxString::Format(_("\nYou are already seated at this table with %1$s."), bold(b.chips, cents, even))
                    : wxString::Format(wxPLURAL("\nYou are already seated at this table with %1$s chips.",
                                                "\nYou are already seated at this table with %1$s chips.",
                                                plural_count(b.chips)),
                                       bold(b.chips, cents, even));

  // The condition must match the one that chose max_button, so that the label names the amount the
  // button enters. When both are equal the label is "Use all".
  if (room < b.balance)
    b.max_label = wxString::Format(_("Maximum (%s)"), money_display_text(room, cents, even));
  else
    b.max_label = wxString::Format(_("Use all (%s)"), money_display_text(b.balance, cents, even));
  b.can_buy = b.balance >= b.minimum;
  b.free_chips = !b.real_money && b.balance <= 499;
  return b;
}

// Refuses in three stages: text that does not parse, an amount of zero or less, and an amount
// outside the bounds. The first failure fills text and caption and returns with ok still false.
buyin_check_t check_buyin_amount(const buyin_t& b, const wxString& typed)
{
  buyin_check_t c;
  const typed_amount_t read = read_typed_amount(typed, b.real_money);
  if (!read.ok) {
    c.amount = -1;
    c.text = read.error;
    c.caption = _("Error");
    return c;
  }
  // Stored before the remaining checks, so a refused amount is still reported to the caller with
  // ok false.
  c.amount = read.value;
  if (c.amount <= 0) {
    c.text = b.real_money ? wxString::Format(_("Please enter something like %s!"), money_display_text(12950, true))
                          : _("Number expected.");
    c.caption = _("Error");
    return c;
  }
  // The bounds apply to the total at the table after the purchase. With 4000 chips and a maximum
  // of 10000, adding 6000 passes and 6001 is refused. When taking a seat chips is 0, so the total
  // is the typed amount itself.
  const int64_t after = int64_t(b.chips) + c.amount;
  if (c.amount < b.least || after < b.minimum || after > b.maximum) {
    c.text = wxString::Format(_("After this, your money at the table\nmust be at least %1$s but may not exceed "
                                "%2$s!\nAlso, the minimum amount is %3$s."),
                              money_display_text(b.minimum, b.real_money, b.decimals),
                              money_display_text(b.maximum, b.real_money, b.decimals),
                              money_display_text(b.least, b.real_money, b.decimals));
    c.caption = _("Invalid value");
    return c;
  }
  c.ok = true;
  return c;
}
