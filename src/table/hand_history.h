// The hand-history writer of one table window: the lines of the running
// hand, the summary written at its end, and the file the finished hands are
// appended to.
//
// The file is <root>/<player>/<year>-<month>/<year>-<month>-<day>-<table>.txt
// (root by default "../HandHistory" relative to the skin directory, so the
// folder "HandHistory" inside the installation), named by the
// date of the first hand written; every later hand of the window goes into
// the same file, also after midnight. Each hand goes out in one append, in
// UTF-8, lines ending in CR LF, followed by three empty lines.
#pragma once

#include <ctime>

#include <wx/string.h>

class CHandHistory {
public:
  // An empty root stands for the skin directory's "../HandHistory", taken
  // when a hand is written.
  explicit CHandHistory(const wxString& root = wxString());

  // The player was dealt into the running hand (set at each new hand).
  void set_dealt_in(bool dealt_in) { m_dealt_in = dealt_in; }
  bool dealt_in() const { return m_dealt_in; }

  // Keeps the text only while the player is seated and dealt in.
  void append(const wxString& text, bool seated);
  // The summary block of the finished hand (at the hand's end).
  void set_summary(const wxString& summary) { m_summary = summary; }
  // A new snapshot: not dealt in, nothing pending.
  void reset();

  // Appends the finished hand to the file when the player is seated, was
  // dealt in and the hand has its summary; then forgets the hand in any
  // case. `player` names the folder, `table_name` the file, `server_time`
  // the date of the first file. False when nothing was written.
  bool write(bool seated, const wxString& player, const wxString& table_name, time_t server_time);

  const wxString& buffer() const { return m_buffer; }
  const wxString& summary() const { return m_summary; }
  // The file of this window ("" before the first hand is written).
  const wxString& file_path() const { return m_path; }

private:
  wxString m_root;
  wxString m_buffer;
  wxString m_summary;
  wxString m_path;
  wxString m_folder;
  bool m_dealt_in = false;
};

// The folder and the file of a player's hands at a table on a day.
wxString hand_history_path(const wxString& root, const wxString& player, const wxString& table_name,
                           time_t server_time, wxString* folder = nullptr);
