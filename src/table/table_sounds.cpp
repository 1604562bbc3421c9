/*
 * Keeps one name array, indexed by the sound's enum value, that serves lookups in both directions
 * and the loading of the sound objects. Call load before play, which only triggers objects created
 * there.
 */
#include "table/table_sounds.h"

namespace {

// The order must match table_sound, since the enum value is the index.
const char* const kFiles[kTableSounds] = {"deal.wav",  "collectchips.wav", "callraise.wav",
                                          "fold.wav",  "check.wav",        "flop.wav",
                                          "myturn.wav", "shuffle.wav",     "timeout.wav"};

}  // namespace

const char* table_sound_file(table_sound s)
{
  const int i = int(s);
  return i >= 0 && i < kTableSounds ? kFiles[i] : "";
}

// On an unknown name, out is left unchanged.
bool table_sound_of(const wxString& file, table_sound& out)
{
  for (int i = 0; i < kTableSounds; ++i)
    if (file == kFiles[i]) {
      out = table_sound(i);
      return true;
    }
  return false;
}

bool table_sound_forced(table_sound s) { return s == table_sound::my_turn || s == table_sound::timeout; }

void CTableSounds::load(const std::function<wxString(const wxString&)>& path_of)
{
  for (int i = 0; i < kTableSounds; ++i) m_sounds[size_t(i)].create(path_of(wxString("snd/") + kFiles[i]));
}

bool CTableSounds::play(table_sound s, bool opt_sound, bool window_active, bool force)
{
  // A caller can force a sound, but cannot unforce the turn and timeout sounds.
  if (!table_sound_plays(opt_sound, window_active, force || table_sound_forced(s))) return false;
  m_sounds[size_t(s)].play();
  return true;
}
