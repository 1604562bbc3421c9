/*
 * Draws a table's counters as a text sprite over the backdrop and offers to reset or close. The
 * counters stay in the table's model; update_text reads them afresh and replaces the sprite each
 * time. Both ways of closing meet in close(), which informs the table before the window goes.
 */
#include "table/dlg_stats.h"

#include <wx/intl.h>

#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "table/table_window.h"
#include "ui/render_text.h"

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Hand statistics"),
    wxTRANSLATE("Reset"),
    wxTRANSLATE("Close"),
};

}  // namespace

// wxID_ANY routes every button here, so OnButton has to tell them apart by id.
wxBEGIN_EVENT_TABLE(CDlgStats, CDlgBase)
  EVT_BUTTON(wxID_ANY, CDlgStats::OnButton)
  EVT_CLOSE(CDlgStats::OnClose)
wxEND_EVENT_TABLE()

CDlgStats::CDlgStats(CDlgTabl* table, cause_t cause) : CDlgBase(cause), m_table(table)
{
  set_layout_section("dlgstats");
  Create(table, wxID_ANY, _("Hand statistics"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN, "frame");
  update_text();
}

CDlgStats::~CDlgStats()
{
  // Hidden and released here, while the scene it was created on still exists.
  if (m_text) {
    m_text->hide(false);
    m_text->release();
    m_text = nullptr;
  }
}

bool CDlgStats::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgStats::post_initialize()
{
  m_reset = new CImageButton;
  m_close = new CImageButton;
  const ctrl_def_t table[] = {
      {"button_1", ID_STATS_RESET, m_reset},
      {"button_2", ID_STATS_CLOSE, m_close},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_reset, m_close})
    if (!w->GetParent()) own_control(w);
}

void CDlgStats::update_text()
{
  if (m_text) {
    m_text->hide(false);
    m_text->release();
    m_text = nullptr;
  }
  // By now the old sprite is gone, so without a backdrop m_text stays null and nothing is shown
  // until a later call.
  if (!backdrop_ready()) return;
  text_style_t style("stats");
  m_text = new CSceneBitmap(&get_scene());
  render_text(m_text, false, stats_text(m_table->model().stats().counters()), style);
  m_text->show_at(0, 0, true);
}

void CDlgStats::OnButton(wxCommandEvent& event)
{
  if (event.GetId() == ID_STATS_RESET) {
    m_table->reset_stats();
    update_text();
    return;
  }
  close();
}

void CDlgStats::OnClose(wxCloseEvent&) { close(); }

void CDlgStats::close()
{
  // Lets the closing steps run once, even if close() is entered again before the window is
  // destroyed.
  if (m_closing) return;
  m_closing = true;
  // Comes before Destroy() so that the table window drops its pointer while this object is still
  // valid.
  m_table->stats_closed(this);
  Destroy();
}
