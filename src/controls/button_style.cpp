/*
 * Turns a skin record into a button_style_t and tells which frame of a button is built at which
 * step. Each field is looked up by name in the record; an absent or empty number keeps its
 * default, and a present one is clamped, so later drawing code gets bounded sizes.
 */
#include "controls/button_style.h"

#include "controls/button_logic.h"
#include "common/ini_cache.h"
#include "ui/dialog_layout.h"

#include <algorithm>

wxString button_style_prefix(int kind)
{
  // Radio is tested first, the same precedence as in ButtonLogic::set_kind().
  if (kind & BUTTON_RADIO) return "btn_radio_";
  if (kind & BUTTON_CHECK) return "btn_check_";
  return "btn_button_";
}

namespace {
int number(const wxString& record, const char* name, int def, int lo, int hi)
{
  const wxString v = get_ctrl_field(record, name, wxString());
  if (v.empty()) return def;
  int n[1];
  ini_parse_numbers(v, n, 1);
  return std::clamp(n[0], lo, hi);
}
}  // namespace

button_style_t parse_button_style(const wxString& record)
{
  button_style_t s;
  s.file = get_ctrl_field(record, "file", s.file);
  s.mask = get_ctrl_field(record, "mask", s.mask);
  wxString v = get_ctrl_field(record, "bounds", wxString());
  if (!v.empty()) {
    const wxRect r = parse_rect(v);
    // The rectangle's x, y, width and height carry the left, top, right and bottom insets here.
    s.bounds = wxRect(std::clamp(r.x, 0, layout_max), std::clamp(r.y, 0, layout_max),
                      std::clamp(r.width, 0, layout_max), std::clamp(r.height, 0, layout_max));
  }
  s.repeat = number(record, "repeat", 0, 0, 60000);
  v = get_ctrl_field(record, "press_offset", wxString());
  if (!v.empty()) {
    int n[2];
    ini_parse_numbers(v, n, 2);
    // A single number serves both axes: "3" gives (3, 3), and "100" is cut to (64, 64).
    s.press_offset = wxPoint(std::clamp(n[0], -64, 64), std::clamp(n[1], -64, 64));
  }
  s.face = get_ctrl_field(record, "face", s.face);
  s.flags = number(record, "flags", 0, 0, 15);
  v = get_ctrl_field(record, "color", wxString());
  if (!v.empty()) {
    int n[3];
    ini_parse_numbers(v, n, 3);
    s.color = wxColour((unsigned char)std::clamp(n[0], 0, 255), (unsigned char)std::clamp(n[1], 0, 255),
                       (unsigned char)std::clamp(n[2], 0, 255));
  }
  s.size1 = number(record, "size1", 10, 1, 512);
  s.size2a = number(record, "size2a", 10, 1, 512);
  s.size2b = number(record, "size2b", 10, 1, 512);
  return s;
}

int button_frame_order(int kind, int step)
{
  static const int push[5] = {0, 1, 2, 3, 4};
  static const int check[5] = {0, 3, 2, 1, 4};
  // Outside 0 to 4 there is no frame, and -1 says so.
  if (step < 0 || step > 4) return -1;
  return kind == BUTTON_PUSH ? push[step] : check[step];
}
