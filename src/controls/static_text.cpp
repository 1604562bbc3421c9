/*
 * Renders labels and group frames into sprites and places them in a scene. A label or caption
 * change builds new sprites and releases the old ones, so a sprite pointer obtained earlier must
 * not be kept across it. Both classes hold positions in unscaled units and leave scaling to the
 * sprite when it is shown. A group combines a frame picture, drawn pixel by pixel from skin
 * colours, with an optional caption on a higher layer. Both need a scene, from the constructor or
 * from the owner given to Create, before they render.
 */
#include "controls/static_text.h"

#include "common/ini_cache.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/my_base.h"
#include "ui/render_text.h"
#include "ui/text_fit.h"

#include <algorithm>

wxString static_align_prefix(int style)
{
  if (style & ST_ALIGN_CENTRE) return "/center/";
  if (style & ST_ALIGN_RIGHT) return "/right/";
  return "/left/";
}

CMyStaticText::~CMyStaticText()
{
  if (m_sprite) m_sprite->release();
}

bool CMyStaticText::Create(CMyBase* owner, int, const wxString& label, const wxPoint& pos, const wxSize& size,
                           int style, const wxString& text_style)
{
  m_owner = owner;
  // A scene passed to the constructor wins over the owner's.
  if (!m_scene && owner) m_scene = &owner->get_scene();
  m_pos = pos;
  m_size = size;
  m_style = style;
  m_text_style = text_style;
  SetLabel(label);
  return true;
}

void CMyStaticText::SetLabel(const wxString& label)
{
  text_style_t st(m_text_style);
  // Equal minimum and maximum widths fix the text block at the label's width, so the alignment
  // prefix has the whole box to work in. A width of 0 or less leaves the style's own limits.
  if (m_size.x > 0) st.maxw = st.minw = m_size.x;
  // Read before the release, because the new sprite knows nothing of the old one's visibility.
  const bool visible = m_sprite && m_sprite->is_visible();
  if (m_sprite) m_sprite->release();
  m_sprite = new CSceneBitmap(m_scene);
  // Text is Unicode inside: the euro sign needs no per-language byte here.
  m_label = label;
  render_text(m_sprite, false, static_align_prefix(m_style) + m_label, st);
  // More lines than the box is high: the label runs out of it.
  if (m_size.y > 0 && !m_label.empty() && m_sprite->height() > m_sprite->scale_size(m_size.y))
    report_text_cut({m_label, "wrapped out of its box", m_sprite->scale_size(m_size.y), m_sprite->height()});
  m_sprite->set_layer(LAYER_PANELS);
  if (visible) m_sprite->show_at(m_pos.x, m_pos.y);
}

bool CMyStaticText::Show(bool show)
{
  if (!m_sprite) return false;
  m_sprite->hide();
  if (show) m_sprite->show_at(m_pos.x, m_pos.y);
  return true;
}

void CMyStaticText::move(int x, int y)
{
  m_pos = wxPoint(x, y);
  if (!m_sprite) return;
  if (m_sprite->is_visible()) {
    m_sprite->hide();
    m_sprite->show_at(x, y);
  } else {
    // A hidden sprite only gets its scaled coordinates; show_at would make it visible.
    m_sprite->x() = m_sprite->scale(x);
    m_sprite->y() = m_sprite->scale(y);
  }
}

// --- group frame -----------------------------------------------------------------

group_colours_t load_group_colours(const wxString& s)
{
  group_colours_t c;
  auto colour = [&](const char* suffix, const wxColour& def) {
    const wxString v = ini_get_string("banners", s + suffix, "skin.ini", wxString());
    // A missing or empty key keeps the default already held in the structure.
    if (v.empty()) return def;
    int n[3];
    ini_parse_numbers(v, n, 3);
    // Clamped before the cast, since a plain cast to a byte would turn 300 into 44 instead of 255.
    return wxColour((unsigned char)std::clamp(n[0], 0, 255), (unsigned char)std::clamp(n[1], 0, 255),
                    (unsigned char)std::clamp(n[2], 0, 255));
  };
  c.border = colour("_border", c.border);
  c.fill = colour("_fill", c.fill);
  c.border_m = colour("_border_m", c.border_m);
  c.fill_m = colour("_fill_m", c.fill_m);
  c.radius = std::clamp(ini_get_int("banners", s + "_radius", "skin.ini", 7), 0, 1000);
  return c;
}

namespace {
// Tells whether a pixel belongs to a w by h rectangle with corners of radius r. The radius is cut
// to half the shorter side, so opposite corners never overlap.
bool inside_round_rect(int x, int y, int w, int h, int r)
{
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  r = std::min({r, w / 2, h / 2});
  if (r <= 0) return true;
  // Centre of the corner circle nearest to the pixel; -1 means the pixel lies on a straight
  // stretch along that axis, where the bounds test was enough.
  const int cx = x < r ? r : x >= w - r ? w - r : -1;
  const int cy = y < r ? r : y >= h - r ? h - r : -1;
  if (cx < 0 || cy < 0) return true;
  // pixel centre against the corner circle, in doubled coordinates
  const long long dx = 2LL * x + 1 - 2LL * cx, dy = 2LL * y + 1 - 2LL * cy;
  // With r = 7, pixel (0, 0) has dx = dy = -13 and 338 > 196, so it is outside; pixel (2, 2) has
  // -9 and 162, so it is inside.
  return dx * dx + dy * dy <= 4LL * r * r;
}
}  // namespace

void draw_group_frame(int w, int h, const group_colours_t& c, bool fill, bool border, wxImage& picture,
                      wxImage& mask)
{
  w = std::clamp(w, 1, 16384);
  h = std::clamp(h, 1, 16384);
  picture = wxImage(w, h, false);
  mask = wxImage(w, h, false);
  picture.SetRGB(wxRect(0, 0, w, h), c.fill.Red(), c.fill.Green(), c.fill.Blue());
  mask.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
  if (!fill && !border) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!inside_round_rect(x, y, w, h, c.radius)) continue;
      // An edge pixel is an inside pixel with at least one of its four direct neighbours outside,
      // which gives a line one pixel thick that follows the corners.
      const bool edge = !inside_round_rect(x - 1, y, w, h, c.radius) || !inside_round_rect(x + 1, y, w, h, c.radius) ||
                        !inside_round_rect(x, y - 1, w, h, c.radius) || !inside_round_rect(x, y + 1, w, h, c.radius);
      if (edge && border) {
        picture.SetRGB(x, y, c.border.Red(), c.border.Green(), c.border.Blue());
        mask.SetRGB(x, y, c.border_m.Red(), c.border_m.Red(), c.border_m.Red());
      } else if (fill) {
        mask.SetRGB(x, y, c.fill_m.Red(), c.fill_m.Red(), c.fill_m.Red());
      }
    }
}

CMyStaticGroup::~CMyStaticGroup()
{
  if (m_frame) m_frame->release();
  if (m_caption_sprite) m_caption_sprite->release();
}

void CMyStaticGroup::set_style(const wxString& text_style, bool fill, bool border)
{
  // Only stored: the style shows at the next render, so it is set before Create or followed by
  // set_caption.
  m_text_style = text_style;
  m_fill = fill;
  m_border = border;
}

bool CMyStaticGroup::Create(CMyBase* owner, int, const wxPoint& pos, const wxSize& size, const wxString& caption,
                            long, const wxString&)
{
  m_owner = owner;
  if (!m_scene && owner) m_scene = &owner->get_scene();
  m_pos = pos;
  m_size = size;
  m_caption = caption;
  render();
  return true;
}

void CMyStaticGroup::render()
{
  if (m_frame) m_frame->release();
  if (m_caption_sprite) m_caption_sprite->release();
  // Cleared at once, because an empty caption creates no new sprite and the old pointer would
  // otherwise be released again later.
  m_frame = m_caption_sprite = nullptr;
  if (!m_caption.empty()) {
    m_caption_sprite = new CSceneBitmap(m_scene);
    text_style_t st(m_text_style);
    render_text(m_caption_sprite, false, m_caption, st);
    m_caption_sprite->set_layer(LAYER_CONTROLS);
  }
  const group_colours_t c = load_group_colours(m_text_style);
  wxImage pic, mask;
  draw_group_frame(m_size.x, m_size.y, c, m_fill, m_border, pic, mask);
  m_frame = new CSceneBitmap(m_scene);
  m_frame->set_images(pic, mask, false, false, true);
  m_frame->set_layer(LAYER_BACKGROUND);
}

void CMyStaticGroup::set_caption(const wxString& caption)
{
  m_caption = caption;
  // Saved first, because Show(false) clears m_shown. The sprites from render have not been shown
  // yet, so a visible group has to be shown again.
  const bool shown = m_shown;
  if (shown) Show(false);
  render();
  if (shown) Show(true);
}

bool CMyStaticGroup::Show(bool show)
{
  m_shown = show;
  if (m_frame) m_frame->hide();
  if (m_caption_sprite) m_caption_sprite->hide();
  if (!show) return true;
  if (m_frame) m_frame->show_at(m_pos.x, m_pos.y);
  if (m_caption_sprite) {
    // The sprite's height is in scaled pixels while show_at is given unscaled positions, so it is
    // converted first. A caption 20 units high starts 9 above the frame's top, which puts it
    // across the top line.
    const int h = m_scene ? m_scene->unscale(m_caption_sprite->height()) : m_caption_sprite->height();
    m_caption_sprite->show_at(m_pos.x + 10, m_pos.y - h / 2 + 1);
  }
  return true;
}
