// The buffered paint context in a real window's paint handler: the box and
// origin arithmetic, the resolution it records, an empty region.
#include "scene/buffered_paint.h"
#include "scene/fonts.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>

#include <functional>

namespace {

// A child window that passes its paint events to on_paint and counts them, so a test can install a
// handler and then wait for the count to move.
class PaintProbe : public wxWindow {
public:
  explicit PaintProbe(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 120))
  {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      // A paint handler has to create a wxPaintDC even when it draws nothing: on Windows the area
      // otherwise stays invalid and paint events keep coming.
      if (on_paint)
        on_paint(this);
      else
        wxPaintDC dc(this);
      ++paints;
    });
  }
  std::function<void(wxWindow*)> on_paint;
  int paints = 0;
};

struct PaintFixture : ::testing::Test {
  PaintFixture()
  {
    frame = new wxFrame(nullptr, wxID_ANY, "paint", wxPoint(0, 0), wxSize(240, 160));
    probe = new PaintProbe(frame);
    frame->Show();
    pump_events();
  }
  ~PaintFixture() override
  {
    // Destroy() may put off deleting a top-level window until the loop is idle, so the events are
    // pumped afterwards. The probe goes with its parent.
    frame->Destroy();
    pump_events();
  }
  // Repeats refresh, update and pump for up to 50 rounds, since the first request need not bring a
  // paint at once. The count rises after the handler returns, so the results are ready on success.
  void paint_now()
  {
    const int before = probe->paints;
    for (int i = 0; i < 50 && probe->paints == before; ++i) {
      probe->Refresh();
      probe->Update();
      pump_events();
    }
    ASSERT_GT(probe->paints, before);
  }
  wxFrame* frame;
  PaintProbe* probe;
};

TEST_F(PaintFixture, TwoRectanglesMakeOneBoxWithItsOriginAtTheTopLeft)
{
  wxRegion region(wxRect(10, 20, 30, 10));
  region.Union(wxRect(100, 60, 20, 30));
  wxRect box;
  wxImage picture;
  // An impossible value first, so that the check at the end can only pass if this paint stored the
  // resolution.
  set_screen_ppi(wxSize(-1, -1));
  probe->on_paint = [&](wxWindow* w) {
    CMyBufferedPaintDC dc(w, &region);
    box = dc.box();
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxRED_PEN);
    dc.DrawPoint(10, 20);  // window coordinates: the bitmap's first pixel
    dc.SetPen(*wxGREEN_PEN);
    dc.DrawPoint(119, 89);  // the box's last pixel
    picture = dc.GetAsBitmap().ConvertToImage();
  };
  paint_now();
  // Columns 10 to 119 and rows 20 to 89 hold both rectangles, hence 110 x 70. Window point (119,
  // 89) is bitmap pixel (109, 69).
  EXPECT_EQ(box, wxRect(10, 20, 110, 70));
  ASSERT_TRUE(picture.IsOk());
  ASSERT_EQ(picture.GetWidth(), 110);
  EXPECT_EQ(picture.GetRed(0, 0), 255);
  EXPECT_EQ(picture.GetGreen(0, 0), 0);
  EXPECT_EQ(picture.GetGreen(109, 69), 255);
  EXPECT_EQ(picture.GetRed(1, 1), 0);
  // The paint stored the screen's resolution for the fonts.
  EXPECT_EQ(screen_ppi(), wxScreenDC().GetPPI());
  EXPECT_GT(screen_ppi().x, 0);
}

TEST_F(PaintFixture, AnEmptyRegionPaintsNothing)
{
  const wxRegion empty;
  bool made = true;
  probe->on_paint = [&](wxWindow* w) {
    CMyBufferedPaintDC dc(w, &empty);
    made = dc.bitmap().IsOk();
    dc.DrawPoint(5, 5);  // harmless: goes to a scratch pixel
  };
  paint_now();
  EXPECT_FALSE(made);
}

TEST_F(PaintFixture, TheWholeUpdateRegionWithoutAGivenOne)
{
  wxRect box;
  probe->on_paint = [&](wxWindow* w) {
    CMyBufferedPaintDC dc(w);
    box = dc.box();
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
  };
  paint_now();
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_TRUE(wxRect(probe->GetClientSize()).Contains(box));
}

}  // namespace
