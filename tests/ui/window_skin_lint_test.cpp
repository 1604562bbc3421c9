// The default skin and the shipped dialog layout hold what the windows read:
// the lobby's background and overlay, and a size for every dialog section.
#include "common/ini_file.h"
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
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
  // The lobby's own background and, of its size, the overlay with the
  // frame: opaque where it draws, transparent where the background shows.
  wxImage lobby, frame;
  ASSERT_TRUE(lobby.LoadFile(dir + "/lobbyback.jpg")) << "gfx/lobbyback.jpg";
  ASSERT_TRUE(frame.LoadFile(dir + "/lobby_t.png")) << "gfx/lobby_t.png";
  EXPECT_GE(lobby.GetWidth(), 640);
  EXPECT_GE(lobby.GetHeight(), 480);
  EXPECT_EQ(frame.GetSize(), lobby.GetSize());
  ASSERT_TRUE(frame.HasAlpha());
  int opaque = 0, clear = 0;
  for (int y = 0; y < frame.GetHeight(); ++y)
    for (int x = 0; x < frame.GetWidth(); ++x) {
      opaque += frame.GetAlpha(x, y) == 255;
      clear += frame.GetAlpha(x, y) == 0;
    }
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);
}

TEST(WindowSkinLint, EveryShippedDialogSectionHasASize)
{
  const wxString path = wxString::FromUTF8(MORVASK_SOURCE_DIR "/programs/morvaskholdem/dialogs.ini");
  ASSERT_TRUE(wxFileName::FileExists(path));
  const ini_file_t ini = load_ini_file(path);
  // Sets of controls a dialog loads into one of its pages: no window of
  // their own, but not empty.
  const wxString control_sets[] = {"cashier_dep_main", "cashier_cash_main"};
  for (const wxString& name : control_sets) {
    const ini_section_t* set = ini.find_section(name);
    ASSERT_NE(set, nullptr) << name;
    EXPECT_GT(set->entries.count(), 0) << name;
  }
  for (auto* node = ini.sections.first(); node; node = node->next) {
    const ini_section_t* section = node->data;
    SCOPED_TRACE(section->name.utf8_string());
    if (std::find(std::begin(control_sets), std::end(control_sets), section->name) != std::end(control_sets)) continue;
    const wxSize size = dialog_size(ini, section->name);
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
  }
}

}  // namespace
