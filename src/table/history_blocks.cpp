/*
 * Builds the two text blocks that frame a hand in the history: the header with game, stakes and
 * seats, and the summary with pot, board and each player's result. Both functions only read their
 * arguments and return text with CR LF line ends. Seats are taken by vector index, so the caller
 * must keep an entry for free seats too; indexes count from 0 and are printed from 1.
 */
#include "table/history_blocks.h"

#include <cinttypes>

#include "table/history_lines.h"
#include "table/history_text.h"

wxString hh_header_text(const wxString& product, int32_t hand_id, const pokerTableState& t,
                        const std::optional<hh_tournament_t>& tournament, int32_t level,
                        time_t server_time, int button, const std::vector<hh_header_seat_t>& seats)
{
  wxString h = wxString::Format("%s Game #%d: ", product, int(hand_id));
  if (tournament) {
    h += wxString::Format("Tournament #%" PRIu64 ", ", tournament->number);
    // Tested before the freeroll case, so a points tournament with no buy-in still shows its
    // amounts.
    if (tournament->points)
      h += format_money(tournament->buyin, false) + "MP+" + format_money(tournament->fee, false) + "MP";
    else if (tournament->buyin < 1)
      h += "Freeroll ";
    else
      h += format_money(tournament->buyin, true) + "+" + format_money(tournament->fee, true);
    h += " ";
  }
  switch (t.game) {
    case GAME_HOLDEM: h += "Hold'em"; break;
    case GAME_OMAHA: h += "Omaha"; break;
    case GAME_OMAHA_HILO: h += "Omaha Hi/Lo"; break;
    case GAME_STUD: h += "7 Card Stud"; break;
    case GAME_STUD_HILO: h += "7 Card Stud Hi/Lo"; break;
  }
  switch (t.limit) {
    case LIMIT_NO: h += " No Limit"; break;
    case LIMIT_POT: h += " Pot limit"; break;
    case LIMIT_FIXED: h += " Limit"; break;
  }
  if (tournament) h += wxString::Format(" - Level %d", int(level));
  const bool real = t.real_money();
  h += " (";
  // Stays empty until an ante is written, so blinds alone get no leading comma. An ante of 1 with
  // blinds 5 and 10 gives "ante 1, 5/10"; with neither, the brackets stay empty.
  wxString sep;
  if ((t.flags & TABLE_ANTES) && t.ante > 0) {
    h += "ante " + format_money(t.ante, real);
    sep = ", ";
  }
  if ((t.flags & TABLE_BLINDS) && t.small_blind > 0) {
    h += sep;
    // Fixed-limit games are listed by their bet sizes, the others by their blinds.
    if (t.limit == LIMIT_FIXED)
      h += format_money(t.small_bet, real) + "/" + format_money(t.big_bet, real);
    else
      h += format_money(t.small_blind, real) + "/" + format_money(t.big_blind, real);
  }
  h += ") - " + hh_time_text(server_time) + "\r\n";
  h += "Table '" + hh_name(strip_markup(t.name)) + wxString::Format("' %d-max", t.seats);
  if (!is_stud_game(t.game)) h += wxString::Format(" Seat #%d is the button", button + 1);
  h += "\r\n";
  for (size_t i = 0; i < seats.size() && i < size_t(t.seats); ++i) {
    const hh_header_seat_t& s = seats[i];
    // Free seats are skipped without renumbering: with indexes 0 and 2 taken, the lines read Seat
    // 1 and Seat 3.
    if (s.name.empty()) continue;
    h += wxString::Format("Seat %d: ", int(i) + 1) + hh_name(s.name) + " (" + format_money(s.chips, real) +
         " in chips)";
    if (s.sitting_out) h += " is sitting out";
    h += "\r\n";
  }
  return h;
}

wxString hh_summary_text(const pokerTableState& t, const std::vector<hh_summary_seat_t>& seats,
                         int small_blind_seat, int big_blind_seat)
{
  const bool real = t.real_money();
  wxString s = "*** SUMMARY ***\r\n";
  s += "Total pot " + format_money(t.pot, real) + " | Rake " + format_money(t.rake, real) + "\r\n";
  s += "Board [" + hh_cards(t.board_cards()) + "]\r\n";
  for (size_t i = 0; i < seats.size() && i < size_t(t.seats); ++i) {
    const hh_summary_seat_t& seat = seats[i];
    // A folded seat is listed even when in_hand is false; a seat that neither folded nor is in the
    // hand is left out.
    const bool folded = seat.fold_stage != -1;
    if (!seat.in_hand && !folded) continue;
    s += wxString::Format("Seat %d: ", int(i) + 1) + hh_name(seat.name);
    if (int(i) == small_blind_seat)
      s += " (small blind)";
    else if (int(i) == big_blind_seat)
      s += " (big blind)";
    // The order of these cases matters. A fold wins over everything else, and cards are printed
    // only if the seat showed them and the stage is showdown. A seat that won without that gets
    // "collected", so its cards stay out of the file; what is left did not win and is noted as not
    // showing.
    if (folded) {
      s += " folded " + fold_street_text(seat.fold_stage, is_stud_game(t.game)) + "\r\n";
    } else if (seat.showed && t.stage == STAGE_SHOWDOWN) {
      s += " showed [" + hh_cards(seat.cards) + "] ";
      s += seat.won != 0 ? "and won (" + format_money(seat.won, real) + ") with " : wxString("and lost with ");
      s += seat.hand_en + "\r\n";
    } else if (seat.won != 0) {
      s += " collected (" + format_money(seat.won, real) + ")\r\n";
    } else {
      s += " didn't show hand\r\n";
    }
  }
  return s;
}
