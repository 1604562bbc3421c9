// Fakes for the mark-up tests: a fixed-width measurer (7 px a character,
// bold 8 px, 13 px high), a canvas that records what is drawn, pictures of
// known sizes by number, and a compact description of an item.
#pragma once

#include "ui/markup.h"
#include "ui/text_measurer.h"
#include "support/numbered.h"

#include <string>
#include <vector>

class fake_measurer : public text_canvas {
public:
  static constexpr int char_width = 7;
  static constexpr int bold_width = 8;
  static constexpr int height = 13;

  wxSize text_extent(const wxString& text, bool bold) override
  {
    ++measurements;
    if (text.empty()) return wxSize(0, 0);
    return wxSize(int(text.length()) * (bold ? bold_width : char_width), height);
  }

  struct drawn_t {
    std::string what;  // text, or "img WxH"
    int x, y;
    bool bold, underlined;
    wxColour colour;
  };
  void draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour) override
  {
    drawn.push_back({text.utf8_string(), x, y, bold, underlined, colour});
  }
  void draw_image(const wxImage& image, int x, int y) override
  {
    drawn.push_back({"img " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()), x, y,
                     false, false, wxColour()});
  }

  std::vector<drawn_t> drawn;
  long measurements = 0;
};

// Pictures for the parser: 300 is a 16x12 lock, 100..151 are 10x14 cards,
// 200..202 are 20x20 smileys; everything else is missing.

inline wxImage fake_images(int number)
{
  if (number == 300) return wxImage(16, 12, true);
  if (number >= 100 && number <= 151) return wxImage(10, 14, true);
  if (number >= 200 && number <= 202) return wxImage(20, 20, true);
  return wxImage();
}

inline sf_image_source fake_image_source() { return [](int n) { return fake_images(n); }; }
inline sf_image_source no_images() { return [](int) { return wxImage(); }; }

// "span=8; tabs=l200,c50; b:text | T | c#FF8000:hot | l{target}:name | i300: | w20: 07"
inline std::string describe(const sf_item_t& item)
{
  std::string out;
  if (item.span != 1) out += "span=" + std::to_string(item.span) + "; ";
  if (!item.tabs.empty()) {
    out += "tabs=";
    for (size_t i = 0; i < item.tabs.size(); ++i) {
      if (i) out += ",";
      out += char(item.tabs[i].kind) + std::to_string(item.tabs[i].width);
    }
    out += "; ";
  }
  for (size_t i = 0; i < item.subitems.size(); ++i) {
    const sf_style_t& r = item.subitems[i];
    if (i) out += " | ";
    if (r.tab) {
      out += "T";
      if (!r.str.empty()) {
        out += ':';
        out += r.str.utf8_string();
      }
      continue;
    }
    std::string flags;
    if (r.bold) flags += "b";
    if (r.has_color) flags += wxString::Format("c#%02X%02X%02X", r.color.Red(), r.color.Green(), r.color.Blue()).utf8_string();
    if (r.is_link()) {
      flags += "l{";
      flags += r.target.utf8_string();
      flags += '}';
    }
    if (r.underlined) flags += "u";
    if (r.is_img) flags += numbered("i", r.img_idx);
    else if (r.img_idx != -1) flags += numbered("x", r.img_idx);
    if (r.width) flags += numbered("w", r.width);
    out += flags;
    out += ':';
    out += r.str.utf8_string();
  }
  return out;
}
