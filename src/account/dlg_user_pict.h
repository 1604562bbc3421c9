// The player picture dialog: the player picks a picture file, the dialog
// fits it into the crop area, and a dashed frame over it marks the portion
// the other players see at the tables. The frame moves and resizes with the
// mouse (corners and the top and bottom edges keep the frame's proportions
// unless Ctrl is held); a seat plate beside it previews the portion as the
// table shows it. After OK the caller takes result(): the framed portion at
// the size of a table picture, or an empty image when no picture was
// chosen. The dialog sends nothing. Layout: section [dlguserpict] of
// dialogs.ini; skin values [choosepict] rect_pict, pos_preview, pos_text1-3
// and [table] pos_player_image. GUI thread only.
#pragma once

#include "account/account_host.h"
#include "ui/dlg_base.h"

#include <wx/image.h>

#include <functional>

class CSceneBitmap;
class wxMouseCaptureLostEvent;

// Asks the player for a picture file over `parent`; empty when cancelled.
using picture_chooser_t = std::function<wxString(wxWindow* parent)>;
// The toolkit's file selector with the picture filters.
wxString choose_picture_file(wxWindow* parent);

class CDlgUserPict : public CDlgBase {
public:
  // The file selector opens as soon as the dialog runs.
  CDlgUserPict(CMyBase* owner, cause_t cause, CAccountHost& host, picture_chooser_t chooser = choose_picture_file);
  ~CDlgUserPict() override;

  bool init_background() override;
  void post_initialize() override;
  void OnMouseMove(wxMouseEvent& event) override;
  void OnLeftUp(wxMouseEvent& event) override;
  void OnLeftDown(wxMouseEvent& event) override;

  // The framed portion, valid once a picture was chosen.
  const wxImage& result() const { return m_result; }
  // Takes a picture file as the file selector's answer would.
  void load_picture(const wxString& path);
  // A frame change in dialog coordinates (negative: keep that value); false
  // when refused (smaller than 15 x 15, outside the picture, or a jump
  // longer than the frame's own size).
  bool set_frame(int x, int y, int w, int h);

  // For tests.
  CSceneBitmap* picture_sprite() const { return m_picture; }
  CSceneBitmap* frame_sprite() const { return m_frame_sprite; }
  CSceneBitmap* preview_sprite() const { return m_preview_picture; }
  CSceneBitmap* plate_sprite() const { return m_plate; }
  // The help texts: 0 above the crop area, 1 above the preview, 2 the note
  // under the crop area.
  CSceneBitmap* text_sprite(int i) const { return i >= 0 && i < 3 ? m_texts[i] : nullptr; }
  const wxRect& frame() const { return m_frame; }
  const wxRect& crop_area() const { return m_area; }
  bool dragging() const { return m_moving || m_resizing; }

private:
  void OnChoosePicture(wxCommandEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void init_img();
  void init_preview();
  void update_preview();
  void init_frame();
  void draw_frame();
  void end_drag();
  static void release(CSceneBitmap*& sprite);

  CAccountHost& m_host;
  picture_chooser_t m_chooser;
  wxImage m_working;  // the picture as fitted into the crop area
  wxImage m_source;   // the picture as loaded
  wxImage m_result;
  wxRect m_area;
  wxPoint m_preview_pos;
  wxPoint m_picture_offset;
  bool m_moving = false;
  bool m_resizing = false;
  wxPoint m_anchor;
  int m_edges = 0;
  wxSize m_start;
  wxRect m_frame;  // relative to the picture, in working-picture pixels
  CSceneBitmap* m_picture = nullptr;
  CSceneBitmap* m_border = nullptr;
  CSceneBitmap* m_plate = nullptr;
  CSceneBitmap* m_preview_picture = nullptr;
  CSceneBitmap* m_frame_sprite = nullptr;
  CSceneBitmap* m_texts[3] = {};

  wxDECLARE_EVENT_TABLE();
};
