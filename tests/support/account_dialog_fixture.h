// The surroundings of the account and cashier dialogs in window tests: the
// program's dialog layouts, the default skin, the English catalog and the
// notice texts, a settings file of its own, the wire code page and an empty
// modal stack; and what a fake lobby side records of the dialogs: the
// records they send and the boxes they show.
#pragma once

#include "account/cashier_replies.h"
#include "account/notice_texts.h"
#include "app/language.h"
#include "app/settings.h"
#include "common/codepage.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "net/records.h"
#include "support/gui_app.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <string>
#include <vector>

struct sent_record_t {
  tableEventIn header;
  std::string payload;
};

struct shown_box_t {
  wxString text, caption;
  int style = 0;
};

// The lobby side's records: a send is refused while not `connected`; a box
// that asks yes or no gets `answer`, any other OK.
class DialogRecorder {
public:
  bool record_send(const tableEventIn& header, const std::vector<uint8_t>& payload)
  {
    if (!connected) return false;
    sent.push_back({header, std::string(payload.begin(), payload.end())});
    return true;
  }
  int record_box(const wxString& text, const wxString& caption, int style)
  {
    boxes.push_back({text, caption, style});
    return style == CASHIER_STYLE_YES_NO ? answer : wxID_OK;
  }
  wxString last_box() const { return boxes.empty() ? wxString() : boxes.back().text; }
  bool saw_box(const wxString& caption, const wxString& part) const
  {
    for (const shown_box_t& b : boxes)
      if (b.caption == caption && b.text.find(part) != wxString::npos) return true;
    return false;
  }
  std::vector<int> sent_ids() const
  {
    std::vector<int> out;
    for (const sent_record_t& s : sent) out.push_back(s.header.w[0]);
    return out;
  }

  bool connected = true;
  int answer = wxID_YES;
  std::vector<sent_record_t> sent;
  std::vector<shown_box_t> boxes;
};

class AccountDialogFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    settings_use_file(dir.file("settings.ini"));
    add_catalog_dir(MORVASK_BINARY_DIR "/locale");
    set_language("en");
    load_notice_texts();
    use_dialogs_ini(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini");
    skin_set_dir(MORVASK_BINARY_DIR "/gfx");
    skin_init();
    set_wire_codepage(codepage_t::cp1250);
    bonus_failures = 0;
  }
  // A test's own windows are gone (or closed) before this runs.
  void TearDown() override
  {
    pump_events();
    set_language("en");
    bonus_failures = 0;
    skin_done();
    use_dialogs_ini(wxString());
    ini_cache_clear();
    settings_use_file("settings.ini");
  }

  TempDir dir;
};
