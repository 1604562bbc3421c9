// The default skin and the shipped dialog layout hold what the windows read:
// the lobby's backdrop, and a size for every dialog section.
#include "common/ini_file.h"
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

TEST(WindowSkinLint, LobbyBackdropIsThere)
{
  wxInitAllImageHandlers();
  wxLogNull quiet;
  const wxString dir = wxString::FromUTF8(MORVASK_SKIN_DIR);
  wxImage back;
  ASSERT_TRUE(back.LoadFile(dir + "/lobby_back.png")) << "gfx/lobby_back.png";
  EXPECT_GE(back.GetWidth(), 640);
  EXPECT_GE(back.GetHeight(), 480);
}

TEST(WindowSkinLint, EveryShippedDialogSectionHasASize)
{
  const wxString path = wxString::FromUTF8(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini");
  ASSERT_TRUE(wxFileName::FileExists(path));
  const ini_file_t ini = load_ini_file(path);
  for (auto* node = ini.sections.first(); node; node = node->next) {
    const ini_section_t* section = node->data;
    SCOPED_TRACE(section->name.utf8_string());
    const wxSize size = dialog_size(ini, section->name);
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
  }
}

}  // namespace
