// Labels and group frames of skinned dialogs. Neither is a native window:
// both draw as sprites into the owner's scene and are plain objects that
// the dialog keeps and deletes, so no toolkit call can reach a window that
// was never created. GUI thread only.
#pragma once

#include "scene/my_bitmap.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class CMyBase;
class CMyScene;
class CSceneBitmap;

// Alignment styles of a static text.
enum {
  ST_ALIGN_RIGHT = 0x200,
  ST_ALIGN_CENTRE = 0x100,  // 0x900 from the layout file has it
  ST_VCENTRE = 0x800,
};
// The mark-up prefix that aligns every line of a label: the centre bit
// wins, then the right bit (so right-aligned with vertical centring, 0xA00,
// stays right-aligned), else left.
wxString static_align_prefix(int style);

class CMyStaticText {
public:
  explicit CMyStaticText(CMyScene* scene = nullptr) : m_scene(scene) {}
  ~CMyStaticText();
  CMyStaticText(const CMyStaticText&) = delete;
  CMyStaticText& operator=(const CMyStaticText&) = delete;

  bool Create(CMyBase* owner, int id, const wxString& label, const wxPoint& pos, const wxSize& size, int style,
              const wxString& text_style = "static");
  // Renders the label; a visible text stays visible.
  void SetLabel(const wxString& label);
  const wxString& GetLabel() const { return m_label; }
  // False before the first label; else hides and, when showing, shows the
  // sprite at the position.
  bool Show(bool show = true);
  void move(int x, int y);
  CSceneBitmap* sprite() const { return m_sprite; }
  // Null until Create.
  CMyBase* get_owner() const { return m_owner; }
  wxPoint position() const { return m_pos; }
  wxSize size() const { return m_size; }

private:
  CMyBase* m_owner = nullptr;
  CMyScene* m_scene;
  CSceneBitmap* m_sprite = nullptr;
  wxString m_text_style = "static";
  wxString m_label;
  wxPoint m_pos;
  wxSize m_size;
  int m_style = 0;
};

// The colours of a group frame (skin keys "<style>_border", "_fill",
// "_border_m", "_fill_m", "_radius" in section "banners").
struct group_colours_t {
  wxColour border = wxColour(255, 255, 255);
  wxColour fill = wxColour(0, 0, 0);
  wxColour border_m = wxColour(220, 220, 220);
  wxColour fill_m = wxColour(200, 200, 200);
  int radius = 7;
};
group_colours_t load_group_colours(const wxString& text_style);

// The frame's picture and mask, drawn pixel-exactly (no anti-aliasing, so
// picture and mask agree at every edge): a rounded rectangle of the whole
// size, its one-pixel line in the border colour when `border`, its inside
// in the fill colour when `fill`. The mask is white outside the frame and
// wherever nothing was drawn; the picture starts in the fill colour.
void draw_group_frame(int w, int h, const group_colours_t& c, bool fill, bool border, wxImage& picture,
                      wxImage& mask);

class CMyStaticGroup {
public:
  explicit CMyStaticGroup(CMyScene* scene = nullptr) : m_scene(scene) {}
  ~CMyStaticGroup();
  CMyStaticGroup(const CMyStaticGroup&) = delete;
  CMyStaticGroup& operator=(const CMyStaticGroup&) = delete;

  void set_style(const wxString& text_style, bool fill, bool border);
  bool Create(CMyBase* owner, int id, const wxPoint& pos, const wxSize& size, const wxString& caption,
              long style = 0, const wxString& name = "staticGroup");
  void set_caption(const wxString& caption);
  bool Show(bool show = true);
  CSceneBitmap* frame_sprite() const { return m_frame; }
  CSceneBitmap* caption_sprite() const { return m_caption_sprite; }
  bool is_shown() const { return m_shown; }
  // Null until Create.
  CMyBase* get_owner() const { return m_owner; }

private:
  void render();

  CMyBase* m_owner = nullptr;
  CMyScene* m_scene;
  CSceneBitmap* m_frame = nullptr;
  CSceneBitmap* m_caption_sprite = nullptr;
  wxSize m_size;
  wxPoint m_pos;
  wxString m_caption;
  wxString m_text_style = "grouptext";
  bool m_fill = true;
  bool m_border = true;
  bool m_shown = false;
};
