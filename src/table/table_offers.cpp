/*
 * Builds finished texts, styles and durations from plain values and keeps nothing between calls,
 * so equal input gives equal output. An offer starts as an error box and is turned into a question
 * only after the price and funds tests have passed. A broadcast is split once, and its banner and
 * chat line then share the same heading. Amounts and sender names go through escape_brackets
 * before they are placed inside mark-up.
 */
#include "table/table_offers.h"

#include <wx/intl.h>

#include "table/table_chat.h"
#include "table/table_state.h"

namespace {

constexpr int32_t kTourneyPaidInPoints = 0x08;

wxString bold_amount(money_t amount, bool cents)
{
  return "[b" + escape_brackets(money_display_text(amount, cents)) + "]";
}

}  // namespace

wxString leave_question_text(bool seated, bool in_hand)
{
  // An empty text tells the caller that there is nothing to ask.
  if (!seated) return wxString();
  wxString text;
  if (in_hand) text = _("If you leave in the middle of a hand, your hand will be folded.\n");
  return text + _("Are you sure you want to leave this table?");
}

offer_box_t rebuy_offer_box(const pokerTableState& t, money_t own_chips, const rebuy_balances_t& b, int seconds)
{
  offer_box_t box;
  box.caption = _("Rebuy / Add-on");
  const bool points = (t.tourney_flags & kTourneyPaidInPoints) != 0;
  const bool cents = !points;
  // Both balances are widened before the addition, so their sum is not limited by the range of
  // money_t.
  const int64_t funds = points ? int64_t(b.points) : int64_t(b.real_money) + b.tourney_money;
  const bool can_pay = funds >= int64_t(t.rebuy_price);
  if (points)
    box.text = _("You have:\n") + _("Morvask Points") + wxString::Format(": %s\n \n", bold_amount(b.points, false));
  else
    box.text = wxString::Format(_("You have:\nReal money: %1$s\nTourney money: %2$s\n \n"),
                                bold_amount(b.real_money, true), bold_amount(b.tourney_money, true));
  // The early returns below keep this style and leave asks false; only an offer that can be paid
  // reaches the end and becomes a Yes/No question.
  box.style = kStyleOkError;
  if (t.rebuy_price == 0) {
    box.text += _("You can't rebuy/addon in a freeroll tourney.\n \n");
    return box;
  }
  // The extra is part of the price: 5000 with an extra of 1000 gives a net of 4000, shown as the
  // two amounts "4000 + 1000" while the seat has no chips and as 4000 alone once it has some.
  const money_t net = clamp_money(int64_t(t.rebuy_price) - t.rebuy_extra);
  if (points)
    box.text += wxString::Format(_("/center/The buyin is %1$s\n \n"), bold_amount(t.rebuy_price, cents));
  else if (t.rebuy_extra == 0 || own_chips > 0)
    box.text += wxString::Format(_("/center/The buyin is %1$s\n \n"), bold_amount(net, cents));
  else
    box.text += wxString::Format(_("/center/The buyin is %1$s + %2$s\n \n"), bold_amount(net, cents),
                                 bold_amount(t.rebuy_extra, cents));
  if (!can_pay) {
    box.text += _("You don't have sufficient funds\nto rebuy or add-on to this tourney!\n \n");
    return box;
  }
  const bool rebuy = t.rebuy_kind == 1;
  box.text += rebuy ? _("Do you want to rebuy?") : _("Do you want to add-on?");
  if (seconds > 0) {
    box.text += "\n";
    const unsigned n = unsigned(seconds);
    box.text += wxString::Format(rebuy ? wxPLURAL("You have %1$d second to rebuy.", "You have %1$d seconds to rebuy.", n)
                                       : wxPLURAL("You have %1$d second to add-on.", "You have %1$d seconds to add-on.", n),
                                 seconds);
    box.seconds = seconds;
  }
  box.style = kStyleYesNoAsk;
  box.asks = true;
  return box;
}

broadcast_text_t split_broadcast(const wxString& text, int32_t flags)
{
  wxString sender = text, message = text;
  const int slash = text.Find('\\');
  // The first backslash splits, so further ones stay in the message: "A\b\c" gives sender "A" and
  // message "b\c".
  if (slash != wxNOT_FOUND) {
    sender = text.Left(size_t(slash));
    message = text.Mid(size_t(slash) + 1);
  }
  // The sender is plain text; the message is the room's own mark-up.
  const wxString heading = wxS("[b") + escape_brackets(sender) + wxS(": ]");
  broadcast_text_t out;
  // Bit 0x2 suppresses the banner, and the upper 16 bits hold its seconds: 0x000A0000 shows it for
  // 10. The unsigned shift keeps a set top bit from making the time negative.
  if (!(flags & 0x2)) {
    // Taken before the clean-up below, so the banner keeps the line breaks and alignment codes
    // that the chat line loses.
    out.banner = heading + message;
    out.seconds = int(uint32_t(flags) >> 16);
  }
  // A flood brings thousands of these: wide texts, and no pass over a
  // message that holds nothing to replace.
  if (message.find_first_of(wxS("\r\n")) != wxString::npos) {
    message.Replace(wxS("\r"), wxString());
    message.Replace(wxS("\n"), wxS(" "));
  }
  if (message.find('/') != wxString::npos)
    for (const wxString code : {wxS("/left/"), wxS("/center/"), wxS("/right/")}) message.Replace(code, wxString());
  out.chat = heading + message;
  return out;
}

wxString minutes_seconds_text(int32_t seconds)
{
  const int64_t t = seconds;
  // Negated in 64 bits because the lowest int32_t has no positive counterpart; -75 becomes 75 here
  // and prints as "-1:15".
  const int64_t a = t < 0 ? -t : t;
  return wxString::Format("%s%lld:%02lld", t < 0 ? "-" : "", static_cast<long long>(a / 60),
                          static_cast<long long>(a % 60));
}
