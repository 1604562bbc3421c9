// Every dialog of the shipped layout file, in each of the five languages:
// each section's controls are created from their records (as the dialogs
// do) and no label, check box, radio button, button or group text is cut
// with "..." or wraps out of its box (the drawing code reports each such
// text). Sheets per language show every dialog side by side.
#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/ini_file.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/list_ctrl.h"
#include "controls/spin_ctrl.h"
#include "controls/text_ctrl.h"
#include "scene/my_scene.h"
#include "support/dialog_window_test.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/dialog_layout.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "ui/text_fit.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kLayoutFile = MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini";

// A dialog made of one layout section and nothing else: every record of the
// section becomes its control. Sections without a size of their own (the
// pages the cashier loads) get the cashier's.
class LayoutDialog : public TiledTestDlg {
public:
  explicit LayoutDialog(const wxString& section) : TiledTestDlg(cause_t::player), m_section(section)
  {
    set_layout_section(section);
    Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxSize(800, 648));
  }

  int created = 0;

private:
  void post_initialize() override
  {
    const ini_section_t* section = get_dialogs_ini().find_section(m_section);
    if (!section) return;
    std::vector<std::string> keys;
    for (auto* n = section->entries.first(); n; n = n->next)
      if (n->data.key.Contains("_") && !n->data.key.StartsWith("dialog_")) keys.push_back(n->data.key.utf8_string());
    std::vector<ctrl_def_t> table;
    std::vector<wxWindow*> objects;
    for (const std::string& key : keys) {
      const std::string type = key.substr(0, key.find('_'));
      ctrl_ref_t ref;
      wxWindow* object = nullptr;
      if (type == "button" || type == "checkbox" || type == "radio") {
        auto* b = new CImageButton;
        ref = b;
        object = b;
      } else if (type == "edit") {
        auto* e = new CMyTextCtrl;
        ref = e;
        object = e;
      } else if (type == "combo") {
        auto* c = new CMyComboBox;
        ref = c;
        object = c;
      } else if (type == "spin") {
        auto* s = new CMySpinCtrl;
        ref = s;
        object = s;
      } else if (type == "listctrl") {
        auto* l = new CMyListCtrl;
        ref = l;
        object = l;
      } else if (type == "listbox") {
        auto* l = new wxListBox;
        ref = l;
        object = l;
      }
      table.push_back({nullptr, -1, ref});
      if (object) objects.push_back(object);
    }
    for (size_t i = 0; i < keys.size(); ++i) table[i].key = keys[i].c_str();
    table.push_back({nullptr, -1, nullptr});
    created = load_controls(*this, table.data());
    for (wxWindow* w : objects)
      if (!w->GetParent()) own_control(w);
  }

  wxString m_section;
};

class DialogLabels : public DialogWindowTest {
protected:
  void TearDown() override
  {
    set_text_cut_observer({});
    DialogWindowTest::TearDown();
  }
};

// Pastes the pictures side by side in rows no wider than `width`, a new
// sheet when a row would make one higher than `height`.
std::vector<wxImage> sheets_of(const std::vector<wxImage>& pictures, int width, int height)
{
  std::vector<wxImage> out;
  std::vector<std::pair<const wxImage*, wxPoint>> sheet;
  int x = 0, y = 0, row_h = 0, sheet_w = 0;
  auto flush = [&] {
    if (sheet.empty()) return;
    wxImage img(std::max(1, sheet_w), std::max(1, y + row_h));
    img.SetRGB(wxRect(0, 0, img.GetWidth(), img.GetHeight()), 40, 40, 40);
    for (const auto& [p, at] : sheet) img.Paste(*p, at.x, at.y);
    out.push_back(img);
    sheet.clear();
    x = y = row_h = sheet_w = 0;
  };
  for (const wxImage& p : pictures) {
    if (x > 0 && x + p.GetWidth() > width) {
      x = 0;
      y += row_h + 8;
      row_h = 0;
    }
    if (y > 0 && y + p.GetHeight() > height) flush();
    sheet.emplace_back(&p, wxPoint(x, y));
    x += p.GetWidth() + 8;
    row_h = std::max(row_h, p.GetHeight());
    sheet_w = std::max(sheet_w, x);
  }
  flush();
  return out;
}

TEST_F(DialogLabels, EveryDialogOfTheLayoutFitsItsLabelsInEveryLanguage)
{
  const ini_file_t ini = load_ini_file(wxString::FromUTF8(kLayoutFile));
  std::vector<wxString> sections;
  for (auto* n = ini.sections.first(); n; n = n->next) sections.push_back(n->data->name);
  ASSERT_GE(sections.size(), 20u);

  std::vector<std::string> cuts;
  wxString current;
  set_text_cut_observer([&](const text_cut_t& c) {
    if (c.text == "Default text") return;  // the factory's placeholder, replaced at once
    cuts.push_back(wxString::Format("[%s] %s (%s: %d > %d px)", current, c.text, c.where, c.needed, c.available)
                       .utf8_string());
  });
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    std::vector<wxImage> pictures;
    for (const wxString& section : sections) {
      current = section;
      auto* d = new LayoutDialog(section);
      EXPECT_GT(d->created, 0) << section;
      d->Show();
      d->Refresh();
      d->Update();
      pump_events();
      pictures.push_back(d->get_scene().screen().image().Copy());
      d->Destroy();
      pump_events();
    }
    const std::vector<wxImage> sheets = sheets_of(pictures, 1200, 1200);
    for (size_t k = 0; k < sheets.size(); ++k)
      save_image_screenshot(sheets[k], std::string("label_fit_dialogs_") + lang + "_" + std::to_string(k + 1));
    for (const std::string& c : cuts) ADD_FAILURE() << "dialog (" << lang << "): " << c;
    cuts.clear();
  }
}

// A label written with escapes in the layout file ("\n") is translated like
// the same text in the code, whose escapes the compiler has read.
TEST_F(DialogLabels, LabelsWithEscapesAreTranslated)
{
  const ini_file_t ini = load_ini_file(wxString::FromUTF8(kLayoutFile));
  std::vector<wxString> escaped;
  for (auto* s = ini.sections.first(); s; s = s->next)
    for (auto* e = s->data->entries.first(); e; e = e->next) {
      const wxString label = get_ctrl_field(e->data.value, "label", wxString());
      if (label.Contains("\\")) escaped.push_back(label);
    }
  ASSERT_FALSE(escaped.empty());
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    for (const wxString& raw : escaped) {
      const wxString english = unescape_text(raw);
      EXPECT_NE(layout_label(raw), english) << raw;
      EXPECT_EQ(layout_label(raw), wxGetTranslation(english)) << raw;
    }
  }
}

}  // namespace
