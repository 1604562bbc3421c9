// Button style records of the skin: section "common", key "btn_button_",
// "btn_check_" or "btn_radio_" + style name, value "field=value;..." read
// like the dialog layout records (first match, no trimming, numbers with a
// missing comma repeating the previous one).
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

struct button_style_t {
  wxString file = "lobbybuttons.png";
  wxString mask;
  wxRect bounds = wxRect(1, 1, 1, 1);  // left, top, right, bottom insets
  int repeat = 0;
  wxPoint press_offset = wxPoint(1, 1);
  wxString face = "Arial";
  int flags = 0;  // 1 italic, 2 bold, 4 outlined, 8 light
  wxColour color = wxColour(0, 0, 0);
  int size1 = 10, size2a = 10, size2b = 10;
};

// "btn_button_", "btn_check_" or "btn_radio_" by the button kind.
wxString button_style_prefix(int kind);
// The fields of a record; absent fields keep their defaults. Sizes are
// clamped to 1..512, insets to 0..layout_max, the repeat to 0..60000 ms.
button_style_t parse_button_style(const wxString& record);

// Frame i of a strip `width` wide holding five frames: (width * i / 5, width / 5).
inline int strip_frame_x(int width, int i) { return int((long long)width * i / 5); }
inline int strip_frame_w(int width) { return width / 5; }

// The order the frames are built in (later ones lie above earlier ones):
// 0 1 2 3 4 for push buttons, 0 3 2 1 4 for check boxes and radio buttons.
int button_frame_order(int kind, int step);
