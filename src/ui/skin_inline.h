// Inline pictures of mark-up text and the codes that stand for them:
//   100..151   chat card (card code = number - 100), from "cards_chat.png"
//   200..      smiley (number - 200), from "smileys.png"
//   300, 301   lock and open lock
// Card codes are filled by skin_init, smiley codes by skin_load_smileys.
#pragma once

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

constexpr int inline_chat_card_base = 100;
constexpr int inline_smiley_base = 200;
constexpr int inline_lock = 300;
constexpr int inline_lock_open = 301;

// Two-character text of a card code 0..51: rank "23456789TJQKA"[c / 4],
// suit "cdhs"[c % 4] ("2c" for 0, "As" for 51).
wxString skin_card_text(int code);

// 52 entries, index = card code: "2c*c_" .. "As*c_" and "2c" .. "As".
const wxArrayString& skin_get_chat_card_codes();
const wxArrayString& skin_get_card_codes();
// Refills both card-code lists (called by skin_init).
void skin_fill_card_codes();

// The smiley codes and the number of pictures in the smiley strip.
const wxArrayString& skin_get_smiley_codes();
int skin_get_smiley_count();
// Reads "smiley_cnt" and "smileys" of section "common" of the skin's skin.ini.
void skin_load_smileys();

// A new picture cut from the normal repository; invalid when there is none.
wxImage skin_get_inline_image(int number);
