// Sound effects: one wave file per CMySound, played asynchronously. The
// newest sound cuts the one still playing, so at most one is audible.
// GUI thread only.
#pragma once

#include <wx/string.h>

#include <string>

// The platform's playback of sound files, behind an interface so that tests
// can record what would be played.
class CSoundBackend {
public:
  virtual ~CSoundBackend() = default;
  // Ends the sound this program is playing, if any.
  virtual void cancel() = 0;
  // Starts playing the file and returns at once; fails quietly (no audio
  // device, unreadable file).
  virtual void play(const std::string& file) = 0;
};

// The backend in use: the desktop's sound service unless a test set another.
CSoundBackend& sound_backend();
// Replaces the backend (tests); nullptr goes back to the desktop's one. The
// caller keeps ownership.
void set_sound_backend(CSoundBackend* backend);
// Releases the desktop sound connection (shut-down).
void sound_shutdown();

// Plays `name` by file name, asynchronously, ending the sound still playing.
bool play_sound(const wxString& name);

class CMySound {
public:
  CMySound() = default;
  virtual ~CMySound() = default;

  // Stores the file name in native form; returns is_ok().
  bool create(const wxString& file);
  bool is_ok() const { return true; }
  // Plays the file when a regular file of that name exists; a missing file
  // is silent. Always true.
  bool play();
  // A sound that plays runs to its end.
  void stop() {}

  const wxString& file() const { return m_file; }

private:
  wxString m_file;
};
