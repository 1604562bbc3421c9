// The table's nine sound effects: the files of the skin's snd/ folder, which
// of them play while the table window is not active, and the rule that
// decides whether a sound plays at all.
//
// GUI thread only.
#pragma once

#include <wx/string.h>

#include <array>
#include <functional>

#include "app/sound.h"

enum class table_sound {
  deal,          // a dealt card starts to fly
  collect_chips, // the pots are redrawn after the bets were collected
  call_raise,    // call, bet, raise, bring-in; antes and blinds posted
  fold,          // a fold or a mucked hand
  check,         // a check
  flop,          // the flop is dealt
  my_turn,       // the player's own turn (forced)
  shuffle,       // a new hand starts
  timeout,       // the own action clock warning (forced)
};
inline constexpr int kTableSounds = 9;

// "deal.wav" ... "timeout.wav" (the name inside snd/).
const char* table_sound_file(table_sound s);
// The sound of a file name of the list; false for any other name.
bool table_sound_of(const wxString& file, table_sound& out);
// The turn and the time warning play even while the window is not active.
bool table_sound_forced(table_sound s);
// Whether a sound plays: never with the option off; else when the window is
// active or the sound is forced.
inline bool table_sound_plays(bool opt_sound, bool window_active, bool forced)
{
  return opt_sound && (window_active || forced);
}

// The nine sounds of one window, loaded from the skin (a missing file is
// silent).
class CTableSounds {
public:
  // `path_of` gives the full path of a skin file ("snd/deal.wav").
  void load(const std::function<wxString(const wxString&)>& path_of);
  // Plays the sound when table_sound_plays allows it; true when it was
  // handed to the sound player.
  bool play(table_sound s, bool opt_sound, bool window_active, bool force = false);
  const CMySound& sound(table_sound s) const { return m_sounds[size_t(s)]; }

private:
  std::array<CMySound, kTableSounds> m_sounds;
};
