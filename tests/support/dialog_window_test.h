// The surroundings every window test of the client's dialogs starts from:
// an empty modal stack and settings cache, a settings file of the test's
// own, the English catalog, the program's dialog layouts (unless the test
// asks for none) and the default skin rendered into the build tree.
// TearDown puts each back. A test adds what its windows need on top: its
// SetUp after this one's, its TearDown steps before this one's.
#pragma once

#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/gui_app.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/string.h>

class DialogWindowTest : public ::testing::Test {
protected:
  explicit DialogWindowTest(bool layouts = true) : m_layouts(layouts) {}
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    settings_use_file(dir.file("settings.ini"));
    add_catalog_dir(MORVASK_BINARY_DIR "/locale");
    set_language("en");
    if (m_layouts) use_dialogs_ini(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini");
    skin_set_dir(MORVASK_BINARY_DIR "/gfx");
    skin_init();
  }
  // The test's own windows are gone (or closed) before this runs.
  void TearDown() override
  {
    pump_events();
    modal_stack_reset_for_tests();
    set_language("en");
    skin_done();
    if (m_layouts) use_dialogs_ini(wxString());
    ini_cache_clear();
    settings_use_file("settings.ini");
  }

  TempDir dir;

private:
  bool m_layouts;
};
