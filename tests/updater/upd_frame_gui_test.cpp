#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <filesystem>

#include "support/gui_app.h"
#include "support/temp_dir.h"
#include "updater/upd_frame.h"

using namespace upd;

namespace {

// Answers every question and records boxes instead of showing them.
class quiet_dialogs : public upd_dialogs {
public:
  bool confirm(const wxString&, const wxString&, upd_question) override
  {
    ++questions;
    return answer;
  }
  void message(const wxString& text, const wxString&) override { messages.push_back(text); }
  bool answer = false;
  int questions = 0;
  std::vector<wxString> messages;
};

wxImage render(CUpdFrame& frame)
{
  wxBitmap bitmap(320, 250, 24);
  {
    wxMemoryDC dc(bitmap);
    frame.render(dc, wxRect(0, 0, 320, 250));
    dc.SelectObject(wxNullBitmap);
  }
  return bitmap.ConvertToImage();
}

wxColour pixel(const wxImage& img, int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); }

upd::wxPokerEvent progress(int64_t value, int64_t total, const std::string& path)
{
  upd::wxPokerEvent e(UPD_EVT_PROGRESS);
  e.set_value(value);
  e.set_total(total);
  e.set_text(path);
  return e;
}

}  // namespace

TEST(UpdaterWindow, PaintsBarsStatusAndButton)
{
  TempDir dir;
  quiet_dialogs dialogs;
  auto* frame = new CUpdFrame("Morvask Hold'em", dialogs, "morvaskupdater", dir.path());
  frame->Show();
  // Without a window manager the size arrives with the first allocation.
  for (int i = 0; i < 300 && frame->GetSize() != wxSize(320, 250); ++i) {
    pump_events();
    wxMilliSleep(10);
  }
  EXPECT_EQ(frame->GetSize(), wxSize(320, 250));
  EXPECT_FALSE(frame->HasFlag(wxCAPTION));

  // Nothing downloaded yet: both bars are empty, the picture shows through.
  const wxImage empty = render(*frame);
  const wxRect fb = CUpdFrame::file_bar_rect, tb = CUpdFrame::total_bar_rect;
  EXPECT_NE(pixel(empty, fb.x + 5, fb.y + 10), wxColour(3, 90, 150));

  // A 40 MB file three quarters down, one of three files done.
  CUpdController& c = frame->controller();
  c.jobs_total = 3;
  c.jobs_left = 3;
  c.list_processed = true;
  c.on_event(progress(30000000, 40000000, "/files/gfx/table.png.gz"));
  c.on_event(upd::wxPokerEvent(UPD_EVT_FILE_DONE));
  EXPECT_EQ(c.status_text(), "Downloading: table.png");
  const wxImage img = render(*frame);
  const int file_width = 75 * fb.width / 100, total_width = 33 * tb.width / 100;
  EXPECT_EQ(pixel(img, fb.x + file_width / 2, fb.y + fb.height / 2), wxColour(3, 90, 150));
  EXPECT_EQ(pixel(img, fb.x + file_width + 5, fb.y + fb.height / 2), pixel(empty, fb.x + file_width + 5, fb.y + fb.height / 2));
  EXPECT_EQ(pixel(img, tb.x + total_width / 2, tb.y + tb.height / 2), wxColour(3, 90, 150));
  EXPECT_EQ(pixel(img, tb.x + total_width + 5, tb.y + tb.height / 2), pixel(empty, tb.x + total_width + 5, tb.y + tb.height / 2));
  // The bevel: light top-left, dark bottom-right.
  EXPECT_EQ(pixel(img, fb.x + 4, fb.y), wxColour(18, 105, 165));
  EXPECT_EQ(pixel(img, fb.x + 4, fb.y + fb.height - 1), wxColour(0, 75, 135));
  // Some status text is drawn in its colour.
  int light = 0;
  for (int y = 118; y < 138; ++y)
    for (int x = 30; x < 200; ++x)
      if (pixel(img, x, y).Red() > 200) ++light;
  EXPECT_GT(light, 20);

  std::filesystem::create_directories(MORVASK_BINARY_DIR "/screenshots");
  img.SaveFile(MORVASK_BINARY_DIR "/screenshots/updater.png", wxBITMAP_TYPE_PNG);

  // Cancel answered No: everything goes on.
  dialogs.answer = false;
  c.on_cancel();
  EXPECT_EQ(dialogs.questions, 1);
  EXPECT_EQ(c.state(), upd_state::fetching_list);
  // Yes: the window closes without starting anything; later notifications
  // are not delivered.
  dialogs.answer = true;
  wxWeakRef<wxWindow> alive(frame);
  c.on_cancel();
  EXPECT_EQ(dialogs.questions, 2);
  pump_events();
  EXPECT_FALSE(alive);  // destroyed: nothing was started
  frame_event_gate().post(progress(1, 2, "/late.gz"));
  pump_events();
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(UpdaterWindow, EmptyBevelLeavesThePixels)
{
  wxBitmap bitmap(40, 40, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    upd::draw_bevel_box(dc, wxRect(5, 5, 0, 20), wxColour(3, 90, 150), 15, 15);
    upd::draw_bevel_box(dc, wxRect(5, 5, 20, 0), wxColour(3, 90, 150), 15, 15);
    dc.SelectObject(wxNullBitmap);
  }
  const wxImage img = bitmap.ConvertToImage();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(pixel(img, x, y), *wxWHITE) << x << "," << y;
}
