/*
 * Lets the player crop a picture with a movable frame. The full-size image stays in m_source, a
 * copy scaled to the crop area in m_working, and the crop rectangle in m_frame; the result is cut
 * from the full-size image. A new picture rebuilds everything through init_img(), and later
 * changes go through set_frame(), draw_frame() and update_preview(), so frame, preview and result
 * stay in step. The mouse handlers only turn pointer positions into set_frame() requests. Sprites
 * are replaced, not altered, and each old one is released first.
 */
#include "account/dlg_user_pict.h"

#include "account/pict_frame.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "scene/scene_bitmap.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Player picture"),
    wxTRANSLATE("Choose image"),
};

constexpr int ID_CHOOSE = 201;

}  // namespace

wxString choose_picture_file(wxWindow* parent)
{
  return wxFileSelector(_("Choose image"), wxString(), wxString(), wxString(),
                        "Recognized Image Files|*.bmp;*.gif;*.jpg;*.jpeg|BMP Files (*.bmp)|*.bmp|GIF Files "
                        "(*.gif)|*.gif|JPEG Files (*.jpg, *.jpeg)|*.jpg;*.jpeg||",
                        wxFD_OPEN, parent);
}

wxBEGIN_EVENT_TABLE(CDlgUserPict, CDlgBase)
  EVT_BUTTON(ID_CHOOSE, CDlgUserPict::OnChoosePicture)
  EVT_MOUSE_CAPTURE_LOST(CDlgUserPict::OnCaptureLost)
wxEND_EVENT_TABLE()

CDlgUserPict::CDlgUserPict(CMyBase* owner, cause_t cause, CAccountHost& host, picture_chooser_t chooser)
    : CDlgBase(cause), m_host(host), m_chooser(std::move(chooser))
{
  set_layout_section("dlguserpict");
  m_area = skin_rect("choosepict", "rect_pict", wxRect(0, 0, 0, 0));
  m_preview_pos = skin_pos("choosepict", "pos_preview", wxPoint(0, 0));
  m_picture_offset = skin_pos("table", "pos_player_image", wxPoint(0, 0));
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Player picture"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

CDlgUserPict::~CDlgUserPict()
{
  // wxWidgets expects a window to give up the mouse capture before it is destroyed.
  if (HasCapture()) ReleaseMouse();
  for (CSceneBitmap** s : {&m_picture, &m_border, &m_plate, &m_preview_picture, &m_frame_sprite, &m_texts[0],
                           &m_texts[1], &m_texts[2]})
    release(*s);
}

// Takes the pointer by reference so that the member itself becomes null. A second call then does
// nothing, and tests such as the one on m_picture see that the sprite is gone.
void CDlgUserPict::release(CSceneBitmap*& sprite)
{
  if (sprite) sprite->release();
  sprite = nullptr;
}

bool CDlgUserPict::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  return true;
}

void CDlgUserPict::post_initialize()
{
  auto* choose = new CImageButton;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"button_1", ID_CHOOSE, choose},
      {"button_2", wxID_OK, ok},
      {"button_3", wxID_CANCEL, cancel},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  for (wxWindow* w : std::initializer_list<wxWindow*>{choose, ok, cancel})
    if (!w->GetParent()) own_control(w);

  const wxString texts[3] = {
      _("/center/You can now select the portion\nof the image to display at the tables."),
      _("/center/This is the preview of\nwhat appears at the table."),
      _("/center/Images will be reviewed before approval. No offensive/adult content allowed."),
  };
  for (int i = 0; i < 3; ++i) {
    release(m_texts[i]);
    m_texts[i] = new CSceneBitmap(&get_scene());
    text_style_t style("userpict");
    render_text(m_texts[i], false, texts[i], style);
    // The skin keys count from 1: i = 0 reads pos_text1.
    const wxPoint at = skin_pos("choosepict", wxString::Format("pos_text%d", i + 1), wxPoint(0, 0));
    if (i < 2) m_texts[i]->show_centred_at(at.x, at.y);
    else m_texts[i]->show_at(at.x, at.y);
  }
  // Posts the same event a click on the button would send. It is queued, so the file selector does
  // not open in the middle of the initialization.
  wxCommandEvent open(wxEVT_BUTTON, ID_CHOOSE);
  open.SetEventObject(this);
  queue_to_window(open);
}

void CDlgUserPict::OnChoosePicture(wxCommandEvent&)
{
  // Without a chooser this acts like a cancelled selection, and the current picture and frame stay
  // as they are.
  const wxString path = m_chooser ? m_chooser(this) : wxString();
  if (path.empty()) return;
  load_picture(path);
}

// Nothing is stored until both checks have passed, so a refused file leaves the earlier picture,
// frame and result in place.
void CDlgUserPict::load_picture(const wxString& path)
{
  wxImage image;
  {
    wxLogNull quiet;  // the box below says it
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
  }
  if (!image.IsOk()) {
    m_host.message_box(this, wxString::Format(_("Error opening %1$s"), path), _("Error"), kAccountBoxError);
    return;
  }
  if (image.GetWidth() < kMinPictureSide || image.GetHeight() < kMinPictureSide) {
    m_host.message_box(this, _("Image must be at least 30x30!"), _("Error"), kAccountBoxError);
    return;
  }
  // The sprites get their transparency from separate mask images, so the picture's own alpha
  // channel is dropped.
  if (image.HasAlpha()) image.ClearAlpha();
  m_working = image;
  init_img();
}

void CDlgUserPict::init_img()
{
  if (!m_working.IsOk()) {
    debug_print("assert: '%s'\n", "void CDlgUserPict::init_img()");
    return;
  }
  m_result = wxImage();
  release(m_picture);
  release(m_border);
  // Copied before the rescale below, so that the result can be cut from the original pixels and
  // not from the scaled ones.
  m_source = m_working.Copy();
  const wxSize fitted = fit_picture(m_working.GetSize(), m_area.GetSize());
  if (fitted != m_working.GetSize()) m_working.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
  const int w = fitted.x, h = fitted.y;

  m_picture = new CSceneBitmap(&get_scene());
  // The cleared image serves as a mask of zeros, which means opaque everywhere.
  m_picture->set_images(m_working, wxImage(w, h, true), false, false, false);
  m_picture->set_layer(1);
  // Centres the picture in the crop area: a picture 200 wide in an area 260 wide starts 30 pixels
  // in.
  m_picture->show_at(m_area.x + (m_area.width - w) / 2, m_area.y + (m_area.height - h) / 2);

  // Holds a one-pixel grey line around the picture with a black pixel outside it. For w = 100 the
  // image is 104 wide with lines at x = 1 and x = 102; shown 2 pixels up and left of the picture,
  // it leaves columns 2 to 101 for the picture itself.
  wxImage border(w + 4, h + 4, true);
  for (int x = 1; x <= w + 2; ++x) {
    border.SetRGB(x, 1, 200, 200, 200);
    border.SetRGB(x, h + 2, 200, 200, 200);
  }
  for (int y = 1; y <= h + 2; ++y) {
    border.SetRGB(1, y, 200, 200, 200);
    border.SetRGB(w + 2, y, 200, 200, 200);
  }
  m_border = new CSceneBitmap(&get_scene());
  m_border->set_images(border, wxImage(w + 4, h + 4, true), false, false, false);
  // The border image is opaque inside its lines too, so it has to lie below the picture on layer
  // 1.
  m_border->set_layer(0);
  m_border->show_at(m_picture->x() - 2, m_picture->y() - 2);

  init_preview();
  // Has to run before draw_frame(), which draws the new rectangle and then cuts the preview again
  // from it. That last cut is the one that stays.
  init_frame();
  draw_frame();
}

void CDlgUserPict::init_preview()
{
  release(m_plate);
  m_plate = new CSceneBitmap(&get_scene());
  // The plate lies over the preview picture (layer 1 over 0). Where the
  // table shows the picture (the state mask at the picture offset) the
  // plate's own mask is see-through, so the picture shows there and only
  // there, as at the table.
  wxImage mask = skin_get_rectmask(false).Copy();
  const wxImage& window = skin_get_statemask(false);
  if (mask.IsOk() && window.IsOk()) {
    for (int y = 0; y < window.GetHeight(); ++y)
      for (int x = 0; x < window.GetWidth(); ++x) {
        const int mx = m_picture_offset.x + x, my = m_picture_offset.y + y;
        // The state mask may reach past the plate's edge at this offset; pixels outside the
        // plate's mask cannot be read or set.
        if (mx < 0 || my < 0 || mx >= mask.GetWidth() || my >= mask.GetHeight()) continue;
        // Masks: 0 opaque, 255 see-through.
        const unsigned char open = static_cast<unsigned char>(255 - window.GetRed(x, y));
        // The value is the state mask inverted: where that is 0 the picture shows, so 255 is
        // written and the plate becomes see-through; where it is 255 the plate keeps its own
        // value. Writing only larger values never closes a spot that is already open.
        if (open > mask.GetRed(mx, my)) mask.SetRGB(mx, my, open, open, open);
      }
  }
  m_plate->set_images(skin_get_rect(false), mask, true, false, false);
  m_plate->set_layer(1);
  m_plate->show_at(m_preview_pos.x, m_preview_pos.y);
  update_preview();
}

void CDlgUserPict::update_preview()
{
  release(m_preview_picture);
  if (!m_source.IsOk()) return;
  const wxImage& mask = skin_get_statemask(false);
  // The frame is measured in m_working but the pixels come from m_source, so the working size goes
  // along. If the picture was halved to fit, 50 frame pixels stand for 100 source pixels.
  m_result = cut_picture(m_source, m_frame, m_working.GetSize(), mask.GetSize());
  if (!m_result.IsOk()) return;
  m_preview_picture = new CSceneBitmap(&get_scene());
  m_preview_picture->set_images(m_result, mask, false, true, false);
  // Under the plate, which lets it through where the table shows it.
  m_preview_picture->set_layer(0);
  m_preview_picture->show_at(m_preview_pos.x + m_picture_offset.x, m_preview_pos.y + m_picture_offset.y);
}

void CDlgUserPict::init_frame()
{
  const wxSize size = first_frame_size(skin_get_state(false, 1).GetSize(), m_working.GetSize(), m_source.GetSize());
  // Each new picture starts with the frame in its top left corner.
  m_frame = wxRect(wxPoint(0, 0), size);
}

void CDlgUserPict::draw_frame()
{
  release(m_frame_sprite);
  if (!m_picture) return;
  wxImage image, mask;
  draw_frame_images(m_frame.width, m_frame.height, image, mask);
  m_frame_sprite = new CSceneBitmap(&get_scene());
  m_frame_sprite->set_images(image, mask, false, false, false);
  m_frame_sprite->set_layer(2);
  m_frame_sprite->show_at(m_picture->x() + m_frame.x, m_picture->y() + m_frame.y);
  m_frame_sprite->clear_hot_regions();
  // Matched by index with frame_regions(), so the order must be the same there and no more than
  // nine regions may come back.
  static const wxStockCursor cursors[] = {wxCURSOR_SIZENWSE, wxCURSOR_SIZENS,   wxCURSOR_SIZENESW,
                                          wxCURSOR_SIZENESW, wxCURSOR_SIZENS,   wxCURSOR_SIZENWSE,
                                          wxCURSOR_SIZEWE,   wxCURSOR_SIZEWE,   wxCURSOR_HAND};
  const std::vector<frame_region_t> regions = frame_regions(m_frame.width, m_frame.height);
  for (size_t i = 0; i < regions.size(); ++i)
    m_frame_sprite->add_hot_region(wxString(), regions[i].rect, wxString(), wxCursor(cursors[i]), regions[i].id,
                                   1000);
  // Cuts the result anew on each redraw, so result() matches the frame on screen.
  update_preview();
}

bool CDlgUserPict::set_frame(int x, int y, int w, int h)
{
  if (!m_picture || !m_frame_sprite) return false;
  const wxRect picture(m_picture->x(), m_picture->y(), m_picture->width(), m_picture->height());
  const auto next = frame_request(picture, m_frame_sprite->rect(), x, y, w, h);
  if (!next) return false;
  // An unchanged rectangle still counts as accepted, but spares the rebuilding of the sprites.
  if (*next != m_frame) {
    m_frame = *next;
    draw_frame();
  }
  return true;
}

void CDlgUserPict::OnLeftDown(wxMouseEvent& event)
{
  const wxPoint p = event.GetPosition();
  CSceneBitmap* hit = get_scene().hit_test(p);
  CDlgBase::OnLeftDown(event);
  if (!m_picture || !m_frame_sprite || hit != m_frame_sprite) return;
  // The grip point inside the frame. Pressing at (130, 90) on a frame at (100, 80) stores (30,
  // 10); with the pointer at (150, 95) a move then asks for (120, 85).
  m_anchor = wxPoint(p.x - m_frame_sprite->x(), p.y - m_frame_sprite->y());
  const int id = m_frame_sprite->hot_id_at(m_anchor);
  if (id == FRAME_MOVE) {
    m_moving = true;
  } else if (id >= 1 && id <= 15) {
    m_resizing = true;
    m_edges = id;
    // The size at the start of the drag. It stays fixed while m_frame changes with each accepted
    // step, and resize_frame() gets both.
    m_start = m_frame.GetSize();
  } else {
    return;
  }
  // With the capture, moves and the button release still arrive when the pointer is outside the
  // window; otherwise a release out there would leave the drag running.
  if (!HasCapture()) CaptureMouse();
}

void CDlgUserPict::OnMouseMove(wxMouseEvent& event)
{
  const wxPoint p = event.GetPosition();
  const bool locked = !event.ControlDown();
  CDlgBase::OnMouseMove(event);
  if (!m_picture || !m_frame_sprite || !(m_moving || m_resizing)) return;
  if (m_moving) {
    set_frame(p.x - m_anchor.x, p.y - m_anchor.y, -1, -1);
    return;
  }
  const wxRect r = resize_frame(m_frame, m_frame_sprite->rect(), p, m_edges, m_start, locked);
  // The resized rectangle is relative to the picture while set_frame() takes dialog coordinates,
  // so the picture's position is added.
  set_frame(m_picture->x() + r.x, m_picture->y() + r.y, r.width, r.height);
}

void CDlgUserPict::end_drag()
{
  m_moving = false;
  m_resizing = false;
}

void CDlgUserPict::OnLeftUp(wxMouseEvent& event)
{
  // Tests the drag flags, so it has to come before end_drag(). A capture held outside a drag is
  // left alone.
  if ((m_moving || m_resizing) && HasCapture()) ReleaseMouse();
  end_drag();
  CDlgBase::OnLeftUp(event);
}

// The capture is already gone when this event arrives, so only the flags are reset. wxWidgets
// requires a window that captures the mouse to handle it.
void CDlgUserPict::OnCaptureLost(wxMouseCaptureLostEvent&) { end_drag(); }
