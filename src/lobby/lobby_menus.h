// What the lobby's menu bar needs that runs without a display: the player
// options behind the Options menu's check items, the card deck, which items
// depend on the login, the help pages on the room's web site, the language
// labels and the About text.
#pragma once

#include "lobby/session.h"

#include <array>
#include <cstdint>

#include <wx/string.h>

// One player option: its check item, its key in section "registry" and the
// value of a first start.
struct lobby_option_def_t {
  int32_t id;
  const char* label;  // the menu text (translated when shown)
  const char* key;
  bool def;
};
inline constexpr int kFirstOptionId = 530;
// "Continuous update of table list": the list refresh goes on while the
// lobby is not the active window.
inline constexpr int kOptAlwaysRefresh = 535;
extern const std::array<lobby_option_def_t, 10> lobby_options;

// A stored option value: empty gives the default, other text its decimal
// value != 0 (text that is not a number reads 0).
bool option_from_text(const wxString& text, bool def);

// Deck radio items 540-542 stand for decks 0-2.
inline constexpr int kFirstDeckId = 540;
// The stored deck: "1" and "2" as they stand, anything else 0.
int deck_from_text(const wxString& text);
// The deck of a radio item, or -1 for any other id.
int deck_for_menu_id(int id);

// Items whose state follows the login.
enum class login_need { always, logged_out, logged_in };
login_need menu_login_need(int id);
inline bool menu_item_enabled(int id, bool logged_in)
{
  const login_need n = menu_login_need(id);
  return n == login_need::always || (n == login_need::logged_in) == logged_in;
}

// Help items 700-717: the base URL (ending with '/') and the page of the
// language (0 English, 1 Romanian, 2 Hungarian; the others use English).
// Empty for any other id.
wxString help_url(const wxString& base, int language_index, int id);

// The language labels, left to right: code and name (not translated).
struct language_label_t {
  const char* code;
  const wxChar* name;
};
extern const std::array<language_label_t, 5> language_labels;
// The code of the label at `index`, or "" outside 0-4.
wxString language_label_code(int index);
// The language to switch to when label `index` is clicked while `current`
// is in use: "" when nothing is to change.
wxString language_switch_target(int index, const wxString& current);

inline constexpr int kClientBuild = 109;
// The About box's mark-up (not translated).
wxString about_text(const wxString& product);
