// The statistics window of a table (CDlgStats): a small modeless window
// over the table window that shows the player's counters of that table
// (table_stats.h) and can reset them. At most one per table window; the
// table window rebuilds its text after every hand. Layout: section
// [dlgstats] of dialogs.ini.
#pragma once

#include "ui/dlg_base.h"

class CDlgTabl;
class CImageButton;
class CSceneBitmap;
struct table_stats_t;

enum : int {
  ID_STATS_RESET = 540,
  ID_STATS_CLOSE = 541,
};

class CDlgStats : public CDlgBase {
public:
  // A child of the table window, hidden until shown.
  CDlgStats(CDlgTabl* table, cause_t cause);
  ~CDlgStats() override;

  bool init_background() override;
  void post_initialize() override;

  // The counters' text drawn again.
  void update_text();
  CSceneBitmap* text_sprite() const { return m_text; }

private:
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // The table window forgets this window, which then goes.
  void close();

  CImageButton* m_reset = nullptr;  // children once created
  CImageButton* m_close = nullptr;
  CSceneBitmap* m_text = nullptr;   // one reference held
  CDlgTabl* m_table;
  bool m_closing = false;

  wxDECLARE_EVENT_TABLE();
};
