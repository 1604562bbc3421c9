// Window-test helpers: pictures written to a temporary folder, a dialog and
// a frame that record the window base's calls.
#pragma once

#include "support/gui_app.h"
#include "support/temp_dir.h"
#include "ui/dlg_base.h"

#include <wx/image.h>
#include <wx/validate.h>

#include <string>
#include <vector>

// A w x h picture whose pixel (x, y) is (x, y, 7) (coordinates below 256),
// with an alpha channel when `alpha` >= 0.
inline wxImage coord_image(int w, int h, int alpha = -1)
{
  wxImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetRGB(x, y, x & 255, y & 255, 7);
  if (alpha >= 0) {
    img.SetAlpha();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.SetAlpha(x, y, alpha);
  }
  return img;
}

inline wxImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), r, g, b);
  return img;
}

inline std::string save_png(const TempDir& dir, const std::string& name, const wxImage& img)
{
  const std::string path = dir.file(name);
  img.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  return path;
}

inline unsigned rgb_at(const wxImage& img, int x, int y)
{
  return (unsigned(img.GetRed(x, y)) << 16) | (unsigned(img.GetGreen(x, y)) << 8) | img.GetBlue(x, y);
}

// What a window base did, in order.
struct call_log_t {
  std::vector<std::string> calls;
  void add(const char* c) { calls.push_back(c); }
};

// Records the initialisation hooks; the backdrop is whatever the test names.
template <class Base>
class Recording : public Base {
public:
  using Base::Base;
  call_log_t log;
  bool background = true;
  int flags = -1;           // background flags set in init_background (-1: keep)
  int scale_num = 0, scale_den = 0;
  wxString bg, overlay, overlay_mask;
  size_t buttons_at_layout = 99;
  int enters = 0;
  bool count_enter = false;

  bool init_background() override
  {
    log.add("init_background");
    if (!background) return false;
    this->set_background_file(bg);
    this->set_overlay_file(overlay);
    this->set_overlay_mask_file(overlay_mask);
    if (flags >= 0) this->get_scene().set_bg_flags(flags);
    if (scale_num > 0) this->get_scene().set_scale(scale_num, scale_den);
    return true;
  }
  void create_controls() override { log.add("create_controls"); }
  void layout() override
  {
    log.add("layout");
    buttons_at_layout = this->skin_buttons().size();
    this->skin_buttons().push_back(skin_button_t{"rect_x", "common", 0, "default", nullptr});
  }
  void post_initialize() override { log.add("post_initialize"); }
  void on_enter() override
  {
    ++enters;
    if (!count_enter) Base::on_enter();
  }
};

using RecordingDlg = Recording<CDlgBase>;
using RecordingFrame = Recording<CFrameBase>;

// Counts TransferFromWindow calls (the dialog's validators' transfer).
class CountingValidator : public wxValidator {
public:
  explicit CountingValidator(int* count) : m_count(count) {}
  wxObject* Clone() const override { return new CountingValidator(m_count); }
  bool TransferFromWindow() override
  {
    ++*m_count;
    return true;
  }
  bool TransferToWindow() override { return true; }
  bool Validate(wxWindow*) override { return true; }

private:
  int* m_count;
};
