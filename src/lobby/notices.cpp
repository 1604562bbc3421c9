/*
 * Translates words and payloads of server records into balances, box descriptions and markup
 * texts, and builds the record and payload that decline a seat. The functions open no window and
 * send nothing: they return plain values for the lobby to act on. Apart from CSeatOffers, which
 * holds pending seat offers between calls, nothing here keeps state. Player, table and tournament
 * names pass through escape_markup before they enter a text, because the result is read as markup.
 * Broadcast texts use a backslash to part the sender from the message.
 */
#include "lobby/notices.h"

#include "net/msg_ids.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <limits>

balances_t balances_from_record(const tableEventOut& h)
{
  balances_t b;
  b.play_money = h.w[1];
  b.real_money = h.w[3];
  b.in_play = h.w[4];
  b.tourney_money = h.w[5];
  b.points = h.w[6];
  return b;
}

void apply_balance_delta(balances_t& b, const tableEventOut& h)
{
  // The sum is formed in 64 bits so that the clamp sees it before it is narrowed to money_t. The
  // lower limit is the type's minimum, not zero: a balance of 500 and a word of -700 give -200.
  const int64_t sum = int64_t(b.real_money) + h.w[1];
  b.real_money = money_t(std::clamp<int64_t>(sum, std::numeric_limits<money_t>::min(), std::numeric_limits<money_t>::max()));
}

notice_owner_t notice_owner(bool table_window_open, bool cashier_open)
{
  // The order is the priority: with both windows open the table owns the box, and the lobby is
  // left only when neither is open.
  if (table_window_open) return notice_owner_t::table;
  return cashier_open ? notice_owner_t::cashier : notice_owner_t::lobby;
}

notice_box_t play_chips_added_box(money_t chips)
{
  // wxPLURAL chooses the form by an unsigned count, so a negative amount is raised to 0 for that
  // choice; otherwise it would turn into a huge count. number_text still gets the amount
  // unchanged.
  return {wxString::Format(wxPLURAL("We've added %s chip to your play money account!",
                                    "We've added %s chips to your play money account!", unsigned(std::max<money_t>(chips, 0))),
                           number_text(chips)),
          _("Information"), false};
}

std::optional<notice_box_t> play_chips_refused_box(int reason, int per_hour)
{
  if (reason == 1) return notice_box_t{wxString::Format(wxPLURAL("You can request play chips only %d time per hour!",
                                                                  "You can request play chips only %d times per hour!",
                                                                  unsigned(std::max(per_hour, 0))),
                                                         per_hour), _("Error"), false};
  // The limit of 500 is fixed in this text; neither argument carries it.
  if (reason == 2)
    return notice_box_t{wxString::Format(_("To request more play chips, you must have less than %s"), number_text(500)),
                        _("Error"), false};
  return std::nullopt;
}

notice_box_t tourney_seating_box(uint64_t tourney_id)
{
  // The shift drops the low ten bits, so ids 5120 to 6143 all show as #5. The number is formatted
  // on its own because PRIu64 differs between platforms and must not become part of the translated
  // string.
  return {wxString::Format(_("Starting tourney #%s. Please wait while we take you to your table."),
                           wxString::Format("%" PRIu64, tourney_id >> 10)),
          _("Tourney Seating"), false};
}

broadcast_target_t broadcast_target(uint32_t flags, bool any_window_open)
{
  // Bits 1 and 4 force the lobby box even while windows are open. Bit 2 only suppresses the box
  // when no window is open: flags 2 give windows or nothing, flags 0 give windows or the box,
  // flags 3 the box in both cases.
  if ((flags & 1) || (flags & 4) || (!any_window_open && !(flags & 2))) return broadcast_target_t::lobby_box;
  if (any_window_open) return broadcast_target_t::windows;
  return broadcast_target_t::nothing;
}

wxString broadcast_lobby_text(const wxString& text)
{
  // Only the first backslash separates; later ones stay in the message. With a sender that needs
  // no escaping, "Ann\hi" becomes "[bAnn: ]hi".
  const int bs = text.Find('\\');
  if (bs == wxNOT_FOUND) return text;
  return wxString::Format("[b%s]", escape_markup(text.Left(size_t(bs)) + ": ")) + text.Mid(size_t(bs) + 1);
}

wxString tourney_reminder_text(const wxString& plain_name, uint64_t tourney_id, int minutes)
{
  const wxString num = wxString::Format("%" PRIu64, tourney_id >> 10);
  // For id 5120 the number is 5, so the link is named "#T5" and points to "trny:5".
  const wxString link = wxString::Format("[l%cname=%s%chref=%s%ccolor=%s%cbold=%s]", '|', "#T" + num, '|', "trny:" + num,
                                         '|', "", '|', "1");
  // The text begins with a sender and a backslash, the form broadcast_lobby_text splits. The link
  // goes in unescaped because it is markup itself; the tournament's name is escaped.
  return wxString::Format(wxPLURAL("Poker Room Manager\\\nThe %s tournament (%s) starts in %d minute.",
                                   "Poker Room Manager\\\nThe %s tournament (%s) starts in %d minutes.",
                                   unsigned(std::max(minutes, 0))),
                          escape_markup(plain_name), link, minutes);
}

wxString broadcast_payload_text(const void* payload, size_t size)
{
  if (!payload || size == 0) return wxString();
  return codepage_cstr_to_text(static_cast<const char*>(payload), size, wire_codepage());
}

wxString high_hand_cards_text(uint64_t mask)
{
  static const char ranks[] = "23456789TJQKA";
  static const char suits[] = "cdhs";
  wxString out;
  // Bit n stands for rank n / 4 and suit n % 4: bit 50 is rank 12, suit 2, "Ah", and bit 47 is
  // rank 11, suit 3, "Ks". Counting down puts high ranks first. Each card leaves a space behind
  // it, the last one too, and bits above 51 are ignored.
  for (int n = 51; n >= 0; --n)
    if (mask & (uint64_t(1) << n)) out += wxString::Format("%c%c ", ranks[n / 4], suits[n % 4]);
  return out;
}

std::optional<notice_box_t> high_hand_box(int kind, const wxString& login_name, uint64_t mask, int share,
                                          money_t amount)
{
  const wxString cards = high_hand_cards_text(mask);
  const wxString name = escape_markup(login_name);
  wxString text;
  switch (kind) {
    case 0:
      text = wxString::Format(_("/center/%1$s, your high hand has been beaten\nwith [%2$s]\nYou don't qualify anymore "
                                "to win the jackpot."),
                              name, cards);
      break;
    case 1:
      text = wxString::Format(_("/center/%1$s, your hand [%2$s]\nbeat the current high hand leader.\nYou are eligible "
                                "to win %3$d%% of the jackpot."),
                              name, cards, share);
      break;
    case 2:
      // The numbered specifiers bind by position in the argument list, so the cards are argument 3
      // although the text shows them before the money, and a translation may reorder them. The
      // amount is escaped before the bold tag is put around it, since the tag must stay markup.
      text = wxString::Format(_("/center/%1$s, you just won the high hand jackpot\nwith [%3$s]\n%2$s have been "
                                "transferred into your account.\nCongratulations and thank you for playing with us!"),
                              name, wxString::Format("[b%s]", escape_markup(money_display_text(amount, true))), cards);
      break;
    default: return std::nullopt;
  }
  return notice_box_t{text, _("Jackpot Notification"), false};
}

void CSeatOffers::add(const seat_offer_t& offer)
{
  // Removing first keeps at most one offer per table. take_seat_reservation relies on that: it
  // stops at the first match, which would otherwise be the older offer.
  offers.erase(std::remove_if(offers.begin(), offers.end(),
                              [&](const seat_offer_t& o) { return o.table_id == offer.table_id; }),
               offers.end());
  offers.push_back(offer);
}

std::optional<seat_offer_t> CSeatOffers::take_seat_reservation(uint64_t table_id)
{
  auto it = std::find_if(offers.begin(), offers.end(), [&](const seat_offer_t& o) { return o.table_id == table_id; });
  if (it == offers.end()) return std::nullopt;
  // Copied before the erase, which invalidates the iterator. A second call for the same table
  // finds nothing.
  seat_offer_t o = *it;
  offers.erase(it);
  return o;
}

notice_box_t seat_offer_box(const wxString& plain_table_name)
{
  return {wxString::Format(_("A seat is now reserved for you at the %1$s table.\nWould you like to take it at this "
                             "time?"),
                           escape_markup(plain_table_name)),
          _("Information"), true};
}

tableEventIn seat_decline_record(uint64_t table_id, int seat)
{
  // Words 4 and 5 are not set here; they keep what a new tableEventIn holds.
  tableEventIn h;
  h.w[0] = MSG_REQUEST_SEAT;
  h.set_id(table_id);
  h.w[3] = seat;
  return h;
}

std::vector<uint8_t> seat_decline_payload()
{
  CRecordWriter w;
  w.append_text(wxString());
  return w.data();
}

notice_box_t verify_email_box(int result)
{
  // Results 0 and 1 end in a question and so ask for a Yes/No box; the others need only OK. Result
  // 2 has no text of its own and takes the default.
  switch (result) {
    case 0: return {_("E-mail address successfully verified.\nWould you like to login now?"), _("Success"), true};
    case 1:
      return {_("E-mail address could not be verified.\nPlease ensure that the player name and verification code are "
                "correct.\nWould you like to try again?"),
              _("Error"), true};
    case 3: return {_("Incorrect data received.\n Please try again."), _("Error"), false};
    case 4:
      return {_("Please wait for a phone call from our\ncallcenter first to verify your account!"), _("Information"), false};
    default: return {_("Unknown error. Please contact technical support!"), _("Error"), false};
  }
}

notice_box_t forgot_password_box(int result)
{
  if (result == 0) return {_("A new password has been generated\nand sent to your email address."), _("Success"), false};
  if (result == 1) return {_("Incorrect player name and/or email address."), _("Error"), false};
  return {_("Unknown error. Please contact technical support!"), _("Error"), false};
}

notice_box_t bonus_received_box(money_t amount, int state)
{
  // Any state other than 2 is worded as a pending bonus.
  const wxString money = escape_markup(money_display_text(amount, true));
  const wxString text =
      state == 2 ? wxString::Format(_("/center/You have received a bonus of %s\n which was added to your "
                                      "account.\nThank you for playing with us!"),
                                    money)
                 : wxString::Format(_("/center/You have received a pending bonus of %s.\nThank you for playing with us!"),
                                    money);
  return {text, _("Information"), false};
}

notice_box_t bounty_won_box(const wxString& login_name, money_t amount, const void* payload, size_t size)
{
  const wxString names = broadcast_payload_text(payload, size);
  // Each name ends with a newline, so newlines count the players: "Ann\n" gives 1 and the
  // singular, "Ann\nBob\n" gives 2 and the plural. The count is taken before the names are
  // escaped.
  const size_t lines = size_t(std::count(names.begin(), names.end(), '\n'));
  const wxString text =
      lines == 1 ? _("/center/%1$s, you just won %2$s,\nbecause you knocked out the following player:\n%3$s\nThe money "
                     "was transferred into your account.\nCongratulations and thank you for playing with us!")
                 : _("/center/%1$s, you just won %2$s,\nbecause you knocked out the following players:\n%3$s\nThe "
                     "money was transferred into your account.\nCongratulations and thank you for playing with us!");
  return {wxString::Format(text, escape_markup(login_name), escape_markup(money_display_text(amount, true)), escape_markup(names)),
          _("Congratulations"), false};
}
