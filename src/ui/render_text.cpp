#include "ui/render_text.h"

#include "common/ini_cache.h"
#include "scene/fonts.h"
#include "scene/frames.h"
#include "scene/mask_ops.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/digit_text.h"
#include "ui/markup.h"
#include "ui/markup_layout.h"
#include "ui/skin_images.h"
#include "ui/text_fit.h"
#include "ui/wx_text_canvas.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/hashmap.h>
#include <wx/thread.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

const wxString ellipsis = "...";

// The measuring context: a 1x1 bitmap selected into a memory context.
struct measuring_dc {
  measuring_dc() : bitmap(1, 1, 24) { dc.SelectObject(bitmap); }
  ~measuring_dc() { dc.SelectObject(wxNullBitmap); }
  wxBitmap bitmap;
  wxMemoryDC dc;
};

// Text sizes measured before, by font and text. The same labels are drawn
// again and again (a countdown every second, the clock, money amounts,
// buttons), and every measurement lays the text out in the toolkit anew.
// All measuring here is done in memory contexts, which measure alike. The
// table is bounded: emptied when full.
std::unordered_map<wxString, wxSize, wxStringHash>& measured_extents()
{
  static std::unordered_map<wxString, wxSize, wxStringHash> extents;
  return extents;
}
constexpr size_t kMaxMeasuredExtents = 4096;

// A font's face, style, weight and size name it for the table. Its family
// is not asked for (the face decides it): on GTK that lists every family
// the system has, each time.
wxString font_key(const wxFont& f)
{
  return wxString::Format("%g|%d|%d|%s\n", f.GetFractionalPointSize(), int(f.GetNumericWeight()), int(f.GetStyle()),
                          f.GetFaceName());
}

// The measuring context of the GUI thread, made once: making one costs a
// cairo context on the root window each time.
wxDC& gui_measuring_dc()
{
  static measuring_dc* kept = new measuring_dc;  // lives as long as the process
  return kept->dc;
}

// The measurer and canvas of a render: sizes come from the table above and
// are measured (and kept) only when missing; drawing goes to the context's
// canvas. Without a drawing canvas (the layout pass), a measuring context
// is made on the first size that is missing.
class remembering_canvas final : public text_canvas {
public:
  remembering_canvas(const wxFont& normal, const wxFont& bold, text_canvas* drawer)
      : normal_(normal), bold_(bold), drawer_(drawer), normal_key_(font_key(normal)), bold_key_(font_key(bold))
  {
  }
  // Another canvas on the same fonts: their keys are not worked out again.
  remembering_canvas(const remembering_canvas& same_fonts, text_canvas* drawer)
      : normal_(same_fonts.normal_), bold_(same_fonts.bold_), drawer_(drawer), normal_key_(same_fonts.normal_key_),
        bold_key_(same_fonts.bold_key_)
  {
  }

  wxSize text_extent(const wxString& text, bool bold) override
  {
    if (text.empty()) return wxSize(0, 0);
    auto& extents = measured_extents();
    const wxString key = (bold ? bold_key_ : normal_key_) + text;
    const auto found = extents.find(key);
    if (found != extents.end()) return found->second;
    const wxSize size = measurer().text_extent(text, bold);
    if (extents.size() >= kMaxMeasuredExtents) extents.clear();
    extents.emplace(key, size);
    return size;
  }
  void draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour) override
  {
    if (drawer_) drawer_->draw_text(text, x, y, bold, underlined, colour);
  }
  void draw_image(const wxImage& image, int x, int y) override
  {
    if (drawer_) drawer_->draw_image(image, x, y);
  }

private:
  text_canvas& measurer()
  {
    if (drawer_) return *drawer_;
    if (!own_) {
      if (wxIsMainThread()) {
        own_ = std::make_unique<wx_text_canvas>(gui_measuring_dc(), normal_, bold_);
      } else {
        measuring_ = std::make_unique<measuring_dc>();
        own_ = std::make_unique<wx_text_canvas>(measuring_->dc, normal_, bold_);
      }
    }
    return *own_;
  }

  const wxFont& normal_;
  const wxFont& bold_;
  text_canvas* drawer_;
  wxString normal_key_, bold_key_;
  std::unique_ptr<measuring_dc> measuring_;
  std::unique_ptr<wx_text_canvas> own_;
};

// A line of the laid-out text with its measured size.
struct laid_line_t {
  std::unique_ptr<sf_item_t> item;
  wxSize size;
};

// Scales a margin, limit or spacing with the scene's size rule; a negative
// line spacing keeps its sign.
int scale_spacing(const CSceneBitmap& s, int v) { return v < 0 ? s.scale(v) : s.scale_size(v); }

// Removes a leading alignment prefix; the alignment it gives, else -1.
int take_alignment(wxString& line)
{
  static const struct {
    const char* prefix;
    int align;
  } prefixes[] = {{"/center/", 1}, {"/left/", 0}, {"/right/", 2}};
  for (const auto& p : prefixes) {
    if (line.StartsWith(p.prefix, &line)) return p.align;
  }
  return -1;
}

// x of a line of width w in a box of width W (alignment 0 left, 1 centred, 2 right).
int line_x(int align, int W, int w, int left_inset, int margin)
{
  switch (align) {
    case 1: return left_inset + W / 2 - w / 2;
    case 2: return W + left_inset - margin - w;
    default: return margin + left_inset;
  }
}

int clamp_side(long long v) { return int(std::clamp<long long>(v, 1, max_text_sprite_side)); }

}  // namespace

wxRect draw_banner_background(CSceneBitmap* sprite, bool small, int width, int height, int id)
{
  wxRect in = ini_get_rect("banners", wxString::Format("rect_banner%d", id), "skin.ini", wxRect(0, 0, 0, 0));
  in.x = std::clamp(in.x, 0, 1000);
  in.y = std::clamp(in.y, 0, 1000);
  in.width = std::clamp(in.width, 0, 1000);
  in.height = std::clamp(in.height, 0, 1000);
  const wxImage* back = &skin_get_bannerback(small);
  const wxImage* mask = &skin_get_bannermask(small);
  if (id == 1) {
    back = &skin_get_bannerback1(small);
    mask = &skin_get_bannermask1(small);
  } else if (id == 2) {
    back = &skin_get_chatbanner(small);
    mask = &skin_get_chatbannermask(small);
  }
  const int w = clamp_side((long long)width + in.x + in.width);
  const int h = clamp_side((long long)height + in.y + in.height);
  CMyBitmap image, image_mask;
  stretch_nine_patch(in, wxRect(0, 0, back->GetWidth(), back->GetHeight()), w, h, *back, image);
  stretch_nine_patch(in, wxRect(0, 0, mask->GetWidth(), mask->GetHeight()), w, h, *mask, image_mask);
  if (sprite) sprite->set_mybitmaps(image, image_mask, false, false, false);
  return in;
}

void render_text(CSceneBitmap* sprite, bool small, const wxString& source, text_style_t& style)
{
  if (!sprite) return;
  // 1. Scaling by the sprite's scene, stored back into the style.
  if (style.scale) {
    style.height = sprite_font_size(style.height, sprite);
    if (style.spacing_in_pixels) {
      style.hspace = sprite->scale_size(style.hspace);
      style.vspace = sprite->scale_size(style.vspace);
    }
    style.maxw = sprite->scale_size(style.maxw);
    style.minw = sprite->scale_size(style.minw);
    style.line_spacing = scale_spacing(*sprite, style.line_spacing);
  }
  const int maxw = std::max(1, style.maxw);
  const int minw = std::clamp(style.minw, 0, max_text_sprite_side);

  // 2. Fonts.
  const wxFontStyle font_style = style.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
  const wxFont normal = get_font(style.height, wxFONTFAMILY_DEFAULT, font_style, wxFontWeight(style.weight), false,
                                 style.fface, style.encoding, style.aliased);
  const wxFont bold = get_font(style.height, wxFONTFAMILY_DEFAULT, font_style, wxFONTWEIGHT_BOLD, false,
                               style.fface, style.encoding, style.aliased);

  // 3. Line ends: "\r" goes; an overlong text is cut.
  wxString text = source.length() > max_render_chars ? source.Left(max_render_chars) : source;
  text.Replace("\r", "");
  remembering_canvas measure(normal, bold, nullptr);

  // 4. Lines: alignment prefix, mark-up, tab stops, fitted to maxw.
  std::vector<laid_line_t> lines;
  std::vector<sf_tab_t> tabs;
  size_t pos = 0;
  do {
    size_t end = text.find('\n', pos);
    if (end == wxString::npos) end = text.length();
    wxString line = text.substr(pos, std::min(end - pos, max_render_line_chars));
    pos = end + 1;
    const int align = take_alignment(line);
    std::unique_ptr<sf_item_t> item = sf_parse(line);
    if (style.scale) {
      for (sf_tab_t& t : item->tabs) t.width = sprite->scale(t.width);
    }
    if (item->tabs.empty())
      item->tabs = tabs;
    else
      tabs = item->tabs;
    item->align = align;
    // The wrap loop ends: each remainder is shorter, an uncuttable line
    // returns none, and the line cap stops it in any case.
    if (text_cut_observed()) {
      if (style.use_ellipses) {
        const int natural = sf_get_extent(*item, measure).x;
        if (natural > maxw) report_text_cut({source, "ellipsis", maxw, natural});
      }
      const sf_tab_overrun_t over = sf_tab_overrun(*item, measure);
      if (over.found) report_text_cut({source, "past its tab stop", over.stop, over.needed});
    }
    while (item && int(lines.size()) < max_render_lines) {
      std::unique_ptr<sf_item_t> rest =
          sf_layout(*item, maxw, measure, style.use_ellipses ? sf_cut_ellipsis : sf_wrap_words);
      lines.push_back({std::move(item), wxSize()});
      if (style.use_ellipses) break;
      item = std::move(rest);
    }
  } while (pos < text.length() && int(lines.size()) < max_render_lines);

  // 5. Measuring. A blank line among others is one line of the normal font
  // high, so an empty line between paragraphs keeps its space.
  const int blank_height = measure.text_extent(" ", false).y;
  long long block_w = minw, text_h = 0;
  for (laid_line_t& l : lines) {
    l.size = sf_get_extent(*l.item, measure);
    if (l.size.y == 0 && lines.size() > 1) l.size.y = blank_height;
    block_w = std::max<long long>(block_w, l.size.x);
    text_h += l.size.y + style.line_spacing;
    if (!style.use_ellipses && l.size.x > maxw) report_text_cut({source, "too wide", maxw, l.size.x});
  }
  text_h = std::max<long long>(0, text_h - style.line_spacing);

  // 6. Margins: pixels, or space sizes in the style's normal font.
  int hm = style.hspace, vm = style.vspace;
  if (!style.spacing_in_pixels) {
    const wxSize space = measure.text_extent(" ", false);
    hm *= space.x;
    vm *= space.y;
  }
  const int W = clamp_side(block_w + 2LL * hm);
  const int H = clamp_side(text_h + 2LL * vm);

  // 7. Ground.
  wxRect in(0, 0, 0, 0);
  if (style.only_text) {
    CMyBitmap image, mask;
    image.create(W, H, false, 0);
    image.SolidFill(0, 0, W, H, style.outlined ? style.pen_col : style.col);
    mask.create(W, H, true, 0);
    sprite->set_mybitmaps(image, mask, false, false, false);
  } else {
    in = draw_banner_background(sprite, small, W, H, style.id);
  }

  // 8. The drawable bitmaps.
  wxBitmap image_bmp(sprite->image().image(), 24), mask_bmp(sprite->mask().image(), 24);
  const int start_align = style.only_text ? 0 : 1;

  // 9. Image pass.
  {
    wxMemoryDC dc(image_bmp);
    wx_text_canvas drawn(dc, normal, bold);
    remembering_canvas canvas(measure, &drawn);
    int align = start_align, y = vm + in.y;
    for (laid_line_t& l : lines) {
      if (l.item->align != -1) align = l.item->align;
      const int x = line_x(align, W, l.size.x, in.x, hm);
      if (!style.only_text || style.outlined) {
        sf_draw(*l.item, wxPoint(x, y), canvas, style.col, false, -1);
      } else {
        int offset = 0;
        for (size_t r = 0; r < l.item->subitems.size(); ++r) {
          const wxSize rs = sf_measure(*l.item, r, canvas, offset);
          const sf_style_t& run = l.item->subitems[r];
          if (run.has_color) fill_rect(dc, wxRect(x + offset, y, rs.x, rs.y), run.color);
          offset += rs.x;
        }
      }
      y += l.size.y + style.line_spacing;
    }
    dc.SelectObject(wxNullBitmap);
  }

  // 10. The outline ring reaches one pixel beyond the glyphs.
  if (style.only_text && style.outlined) in = wxRect(-1, -1, 1, 1);

  // 11. Mask pass, with the link regions.
  struct link_t {
    wxString text, target;
    wxRect rect;
  };
  std::vector<link_t> links;
  {
    wxMemoryDC dc(mask_bmp);
    wx_text_canvas drawn(dc, normal, bold);
    remembering_canvas canvas(measure, &drawn);
    const wxColour ink = style.only_text ? *wxWHITE : *wxBLACK;
    int align = start_align, y = vm + in.y;
    for (laid_line_t& l : lines) {
      if (l.item->align != -1) align = l.item->align;
      const int x = line_x(align, W, l.size.x, in.x, hm);
      sf_draw(*l.item, wxPoint(x, y), canvas, ink, true, -1);
      if (style.only_text && style.outlined) {
        static const int ring[8][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}};
        for (const auto& d : ring) sf_draw(*l.item, wxPoint(x + d[0], y + d[1]), canvas, ink, true, -1);
      }
      int offset = 0;
      for (size_t r = 0; r < l.item->subitems.size(); ++r) {
        const wxSize rs = sf_measure(*l.item, r, canvas, offset);
        const sf_style_t& run = l.item->subitems[r];
        if (run.is_link()) links.push_back({run.str, run.target, wxRect(x + offset, y, rs.x, rs.y)});
        offset += rs.x;
      }
      y += l.size.y + style.line_spacing;
    }
    dc.SelectObject(wxNullBitmap);
  }

  // 12. Into the sprite. The mask becomes grey (the blend reads one
  // channel), two-level for unsmoothed text, opaque where the ink is.
  CMyBitmap image(image_bmp), mask(mask_bmp);
  CMyBitmap rgb;
  rgb.copy(image.image());
  if (style.only_text) mask.invert();
  mask_to_grey(mask);
  if (!style.aliased) mask_to_two_levels(mask);
  sprite->set_mybitmaps(rgb, mask, false, false, false);
  for (const link_t& l : links)
    sprite->add_hot_region(l.text, l.rect, l.target, wxCursor(wxCURSOR_HAND), -1, 1000);
  sprite->set_layer(LAYER_TEXT);
}

void render_counting_text(CDigitTextCache& cache, CSceneBitmap* sprite, const wxString& text,
                          const text_style_t& style)
{
  if (!sprite) return;
  // Everything besides the text that decides the picture: the style as the
  // sprite's scene scales it, and the font size it comes to.
  const text_style_t& s = style;
  const CMyScene* scene = sprite->scene();
  const wxString key = wxString::Format(
      "%x|%s|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%x|%d|%d|%d/%d|%d", unsigned(s.col.GetRGB()), s.fface, s.height,
      s.weight, int(s.italic), s.hspace, s.vspace, int(s.spacing_in_pixels), s.line_spacing, int(s.only_text),
      int(s.aliased), int(s.outlined), s.maxw, s.minw, s.id, int(s.use_ellipses), unsigned(s.pen_col.GetRGB()),
      int(s.scale), s.encoding, scene ? scene->scale_numerator() : 1, scene ? scene->scale_denominator() : 1,
      s.scale ? sprite_font_size(s.height, sprite) : s.height);
  const auto draw = [&](const wxString& t, wxImage& image, wxImage& mask) {
    auto* scratch = new CSceneBitmap(sprite->scene());
    text_style_t st = style;
    render_text(scratch, false, t, st);
    const bool plain = !scratch->has_hot_regions();
    image = scratch->image().image();
    mask = scratch->mask().image();
    scratch->release();
    return plain;
  };
  // Whether the style's fonts set digits side by side, found once a key.
  static std::unordered_map<wxString, bool, wxStringHash> apart_by_fonts;
  auto apart = apart_by_fonts.find(key);
  if (apart == apart_by_fonts.end()) {
    const int pixels = s.scale ? sprite_font_size(s.height, sprite) : s.height;
    const wxFontStyle font_style = s.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
    const wxFont normal = get_font(pixels, wxFONTFAMILY_DEFAULT, font_style, wxFontWeight(s.weight), false, s.fface,
                                   s.encoding, s.aliased);
    const wxFont bold =
        get_font(pixels, wxFONTFAMILY_DEFAULT, font_style, wxFONTWEIGHT_BOLD, false, s.fface, s.encoding, s.aliased);
    remembering_canvas measure(normal, bold, nullptr);
    const bool set_apart = digits_set_apart([&](const wxString& t) { return measure.text_extent(t, false).x; }) &&
                           digits_set_apart([&](const wxString& t) { return measure.text_extent(t, true).x; });
    if (apart_by_fonts.size() >= 64) apart_by_fonts.clear();
    apart = apart_by_fonts.emplace(key, set_apart).first;
  }
  wxImage image, mask;
  if (!cache.picture(key, text, draw, image, mask, apart->second)) {
    text_style_t st = style;
    render_text(sprite, false, text, st);
    return;
  }
  sprite->set_images(image, mask, false, false, false);
  sprite->set_layer(LAYER_TEXT);
}

void render_plain_text(CSceneBitmap* sprite, const wxString& text, const wxColour& colour, const wxString& face,
                       int pixels, wxFontWeight weight, bool italic)
{
  text_style_t style("");
  style.col = colour;
  style.fface = face;
  style.height = pixels;
  style.weight = weight;
  style.italic = italic;
  style.hspace = style.vspace = 0;
  style.spacing_in_pixels = true;
  style.only_text = true;
  render_text(sprite, false, text, style);
}

void initialize_text(CSceneBitmap* sprite, const wxString& source, const wxColour& colour, const wxString& face,
                     int pixels, wxFontWeight weight, bool italic, const wxRect* rect)
{
  if (!sprite) return;
  const wxString text = source.length() > max_ellipsis_chars ? source.Left(max_ellipsis_chars) : source;
  const wxFont font = get_font(sprite_font_size(pixels, sprite), wxFONTFAMILY_DEFAULT,
                               italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL, weight, false, face);
  std::unique_ptr<measuring_dc> own;
  wxDC* measuring = nullptr;
  if (wxIsMainThread()) {
    measuring = &gui_measuring_dc();
  } else {
    own = std::make_unique<measuring_dc>();
    measuring = &own->dc;
  }
  measuring->SetFont(font);
  const wxSize extent = text.empty() ? wxSize(0, 0) : measuring->GetTextExtent(text);
  int w, h;
  if (rect) {
    w = sprite->scale_size(rect->width);
    h = sprite->scale_size(rect->height);
  } else {
    w = extent.x + 2;
    h = extent.y;
  }
  w = clamp_side(w);
  h = clamp_side(h);
  CMyBitmap image;
  image.create(w, h, false, 0);
  image.SolidFill(0, 0, w, h, colour);
  wxBitmap mask_bmp(w, h, 24);
  {
    wxMemoryDC dc(mask_bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    draw_text_ellipsis(dc, text, wxRect(0, 0, w, h), rect ? DTE_HCENTRE | DTE_VCENTRE : DTE_VCENTRE);
    dc.SelectObject(wxNullBitmap);
  }
  CMyBitmap mask(mask_bmp), rgb;
  rgb.copy(mask.image());
  mask_to_grey(rgb);
  sprite->set_mybitmaps(image, rgb, false, false, false);
  sprite->set_layer(LAYER_CONTROLS);
}

void draw_text_ellipsis(wxDC& dc, const wxString& source, const wxRect& rect, int flags)
{
  wxString text = source.length() > max_ellipsis_chars ? source.Left(max_ellipsis_chars) : source;
  auto width_of = [&](const wxString& s) { return s.empty() ? 0 : dc.GetTextExtent(s).x; };
  wxSize size = text.empty() ? wxSize(0, 0) : dc.GetTextExtent(text);
  if (size.x > rect.width) {
    if (width_of(ellipsis) >= rect.width) return;
    // The longest prefix that, ended in "...", is narrower than the
    // rectangle: the result of cutting one character at a time, found by
    // halving (widths grow with the prefix).
    size_t lo = 0, hi = text.length() - 1;
    while (lo < hi) {
      const size_t mid = (lo + hi + 1) / 2;
      if (width_of(text.Left(mid) + ellipsis) < rect.width)
        lo = mid;
      else
        hi = mid - 1;
    }
    text = text.Left(lo) + ellipsis;
    size = dc.GetTextExtent(text);
  }
  int y = rect.y, x = rect.x;
  if (flags & DTE_VCENTRE)
    y = rect.y + (rect.height - size.y) / 2;
  else if (flags & DTE_BOTTOM)
    y = rect.y + rect.height - size.y - 2;
  if (flags & DTE_HCENTRE)
    x = rect.x + (rect.width - size.x) / 2;
  else if (flags & DTE_RIGHT)
    x = rect.x + rect.width - size.x - 2;
  if (!text.empty()) dc.DrawText(text, x, y);
}

void draw_outlined_text(wxDC& dc, int x, int y, const wxString& text, const wxColour& colour,
                        const wxColour& outline)
{
  dc.SetTextForeground(outline);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) dc.DrawText(text, x + dx, y + dy);
  dc.SetTextForeground(colour);
  dc.DrawText(text, x, y);
}
