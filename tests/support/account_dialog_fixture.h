// The surroundings of the account and cashier dialogs in window tests: those
// of every dialog test, with the notice texts and the wire code page; and
// what a fake lobby side records of the dialogs: the records they send and
// the boxes they show.
#pragma once

#include "account/cashier_replies.h"
#include "account/notice_texts.h"
#include "common/codepage.h"
#include "net/records.h"
#include "support/dialog_window_test.h"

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

class AccountDialogFixture : public DialogWindowTest {
protected:
  void SetUp() override
  {
    DialogWindowTest::SetUp();
    load_notice_texts();
    set_wire_codepage(codepage_t::cp1250);
    bonus_failures = 0;
  }
  void TearDown() override
  {
    bonus_failures = 0;
    DialogWindowTest::TearDown();
  }
};
