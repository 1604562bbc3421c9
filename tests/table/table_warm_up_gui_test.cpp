// The table warm-up on the real skin: it runs over several turns of the main
// loop, a table window opened after it decodes no picture of its own, a
// window opened while it runs shows the same, and a stopped warm-up runs
// nothing until it is started again.
#include "table/table_warm_up.h"

#include <gtest/gtest.h>

#include "controls/image_button.h"
#include "platform/paint_surface.h"
#include "scene/image_cache.h"
#include "scene/scene_bitmap.h"
#include "scene/spare_pixels.h"
#include "scripted_hand.h"
#include "support/screenshot.h"
#include "table/seat_view.h"
#include "table_window_fixture.h"

namespace {

class NoLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return false; }
  wxString login_name() const override { return wxString(); }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  void table_window_closed(uint64_t) override {}
};

class TableWarmUp : public TableWindowTest {
protected:
  // A table window that has read the Oak snapshot and shows.
  CDlgTabl* open_oak()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([](const tableEventIn&) {});
    EXPECT_TRUE(w->Create(nullptr));
    const std::vector<uint8_t> snap = oak_snapshot();
    w->enqueue(wxServerEvent(header(1021), reinterpret_cast<const char*>(snap.data()), int(snap.size())));
    EXPECT_TRUE(pump_until([&] { return w->IsShown() && w->records_handled() == 1; }));
    return w;
  }
  bool run_to_end(CTableWarmUp& warm)
  {
    return pump_until([&] { return !warm.running() && warm.pieces_run() == warm.pieces(); });
  }

  NoLobby lobby;
};

}  // namespace

TEST_F(TableWarmUp, RunsInSlicesAndLeavesNothingForTheFirstWindowToDecode)
{
  CTableWarmUp warm;
  int done = 0;
  warm.on_done([&] { ++done; });
  const size_t cached = image_cache_size();
  warm.start(1);
  EXPECT_TRUE(warm.running());
  EXPECT_EQ(warm.pieces_run(), 0u);  // nothing before the main loop's turn
  ASSERT_TRUE(run_to_end(warm));
  EXPECT_EQ(done, 1);
  EXPECT_GT(warm.slices(), 1);  // not in one block
  EXPECT_GT(image_cache_size(), cached);
  EXPECT_GT(spare_pixels_held(), 0u);
  EXPECT_TRUE(spare_paint_surface_held());
  // The window finds every picture it shows in the cache, and takes the
  // memory made for its picture.
  const size_t warmed = image_cache_size();
  CDlgTabl* w = open_oak();
  EXPECT_NE(w->seat_view(0).name_sprite(), nullptr);
  EXPECT_NE(w->button(ID_TBL_LEAVE)->frame(0), nullptr);
  EXPECT_EQ(image_cache_size(), warmed);
  EXPECT_EQ(spare_pixels_held(), 0u);
  EXPECT_FALSE(spare_paint_surface_held());
  // The screen shows the window's picture (the felt in the middle, where no
  // control lies), drawn from the memory made ahead.
  const wxImage shot = grab_window_image(w);
  ASSERT_TRUE(shot.IsOk());
  save_image_screenshot(shot, "table_after_warm_up");
  const wxRect felt(300, 200, 200, 100);
  EXPECT_EQ(compare_screens(w->get_scene().screen().image().GetSubImage(felt), shot.GetSubImage(felt),
                            "table_after_warm_up_felt"),
            0);
}

TEST_F(TableWarmUp, AWindowOpensTheSameWhileItRunsAndAStopHoldsItUntilStartedAgain)
{
  CTableWarmUp warm;
  int done = 0;
  warm.on_done([&] { ++done; });
  // A table opening while the warm-up runs: their turns interleave, the
  // window loads what it needs itself and shows complete.
  warm.start(1);
  CDlgTabl* w = open_oak();
  EXPECT_NE(w->seat_view(0).name_sprite(), nullptr);
  EXPECT_NE(w->seat_view(1).name_sprite(), nullptr);
  EXPECT_NE(w->button(ID_TBL_LEAVE)->frame(0), nullptr);
  ASSERT_TRUE(run_to_end(warm));
  EXPECT_EQ(done, 1);
  // Stopped before its turn (the lobby stops it when a table opens):
  // nothing runs, until it is started again, from the first piece.
  warm.start(1);
  warm.stop();
  EXPECT_FALSE(warm.running());
  pump_events();
  EXPECT_EQ(warm.pieces_run(), 0u);
  EXPECT_EQ(done, 1);
  warm.start(1);
  ASSERT_TRUE(run_to_end(warm));
  EXPECT_EQ(done, 2);
}
