// The control factory on a real dialog under Xvfb: every type of a fixture
// layout at its rectangle plus the offset, its flags, shown or hidden;
// records bound to the wrong kind of object or to one object twice are
// skipped; factory-made labels go with the dialog. A screenshot of the
// dialog is written for inspection.
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/list_ctrl.h"
#include "controls/spin_ctrl.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "ui/dlg_base.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

const char* const kLayout =
    "[dlgfactory]\n"
    "dialog_size=460, 450\n"
    "dialog_title=Factory\n"
    "checkbox_1=rect=20, 12, 170, 20;label=Remember me\n"
    "radio_1=rect=20, 36, 170, 20;label=Real money\n"
    "radio_2=rect=20, 60, 170, 20;label=Play chips\n"
    "staticgroup_1=rect=10, 90, 200, 160;label=Details\n"
    "statictext_1=rect=20, 112, 180, 18;label=Name:;align=left\n"
    "edit_1=rect=20, 132, 180, 30\n"
    "statictext_2=rect=20, 170, 180, 18;label=Password:;align=left\n"
    "edit_2=rect=20, 190, 180, 30;password=yes\n"
    "listbox_1=rect=230, 12, 210, 90\n"
    "datepicker_1=rect=230, 112, 210, 30\n"
    "statictext_3=rect=230, 152, 210, 40;label=Line one\\nLine two \\\\ C:\\\\dir\n"
    "button_1=rect=230, 210, 100, 30;label=OK\n"
    "button_2=rect=340, 210, 100, 30;label=Cancel\n"
    "edit_3=rect=20, 280, 180, 24;password=yes\n"
    "combo_1=rect=230, 280, 210, 24\n"
    "combo_2=rect=20, 312, 180, 24;writable=1\n"
    "spin_1=rect=230, 312, 100, 24\n"
    "spin_2=rect=340, 312, 100, 24;writable=0\n"
    "listctrl_1=rect=10, 346, 440, 90\n"
    "statictext1=rect=0, 0, 50, 20;label=never\n"
    "mystery_1=rect=0, 0, 50, 20\n"
    "[dlgother]\n"
    "button_1=rect=5, 6\n";

class FactoryDlg : public CDlgBase {
public:
  FactoryDlg() : CDlgBase(cause_t::player) { set_layout_section("dlgfactory"); }
  // The toolkit asserts when a list box that was never created is
  // destroyed: tests that leave it out create it here; the dialog's
  // children then take it along.
  ~FactoryDlg() override
  {
    if (!list.GetHandle()) list.Create(this, wxID_ANY);
  }
  bool init_background() override
  {
    set_background_file(skin_get_path("msg_back.jpg"));
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
    return true;
  }

  CImageButton remember, real, play, ok, cancel;
  CMyStaticText password_label;
  wxTextCtrl name, password;
  wxListBox& list = *new wxListBox;
  wxDatePickerCtrl date;
  CMyTextCtrl nick;
  CMyComboBox country, city;
  CMySpinCtrl players, seats;
  CMyListCtrl tables;
  // For the tests that bind their own tables.
  CImageButton spare;
  CMyStaticGroup spare_group;

  // Bound the way a dialog binds its members; the group and two labels are
  // left to the factory.
  const ctrl_def_t table[23] = {
      {"checkbox_1", -1, &remember},
      {"radio_1", -1, &real},
      {"radio_2", -1, &play},
      {"staticgroup_1", -1, nullptr},
      {"statictext_1", -1, nullptr},
      {"edit_1", 7101, &name},
      {"statictext_2", -1, &password_label},
      {"edit_2", 7102, &password},
      {"listbox_1", 7103, &list},
      {"datepicker_1", 7104, &date},
      {"statictext_3", -1, nullptr},
      {"button_1", wxID_OK, &ok},
      {"button_2", wxID_CANCEL, &cancel},
      {"edit_3", 7105, &nick},
      {"combo_1", 7106, &country},
      {"combo_2", 7107, &city},
      {"spin_1", 7108, &players},
      {"spin_2", 7109, &seats},
      {"listctrl_1", 7110, &tables},
      {"statictext1", -1, nullptr},  // no "_": not a control key
      {"mystery_1", -1, nullptr},    // a type the factory does not make
      {"missing_1", -1, nullptr},    // not in the section
      {nullptr, 0, nullptr},
  };
};

class ControlFactory : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    use_dialogs_ini(wxString::FromUTF8(dir.write("dialogs.ini", kLayout)));
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    pump_events();
    use_dialogs_ini(wxString());
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  FactoryDlg* dialog()
  {
    auto* d = new FactoryDlg;
    EXPECT_TRUE(d->Create(nullptr, wxID_ANY, wxString(), wxPoint(30, 30)));
    d->Show();
    pump_events();
    return d;
  }
  TempDir dir;
};

// The rectangles of the fixture, moved by (10, 20).
wxRect moved(int x, int y, int w, int h) { return wxRect(x + 10, y + 20, w, h); }

TEST_F(ControlFactory, EveryTypeAtItsRectanglePlusOffsetWithItsFlags)
{
  FactoryDlg* d = dialog();
  EXPECT_EQ(load_controls(*d, d->table, wxPoint(10, 20)), 19);

  // Image buttons of the three kinds, with their ids and translated labels.
  struct button_row_t {
    CImageButton* b;
    wxRect rect;
    int kind;
    int id;
    const char* label;
  } buttons[] = {
      {&d->remember, moved(20, 12, 170, 20), BUTTON_CHECK, -1, "Remember me"},
      {&d->real, moved(20, 36, 170, 20), BUTTON_RADIO, -1, "Real money"},
      {&d->play, moved(20, 60, 170, 20), BUTTON_RADIO, -1, "Play chips"},
      {&d->ok, moved(230, 210, 100, 30), BUTTON_PUSH, wxID_OK, "OK"},
      {&d->cancel, moved(340, 210, 100, 30), BUTTON_PUSH, wxID_CANCEL, "Cancel"},
  };
  for (const button_row_t& r : buttons) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(r.b->GetParent(), d);
    EXPECT_EQ(r.b->GetRect(), r.rect);
    EXPECT_EQ(r.b->kind(), r.kind);
    if (r.id != -1) {
      EXPECT_EQ(r.b->GetId(), r.id);
    }
    EXPECT_EQ(r.b->GetLabel(), r.label);
    EXPECT_TRUE(r.b->IsShown());
    EXPECT_NE(r.b->frame(0), nullptr);  // skinned with the default style
  }

  // Plain toolkit controls on the dialog: positions (GTK may enlarge them).
  EXPECT_EQ(d->name.GetPosition(), moved(20, 132, 0, 0).GetPosition());
  EXPECT_EQ(d->name.GetId(), 7101);
  EXPECT_EQ(d->name.GetName(), "text");
  EXPECT_FALSE(d->name.HasFlag(wxTE_PASSWORD));
  EXPECT_TRUE(d->password.HasFlag(wxTE_PASSWORD));
  EXPECT_FALSE(d->password.HasFlag(wxTE_MULTILINE));
  EXPECT_EQ(d->list.GetPosition(), moved(230, 12, 0, 0).GetPosition());
  EXPECT_TRUE(d->list.HasFlag(wxLB_SINGLE));
  EXPECT_EQ(d->list.GetCount(), 0u);
  EXPECT_EQ(d->date.GetPosition(), moved(230, 112, 0, 0).GetPosition());
  EXPECT_TRUE(d->date.GetValue().IsSameDate(wxDateTime::Today()));

  // The skinned text control and the combo boxes: exact rectangles (the
  // combo box's text part leaves 18 px to its drop button).
  EXPECT_EQ(d->nick.GetRect(), moved(20, 280, 180, 24));
  EXPECT_TRUE(d->nick.is_password());
  EXPECT_EQ(d->nick.GetId(), 7105);
  EXPECT_EQ(d->country.GetRect(), moved(230, 280, 192, 24));
  ASSERT_NE(d->country.drop_button(), nullptr);
  EXPECT_EQ(d->country.drop_button()->GetRect(), moved(422, 283, 18, 18));
  EXPECT_TRUE(d->country.choice_mode());  // writable defaults to "0"
  EXPECT_TRUE(d->country.is_read_only());
  EXPECT_FALSE(d->city.choice_mode());
  EXPECT_FALSE(d->city.is_read_only());
  EXPECT_EQ(d->city.GetId(), 7107);
  EXPECT_TRUE(d->city.drop_button()->IsShown());

  // Spin controls: range 0 to 100 at 0; "writable=0" leaves only the arrows.
  EXPECT_EQ(d->players.GetPosition(), moved(230, 312, 0, 0).GetPosition());
  EXPECT_EQ(d->players.GetId(), 7108);
  EXPECT_EQ(d->players.minimum(), 0);
  EXPECT_EQ(d->players.maximum(), 100);
  EXPECT_EQ(d->players.get_value(), 0);
  EXPECT_FALSE(d->players.is_read_only());
  EXPECT_TRUE(d->seats.is_read_only());
  ASSERT_NE(d->seats.up_button(), nullptr);
  EXPECT_TRUE(d->seats.up_button()->IsShown());
  // The list control: its header starts at the record's corner.
  ASSERT_NE(d->tables.get_header(), nullptr);
  EXPECT_EQ(d->tables.get_header()->GetPosition(), moved(10, 346, 0, 0).GetPosition());
  EXPECT_EQ(d->tables.GetId(), 7110);

  // The bound label: at its place, shown.
  EXPECT_EQ(d->password_label.GetLabel(), "Password:");
  EXPECT_EQ(d->password_label.position(), moved(20, 170, 0, 0).GetPosition());
  ASSERT_NE(d->password_label.sprite(), nullptr);
  EXPECT_TRUE(d->password_label.sprite()->is_visible());

  // The factory-made labels and group frame are sprites of the scene at
  // their places; the escapes of the third label were undone.
  bool found_lines = false, found_group = false;
  for (CSceneBitmap* s : d->get_scene().sprites()) {
    if (!s->is_visible()) continue;
    if (s->x() == 240 && s->y() == 172) found_lines = true;
    if (s->x() == 20 && s->y() == 110 && s->width() == 200 && s->height() == 160) found_group = true;
  }
  EXPECT_TRUE(found_lines);
  EXPECT_TRUE(found_group);

  // Some content, as a dialog would fill in, for the pictures.
  d->name.SetValue("Player One");
  d->nick.set_value("secret");
  for (const char* row : {"Austria", "Belgium", "Hungary"}) {
    d->list.Append(row);
    d->country.append(row);
  }
  d->country.set_selection(2);
  d->city.set_value("Vienna");
  d->players.set_value(6);
  d->seats.set_value(9);
  if (CMyHeaderCtrl* h = d->tables.get_header()) {
    h->add_column("Table", 50);
    h->add_column("Stakes", 30);
    h->add_column("Players", 20);
  }
  for (const char* row : {"Alba", "Brasov", "Cluj"}) {
    const int r = d->tables.append_item(row);
    d->tables.set_item_text(r, 1, wxString::FromUTF8("\xE2\x82\xAC" "1/2"));
    d->tables.set_item_text(r, 2, "4/10");
  }
  d->remember.set_checked(true);
  d->real.set_checked(true);
  pump_events();
  EXPECT_TRUE(save_window_screenshot(d, "control_factory_dialog"));
  // The scene alone: the labels and the group frame are sprites of it.
  EXPECT_TRUE(save_image_screenshot(d->get_scene().screen().image(), "control_factory_scene"));
  d->Destroy();
  pump_events();
}

TEST_F(ControlFactory, HiddenOnLoadShownByShowControls)
{
  FactoryDlg* d = dialog();
  EXPECT_EQ(load_controls(*d, d->table, wxPoint(0, 0), false), 19);
  EXPECT_FALSE(d->ok.IsShown());
  EXPECT_FALSE(d->name.IsShown());
  EXPECT_FALSE(d->date.IsShown());
  EXPECT_FALSE(d->country.IsShown());
  EXPECT_FALSE(d->country.drop_button()->IsShown());
  EXPECT_FALSE(d->players.IsShown());
  EXPECT_FALSE(d->players.down_button()->IsShown());
  EXPECT_FALSE(d->tables.IsShown());
  EXPECT_FALSE(d->password_label.sprite()->is_visible());
  show_controls(d->table, true);
  EXPECT_TRUE(d->ok.IsShown());
  EXPECT_TRUE(d->name.IsShown());
  EXPECT_TRUE(d->list.IsShown());
  EXPECT_TRUE(d->country.drop_button()->IsShown());
  EXPECT_TRUE(d->nick.IsShown());
  EXPECT_TRUE(d->players.down_button()->IsShown());
  EXPECT_TRUE(d->tables.IsShown());
  EXPECT_TRUE(d->password_label.sprite()->is_visible());
  show_controls(d->table, false);
  EXPECT_FALSE(d->remember.IsShown());
  EXPECT_FALSE(d->password_label.sprite()->is_visible());
  d->Destroy();
  pump_events();
}

TEST_F(ControlFactory, WrongKindAndDoubleBindingAreSkipped)
{
  FactoryDlg* d = dialog();
  CImageButton& extra = d->spare;
  CMyStaticGroup& group = d->spare_group;
  const ctrl_def_t table[] = {
      {"button_1", wxID_OK, &group},     // a button record on a group frame
      {"edit_1", -1, &d->ok},            // an edit record on a button
      {"listbox_1", -1, nullptr},        // a list box needs its object
      {"statictext_1", -1, &d->name},    // a label record on a text control
      {"edit_3", -1, &d->country},       // an edit record on a combo box
      {"combo_1", -1, &d->nick},         // a combo record on a text control
      {"spin_1", -1, &d->city},          // a spin record on a combo box
      {"listctrl_1", -1, &d->players},   // a list record on a spin control
      {"button_2", -1, &extra},          // fine
      {"checkbox_1", -1, &extra},        // the same object again
      {"staticgroup_1", -1, &group},     // fine: the group's own record
      {nullptr, 0, nullptr},
  };
  EXPECT_EQ(load_controls(*d, table), 2);
  EXPECT_EQ(group.get_owner(), static_cast<CMyBase*>(d));
  EXPECT_EQ(extra.GetRect(), wxRect(340, 210, 100, 30));  // from button_2, not checkbox_1
  EXPECT_EQ(extra.kind(), BUTTON_PUSH);
  EXPECT_EQ(d->ok.GetHandle(), nullptr);
  EXPECT_EQ(d->name.GetHandle(), nullptr);
  EXPECT_EQ(d->country.GetHandle(), nullptr);
  EXPECT_EQ(d->nick.GetHandle(), nullptr);
  EXPECT_EQ(d->city.GetHandle(), nullptr);
  EXPECT_EQ(d->players.GetHandle(), nullptr);
  // Loading again: everything bound exists already.
  EXPECT_EQ(load_controls(*d, table), 0);
  d->Destroy();
  pump_events();
}

TEST_F(ControlFactory, SectionsAndMissingRecords)
{
  FactoryDlg* d = dialog();
  CImageButton& b = d->spare;
  const ctrl_def_t table[] = {{"button_1", -1, &b}, {nullptr, 0, nullptr}};
  EXPECT_EQ(load_controls(*d, table, wxPoint(0, 0), true, "nosuchsection"), 0);
  EXPECT_EQ(b.GetHandle(), nullptr);
  // Another section by name; "5, 6" is a rectangle of 5, 6, 6, 6.
  EXPECT_EQ(load_controls(*d, table, wxPoint(1, 1), true, "dlgother"), 1);
  EXPECT_EQ(b.GetRect(), wxRect(6, 7, 6, 6));
  EXPECT_EQ(load_controls(*d, nullptr), 0);
  d->Destroy();
  pump_events();
}

}  // namespace
