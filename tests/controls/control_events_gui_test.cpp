// The events the skinned controls send their dialog name the control that
// sent them: a handler may tell its controls apart by the event's object as
// well as by its id.
#include "common/codepage.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/spin_ctrl.h"
#include "controls/text_ctrl.h"
#include "support/gui_app.h"
#include "support/skinned_test_windows.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/spinctrl.h>

#include <vector>

namespace {

// The fixture opens a skinned dialog whose shared handler copies the type, id and sender of text,
// combo box and spin events into one vector. The test puts one control of each kind on that
// dialog, feeds them synthetic input and checks the newest record of each type. Senders are kept
// as raw pointers and only compared, never dereferenced.
struct seen_t {
  wxEventType type;
  int id;
  wxObject* object;
};

class ControlEvents : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    set_wire_codepage(codepage_t::cp1250);
    dlg = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(dlg->Create(nullptr, wxID_ANY, "events", wxDefaultPosition, wxSize(360, 200)));
    dlg->Show();
    pump_events();
    // Copies the fields out because the event object is gone once its dispatch ends. The lambda
    // holds the fixture's pointer, so the dialog must not outlive the fixture.
    auto note = [this](wxCommandEvent& e) { seen.push_back({e.GetEventType(), e.GetId(), e.GetEventObject()}); };
    dlg->Bind(wxEVT_TEXT, note);
    dlg->Bind(wxEVT_COMBOBOX, note);
    dlg->Bind(wxEVT_SPINCTRL, note);
  }
  void TearDown() override
  {
    dlg->Destroy();
    // A top-level window's Destroy() is deferred to idle time, so pumping here lets the dialog go
    // before skin_done().
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  // A typed character, as the toolkit delivers it to the focused control.
  static void type_char(wxWindow* w, int code)
  {
    wxKeyEvent e(wxEVT_CHAR);
    e.m_uniChar = wxChar(code);
    e.m_keyCode = code;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  // Searches from the back, so the latest event of the type wins; null if none came. The pointer
  // goes stale when another event is recorded.
  const seen_t* last(wxEventType type) const
  {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }

  TiledTestDlg* dlg = nullptr;
  std::vector<seen_t> seen;
};

TEST_F(ControlEvents, TextComboAndSpinNameTheirControl)
{
  auto* text = new CMyTextCtrl;
  ASSERT_TRUE(text->Create(dlg, wxID_ANY, wxString(), wxPoint(10, 10), wxSize(150, 24)));
  auto* combo = new CMyComboBox;
  ASSERT_TRUE(combo->Create(dlg, wxID_ANY, wxString(), wxPoint(10, 50), wxSize(150, 24), 0, nullptr, wxCB_READONLY));
  combo->append("VISA");
  combo->append("MASTERCARD");
  auto* spin = new CMySpinCtrl;
  ASSERT_TRUE(spin->Create(dlg, wxID_ANY, wxString(), wxPoint(10, 90), wxSize(100, 24), 0, 0, 10, 5));
  pump_events();
  // Drops whatever creating and filling the controls sent, leaving only the input below to be
  // checked.
  seen.clear();

  type_char(text, '7');
  type_char(combo, 'M');  // a choice list picks its item by the letter
  ASSERT_NE(spin->up_button(), nullptr);
  wxCommandEvent up(wxEVT_BUTTON, spin->up_button()->GetId());
  up.SetEventObject(spin->up_button());
  spin->GetEventHandler()->ProcessEvent(up);
  ASSERT_TRUE(run_until([&] { return last(wxEVT_TEXT) && last(wxEVT_COMBOBOX) && last(wxEVT_SPINCTRL); }));

  EXPECT_EQ(last(wxEVT_TEXT)->object, text);
  EXPECT_EQ(last(wxEVT_TEXT)->id, text->GetId());
  EXPECT_EQ(last(wxEVT_COMBOBOX)->object, combo);
  EXPECT_EQ(combo->get_value(), "MASTERCARD");
  EXPECT_EQ(last(wxEVT_SPINCTRL)->object, spin);
  // Created with range 0 to 10 at 5, so one step up gives 6.
  EXPECT_EQ(spin->get_value(), 6);
  for (const seen_t& s : seen) EXPECT_NE(s.object, nullptr) << s.type;
}

}  // namespace
