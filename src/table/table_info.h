// The texts of the table's information sprites: the total pot, the hand
// numbers with the previous hand as a link, the countdown before the first
// hand, a tournament table's level, the paused and maintenance banners and
// the strength of the player's own hand. Mark-up texts of the skin's text
// styles; the window places them.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "table/table_state.h"

// Every "|" written as "\|" (values inside a link run).
wxString escape_bar(const wxString& text);
// " POT: %1$s" with the amount.
wxString total_pot_text(money_t total, bool cents);
// "Rake: %s" (the rake sprite's tool tip).
wxString rake_tip_text(money_t rake, bool cents);
// "Hand: #n" and on the next line "Prev: #p", the previous number a white
// bold link to "hand:p".
wxString hand_ids_text(int32_t hand_id, int32_t prev_hand_id);
// The link target of the previous hand ("hand:%d").
wxString prev_hand_target(int32_t prev_hand_id);
// The countdown before the first hand; nothing at 0 seconds or less.
std::optional<wxString> start_countdown_text(int32_t seconds);
// "Level: <current>, Next: <next>" with antes, blinds or stakes, and while
// not on a break " (<to next level>), Next Break: <to next break>".
wxString level_info_text(const pokerTableState& table, const tourneyLevelInfo& level, const tourneyLevelInfo& next);
// Minutes as days, hours and minutes ("1 h 5 m"); 0 "within 1 minute".
wxString minutes_text(int32_t minutes);
wxString paused_banner_text();
wxString maintenance_banner_text();
// The own hand's strength, right-aligned: the description of the best high
// hand of the own cards and the board by the evaluator of the table's game;
// on the hi/lo games "Hi: " before it and the low hand on a second line
// after "Lo: ". `small` uses the short description (the small table view).
// Empty for a watcher, a folded player or a game without an evaluator.
wxString hand_strength_text(int32_t game, const std::vector<uint8_t>& own_cards, const std::vector<uint8_t>& board,
                            bool small = false);
