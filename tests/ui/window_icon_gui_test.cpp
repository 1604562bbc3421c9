// The program's icon ("morvask.ico" of the default skin) on every skinned
// window: dialogs and frames carry it, so the desktop shows it
// (_NET_WM_ICON); a skin without the file leaves windows without one.
#include "skin_fixture.h"
#include "support/gui_app.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/iconbndl.h>

// X11 last: its macros (None, Status, Bool) clash with the headers above.
#include "support/screen_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fstream>

namespace {

// The icon sizes the X server holds for the top-level window titled
// `title` (_NET_WM_ICON: width, height, pixels, repeated); empty when the
// property is absent.
std::vector<wxSize> net_wm_icon_sizes(const std::string& title)
{
  std::vector<wxSize> sizes;
  const screen_window_t window = screen_window(title);
  if (!window.id) return sizes;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return sizes;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window.id, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items, &left,
                         &data) == Success &&
      data) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i + 2 <= items;) {
      const unsigned long w = v[i], h = v[i + 1];
      if (w == 0 || h == 0 || i + 2 + w * h > items) break;
      sizes.emplace_back(int(w), int(h));
      i += 2 + w * h;
    }
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return sizes;
}

class SkinFrame : public CFrameBase {
public:
  bool init_background() override
  {
    set_background_file(skin_get_path("lobby_back.png"));
    get_scene().set_bg_flags(SCENE_BG_IMAGE);
    return true;
  }
};

class WindowIcon : public SkinTest {};

TEST_F(WindowIcon, EveryDialogAndFrameOfTheDefaultSkinCarriesTheIcon)
{
  load(MORVASK_SKIN_DIR);
  // The skin's icon file holds the desktop's usual sizes.
  wxIconBundle bundle(skin_get_path("morvask.ico"), wxBITMAP_TYPE_ICO);
  ASSERT_TRUE(bundle.IsOk());
  EXPECT_GE(bundle.GetIconCount(), 3u);
  EXPECT_TRUE(bundle.GetIconOfExactSize(wxSize(16, 16)).IsOk());
  EXPECT_TRUE(bundle.GetIconOfExactSize(wxSize(32, 32)).IsOk());
  EXPECT_TRUE(bundle.GetIconOfExactSize(wxSize(48, 48)).IsOk());

  auto* frame = new SkinFrame;
  ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, "icon test frame", wxDefaultPosition, wxSize(300, 200)));
  frame->Show();
  auto* dialog = new TiledTestDlg(cause_t::player);
  ASSERT_TRUE(dialog->Create(frame, wxID_ANY, "icon test dialog", wxDefaultPosition, wxSize(200, 120)));
  dialog->Show();
  // The icons are set when a window is realized, before the X server maps it.
  for (const char* title : {"icon test frame", "icon test dialog"})
    ASSERT_TRUE(run_until([&] { return screen_window(title).id != 0; }, 10000)) << title;
  for (wxTopLevelWindow* w : {static_cast<wxTopLevelWindow*>(frame), static_cast<wxTopLevelWindow*>(dialog)}) {
    SCOPED_TRACE(w->GetTitle().utf8_string());
    EXPECT_FALSE(w->GetIcons().IsEmpty());
    const std::vector<wxSize> sizes = net_wm_icon_sizes(w->GetTitle().utf8_string());
    EXPECT_GE(sizes.size(), 3u);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), wxSize(32, 32)), sizes.end());
  }
  dialog->Destroy();
  frame->Destroy();
  pump_events();
}

TEST_F(WindowIcon, ASkinWithoutTheFileLeavesTheWindowWithout)
{
  TempDir skin;
  save(solid(64, 64, 10, 20, 30), skin.file("msg_back.jpg"), wxBITMAP_TYPE_JPEG);
  std::ofstream(skin.file("skin.ini")) << "[common]\n";
  load(skin.path());
  auto* dialog = new TiledTestDlg(cause_t::player);
  ASSERT_TRUE(dialog->Create(nullptr, wxID_ANY, "icon test bare", wxDefaultPosition, wxSize(200, 120)));
  dialog->Show();
  // Mapped: an icon would have been set before (when it was realized).
  ASSERT_TRUE(run_until([&] { return screen_window("icon test bare").id != 0; }, 10000));
  EXPECT_TRUE(dialog->GetIcons().IsEmpty());
  EXPECT_FALSE(screen_window("icon test bare").id == 0);
  EXPECT_TRUE(net_wm_icon_sizes("icon test bare").empty());
  dialog->Destroy();
  pump_events();
}

}  // namespace
