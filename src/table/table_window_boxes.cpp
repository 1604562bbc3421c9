// The table window's check boxes (pre-selections 300..304, table options
// 305..307, chat filters 308 and 309) and the raise edit. The model keeps
// the boxes' state; the window shows it and reports the player's clicks.
#include "table/table_window.h"

#include <wx/intl.h>

#include "common/debug.h"
#include "controls/image_button.h"
#include "controls/scroll_bar.h"
#include "controls/text_ctrl.h"
#include "table/table_state.h"

void CDlgTabl::create_boxes()
{
  m_raise_edit = new CMyTextCtrl;
  m_raise_edit->Create(this, ID_TBL_RAISE_EDIT, wxString(), wxPoint(0, 0), wxSize(100, 22));
  m_raise_edit->Hide();
  // Bound on the edit itself, so Enter is seen before the edit's own keys.
  m_raise_edit->Bind(wxEVT_CHAR, &CDlgTabl::OnRaiseKey, this);
  Bind(wxEVT_TEXT, &CDlgTabl::OnRaiseText, this, ID_TBL_RAISE_EDIT);
  // Players' chat shows, observers' chat does not, until the player says so
  // (the boxes show it once the skin has made them check boxes, in
  // layout_boxes: a button refuses a tick before).
  m_chat_filter.observers = false;
}

void CDlgTabl::layout_boxes()
{
  if (CImageButton* b = button(ID_TBL_FOLD_ANY)) b->SetLabel(_("Fold to any bet"));
  if (CImageButton* b = button(ID_TBL_SITOUT_NEXT)) b->SetLabel(_("Sit out next hand"));
  if (CImageButton* b = button(ID_TBL_AUTOPOST))
    b->SetLabel(is_stud_game(m_model.table().game) ? _("Auto-post Antes") : _("Auto-post Blinds"));
  // The chat boxes show the filter the window applies.
  if (CImageButton* b = button(ID_TBL_CHK_CHAT); b && b->is_checked() != m_chat_filter.players)
    b->set_checked(m_chat_filter.players, false);
  if (CImageButton* b = button(ID_TBL_CHK_OBSCHAT); b && b->is_checked() != m_chat_filter.observers)
    b->set_checked(m_chat_filter.observers, false);
  if (CImageButton* b = button(ID_TBL_CHK_CHAT)) {
    b->SetLabel(_("Players"));
    b->set_tooltip(b->is_checked() ? _("Disable player chat") : _("Enable player chat"));
  }
  if (CImageButton* b = button(ID_TBL_CHK_OBSCHAT)) {
    b->SetLabel(_("Observers"));
    b->set_tooltip(b->is_checked() ? _("Disable observer chat") : _("Enable observer chat"));
  }
  if (m_raise_edit) {
    wxRect r = skin_rect("table", "rect_slider_edit", wxRect(692, 398, 100, 22));
    get_scene().scale_rect(r);
    m_raise_edit->set_font_size(std::max(8, r.height * 12 / 22));
    m_raise_edit->set_rect(r);
    m_raise_edit->init_back();
  }
}

void CDlgTabl::show_boxes()
{
  const preaction_boxes_t& pre = m_model.preactions();
  for (int i = 0; i < int(pre.size()); ++i) {
    CImageButton* b = button(ID_TBL_PRE_CHECKCALL_ANY + i);
    if (!b) continue;
    const preaction_box_t& box = pre[size_t(i)];
    if (box.visible) b->SetLabel(m_model.preaction_text(i));
    if (b->is_checked() != box.ticked) b->set_checked(box.ticked, false);
    b->Show(box.visible);
  }
  const option_boxes_t& shown = m_model.option_boxes();
  const option_ticks_t& ticks = m_model.option_ticks();
  const struct {
    int id;
    bool shown, ticked;
  } options[] = {
      {ID_TBL_SITOUT_NEXT, shown.sit_out_next, ticks.sit_out_next},
      {ID_TBL_AUTOPOST, shown.auto_post, ticks.auto_post},
      {ID_TBL_FOLD_ANY, shown.fold_any, ticks.fold_any},
  };
  for (const auto& o : options) {
    CImageButton* b = button(o.id);
    if (!b) continue;
    if (b->is_checked() != o.ticked) b->set_checked(o.ticked, false);
    b->Show(o.shown);
  }
}

void CDlgTabl::toggle(int id)
{
  CImageButton* b = button(id);
  if (!b || id < ID_TBL_PRE_CHECKCALL_ANY || id > ID_TBL_CHK_OBSCHAT) return;
  b->set_checked(!b->is_checked(), false);
  box_clicked(id);
}

void CDlgTabl::box_clicked(int id)
{
  CImageButton* b = button(id);
  if (!b) return;
  const bool ticked = b->is_checked();
  if (id == ID_TBL_CHK_CHAT || id == ID_TBL_CHK_OBSCHAT) {
    chat_box_clicked(id);
    return;
  }
  if (id <= ID_TBL_PRE_CHECKFOLD)
    apply(m_model.tick_preaction(id, ticked));
  else if (b->IsEnabled())
    apply(m_model.tick_option(id, ticked));
  show_boxes();  // a refused tick goes back
}

void CDlgTabl::chat_box_clicked(int id)
{
  CImageButton* b = button(id);
  const bool ticked = b->is_checked();
  chat_filter_t f = m_chat_filter;
  if (id == ID_TBL_CHK_CHAT) {
    f.players = ticked;
    b->set_tooltip(ticked ? _("Disable player chat") : _("Enable player chat"));
  } else {
    f.observers = ticked;
    b->set_tooltip(ticked ? _("Disable observer chat") : _("Enable observer chat"));
  }
  set_chat_filter(f);
  if (m_chat_edit) m_chat_edit->SetFocus();
}

// --- the raise edit ---------------------------------------------------------------

void CDlgTabl::show_raise_text()
{
  if (!m_raise_edit || !m_model.buttons().raise_controls) return;
  const wxString text = m_model.raise_total_text();
  m_raise_edit->set_value(text);
  debug_print("table: raise amount %s\n", static_cast<const char*>(text.utf8_str()));
}

void CDlgTabl::OnRaiseText(wxCommandEvent&)
{
  if (!m_raise_edit || !m_model.buttons().raise_controls) return;
  table_effects_t fx;
  // A refused text leaves the slider where it is; button 207 shows no amount.
  const std::optional<int> position = m_model.type_raise(m_raise_edit->get_value(), fx);
  if (position && m_slider) m_slider->set_position(*position, true, false);
  apply(fx);
}

void CDlgTabl::OnRaiseKey(wxKeyEvent& event)
{
  const int code = event.GetKeyCode();
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
    if (m_raise_edit) apply(m_model.enter_raise(m_raise_edit->get_value()));
    return;
  }
  event.Skip();
}
