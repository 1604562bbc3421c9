/*
 * Handles the waiting side of the lobby: packing search criteria into record words and back, the
 * texts and result of the waitlist dialog, and the offers that arrive for free tables.
 * pack_criteria and unpack_criteria share one byte layout and must change together. CWaitOffers
 * shows one offer at a time: on_offer opens or queues it, on_answer closes it and gives the reply
 * to send, and next_offer then hands out a queued one.
 */
#include "lobby/waitlist.h"

#include "lobby/user_list.h"
#include "net/msg_ids.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>

namespace {

using header_bytes_t = std::array<uint8_t, 32>;

// Shifting fixes the byte order as lowest first on every host, which a plain memory copy would
// not.
void put_le(uint8_t* p, uint64_t v, int width)
{
  for (int i = 0; i < width; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t get_le(const uint8_t* p, int width)
{
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint64_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

tableEventIn pack_criteria(const waitForTableCriteria& c)
{
  std::array<uint8_t, 24> b{};
  put_le(&b[0], MSG_WAIT_FOR_TABLE, 4);
  // The second word holds game in bits 0-3, limit in 4-6, min_players in 7-10, two flags in 11 and
  // 12, and value in 13-20. Game 1, limit 2, 6 players and both flags give 1 + 32 + 768 + 2048 +
  // 4096 = 6945. Larger values are cut by the masks.
  const uint32_t w1 = (uint32_t(c.game) & 0xf) | ((uint32_t(c.limit) & 0x7) << 4) |
                      ((uint32_t(c.min_players) & 0xf) << 7) | (c.real_money ? 1u << 11 : 0) |
                      (c.start ? 1u << 12 : 0) | ((uint32_t(c.value) & 0xff) << 13);
  put_le(&b[4], w1, 4);
  // The fields from here on are not word aligned: extra starts in byte 7, the top byte of w1. That
  // byte is zero, since w1 uses 21 bits, but w1 has to be written first or it would wipe the low
  // byte of extra.
  put_le(&b[7], uint32_t(c.extra), 4);
  put_le(&b[11], uint32_t(c.stake), 4);
  put_le(&b[15], c.table_id, 8);
  tableEventIn h;
  // The bytes are regrouped into six words; the id ends at byte 22, so byte 23 stays zero.
  for (int i = 0; i < 6; ++i) h.w[i] = int32_t(uint32_t(get_le(&b[size_t(4 * i)], 4)));
  return h;
}

waitForTableCriteria unpack_criteria(const tableEventOut& h)
{
  header_bytes_t b{};
  // The words are laid out as bytes again because extra, stake and table_id each cross a word
  // boundary.
  for (int i = 0; i < 8; ++i) put_le(&b[size_t(4 * i)], uint32_t(h.w[i]), 4);
  // The top byte of this word belongs to extra; the masks below keep it out of the other fields.
  const uint32_t w1 = uint32_t(get_le(&b[4], 4));
  waitForTableCriteria c;
  c.game = int(w1 & 0xf);
  c.limit = int((w1 >> 4) & 0x7);
  c.min_players = int((w1 >> 7) & 0xf);
  c.real_money = (w1 >> 11) & 1;
  c.start = (w1 >> 12) & 1;
  c.value = int((w1 >> 13) & 0xff);
  c.extra = int32_t(uint32_t(get_le(&b[7], 4)));
  c.stake = int32_t(uint32_t(get_le(&b[11], 4)));
  c.table_id = get_le(&b[15], 8);
  return c;
}

waitForTableCriteria criteria_for_table(const lobby_table_t& t, int min_players, int value, int32_t extra)
{
  waitForTableCriteria c;
  // The list number serves as the game number, and wait_game_text reads it the same way.
  c.game = t.list;
  c.limit = t.limit;
  c.min_players = min_players;
  c.value = value;
  c.extra = extra;
  // The stake is the small bet for every limit, even where the dialog shows blinds. table_id is
  // not set here, since the search is for a kind of table and not for this one.
  c.stake = t.small_bet;
  c.real_money = t.real_money;
  c.start = true;
  return c;
}

tableEventIn waitlist_record(uint64_t table_id, int presence_state)
{
  tableEventIn h;
  // Only state 2, already waiting, turns the request into a leave; the other states send a join.
  h.w[0] = presence_state == 2 ? MSG_LEAVE_WAITLIST : MSG_JOIN_WAITLIST;
  h.set_id(table_id);
  return h;
}

wxString wait_limit_text(int limit)
{
  switch (limit) {
    case 1: return _("No Limit");
    case 2: return _("Pot Limit");
    case 3: return _("Fixed Limit");
  }
  return wxString();
}

wxString wait_game_text(int game)
{
  switch (game) {
    case 1: return _("Hold'em");
    case 2: return _("Omaha");
    case 3: return _("Omaha H/L");
    case 4: return _("Stud");
    case 5: return _("Stud H/L");
  }
  return wxString();
}

wxString stakes_text(const lobby_table_t& t, const wxString& separator)
{
  const bool fixed = t.limit == 3;
  return even_amounts({fixed ? t.small_bet : t.small_blind, fixed ? t.big_bet : t.big_blind}, t.real_money, separator);
}

waitlist_dialog_state_t waitlist_dialog_state(const lobby_table_t& t, bool logged_in, int presence_state,
                                              int waiting_count)
{
  waitlist_dialog_state_t s;
  // The plain name is shown as text: keep its brackets literal.
  const wxString name = escape_markup(markup_to_plain(t.name));
  s.group_text = wxString::Format(_("Table %1$s"), name);
  // These texts by count are only the starting point; the login and presence checks below may
  // replace them.
  if (waiting_count == 0)
    s.status_text = _("Waitlist for table is empty.");
  else if (waiting_count == 1)
    s.status_text = _("There is one player in the table's waitlist.");
  else
    s.status_text = wxString::Format(wxPLURAL("There is %1$d player in the table's waitlist.",
                                              "There are %1$d players in the table's waitlist.", unsigned(waiting_count)),
                                     waiting_count);
  s.radio1_text = wxString::Format(_("Join the waitlist for table %1$s"), name);
  // Login is tested first, so a player who is logged out gets that message whatever presence_state
  // says. With the first choice disabled the default moves to the second.
  if (!logged_in) {
    s.radio1_enabled = false;
    s.status_text = _("You must log in first to join the waitlist.");
    s.default_radio = 2;
  } else if (presence_state == 1) {
    s.radio1_enabled = false;
    s.status_text = _("Cannot join waitlist while seated at the table.");
    s.default_radio = 2;
  } else if (presence_state == 2) {
    // A player already waiting keeps the first choice enabled, but it now means leaving, as
    // waitlist_record does for the same state.
    s.radio1_text = wxString::Format(_("Leave the waitlist of table %1$s"), name);
    s.status_text = _("You have already joined the waitlist of this table.");
  }
  s.radio2_text = wxString::Format(_("Wait for %1$s %2$s %3$s tables"), wait_limit_text(t.limit), stakes_text(t, "/"),
                                   wait_game_text(t.list));
  return s;
}

waitlist_result_t waitlist_result(bool radio1, bool min_checked, int spin_value, bool value_checked, int combo_index)
{
  waitlist_result_t r;
  if (radio1) {
    r.code = 7777;
    return r;
  }
  // 0 means no such criterion. A ticked box is held to 1-9, so a spin value of 0 becomes 1 and
  // still counts.
  r.min_players = min_checked ? std::clamp(spin_value, 1, 9) : 0;
  // A ticked box with nothing selected, index -1, counts as no criterion.
  r.value = value_checked && combo_index >= 0 && combo_index < int(kWaitValues.size()) ? kWaitValues[size_t(combo_index)] : 0;
  if (r.min_players != 0 || r.value != 0)
    r.code = 7778;
  else
    r.error = _("You must specify at least one criteria!");
  return r;
}

wxString wait_end_text(const lobby_table_t& t)
{
  const bool fixed = t.limit == 3;
  const money_t stakes[] = {fixed ? t.small_bet : t.small_blind, fixed ? t.big_bet : t.big_blind};
  // Both stakes are judged together, so one with cents gives the other decimals too.
  const bool decimals = list_needs_decimals(stakes, 2, t.real_money);
  return wxString::Format(_("%1$s %2$s/%3$s %4$s %5$s\n matches your preference. Do you want to go to the table?"),
                          wxString::Format("[b%s]", escape_markup(markup_to_plain(t.name))),
                          escape_markup(money_display_text(stakes[0], t.real_money, decimals)),
                          escape_markup(money_display_text(stakes[1], t.real_money, decimals)),
                          wait_limit_text(t.limit), wait_game_text(t.list));
}

std::optional<lobby_table_t> CWaitOffers::on_offer(const tableEventOut& h, const table_map_t& map)
{
  const uint64_t id = unpack_criteria(h).table_id;
  const lobby_table_t* t = map.find(id);
  // An offer for a table the map doesn't have is dropped and not queued.
  if (!t) return std::nullopt;
  if (open) {
    // A table gets one place at most: the id is compared with the offer on screen and with the
    // queued ones.
    const bool known = id == shown_table || std::any_of(queued.begin(), queued.end(), [&](const tableEventOut& q) {
                         return unpack_criteria(q).table_id == id;
                       });
    if (!known) queued.push_back(h);
    return std::nullopt;
  }
  open = true;
  shown_table = id;
  // The caller gets a copy, which later changes to the map's record don't reach.
  return *t;
}

std::optional<tableEventOut> CWaitOffers::next_offer()
{
  // Nothing comes out while an offer is open, so on_answer has to run first. The record taken here
  // is not yet open; it must go through on_offer again, which also checks that its table is still
  // in the map.
  if (open || queued.empty()) return std::nullopt;
  const tableEventOut h = queued.front();
  queued.pop_front();
  return h;
}

std::optional<tableEventIn> CWaitOffers::on_answer(int code, const tableEventOut& offer)
{
  // The offer is closed for every code, so an answer that sends nothing still lets the next offer
  // through.
  open = false;
  shown_table = 0;
  const waitForTableCriteria c = unpack_criteria(offer);
  if (code == 7777) {
    tableEventIn h;
    h.w[0] = MSG_JOIN_TABLE;
    h.set_id(c.table_id);
    return h;
  }
  if (code == 7778) {
    // The reply repeats the game, limit, money kind and stake of the offer with start off, where
    // criteria_for_table sets it on. The remaining fields keep their defaults.
    waitForTableCriteria back;
    back.game = c.game;
    back.limit = c.limit;
    back.real_money = c.real_money;
    back.stake = c.stake;
    back.start = false;
    return pack_criteria(back);
  }
  return std::nullopt;
}
