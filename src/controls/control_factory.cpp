/*
 * Creates a dialog's controls from the records of a layout section. load_controls walks a table
 * that ends at a null key, finds the record for each entry and passes it to load_control, which
 * checks the bound object against the type named in the key and calls the matching make function.
 * Most controls are created in an object bound by the table; static texts and group frames may be
 * unbound, and are then made here and handed to the dialog. A record that fails is skipped and the
 * rest still load. show_controls works from the same table later.
 */
#include "controls/control_factory.h"

#include "common/debug.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/list_ctrl.h"
#include "controls/spin_ctrl.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "ui/dialog_ini.h"
#include "ui/dlg_base.h"

#include <wx/datectrl.h>
#include <wx/datetime.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

// Inherits the call operator of each lambda, so std::visit chooses among them by overload
// resolution: a lambda for an exact type wins over the generic `auto*` one.
template <class... F>
struct overloaded : F... {
  using F::operator()...;
};
// Lets `overloaded{...}` deduce the lambda types, which cannot be written out.
template <class... F>
overloaded(F...) -> overloaded<F...>;

wxString field(const wxString& record, const char* name, const char* def)
{
  return get_ctrl_field(record, name, def);
}

wxRect field_rect(const wxString& record, const char* def, const wxPoint& offset)
{
  wxRect r = parse_rect(field(record, "rect", def));
  r.Offset(offset);
  return r;
}

// The label of a record, translated and unescaped.
wxString field_label(const wxString& record, const char* def)
{
  return layout_label(field(record, "label", def));
}

void wrong_kind(const ctrl_def_t& entry, const wxString& type)
{
  // The buffer from utf8_str() is a temporary that lives until the end of this statement, long
  // enough for the call.
  debug_print("load_control(): '%s' is a %s record but binds a %s; skipped\n", entry.key,
              static_cast<const char*>(type.utf8_str()), entry.control.kind_name());
}

// A bound object that exists already (created by an earlier record or load).
bool already_created(const ctrl_ref_t& ref)
{
  // A window object that is constructed but not yet created has a null handle. Static texts and
  // group frames are not windows, so having an owner marks them as created. An empty reference
  // falls through to false.
  if (wxWindow* w = ref.window()) return w->GetHandle() != nullptr;
  if (auto* t = ref.get<CMyStaticText>()) return t->get_owner() != nullptr;
  if (auto* g = ref.get<CMyStaticGroup>()) return g->get_owner() != nullptr;
  return false;
}

// Push buttons, check boxes and radio buttons share one class; `kind` is what tells them apart.
bool make_button(CDlgBase& dlg, const ctrl_def_t& e, int kind, const wxString& record, const wxPoint& offset,
                 bool show)
{
  CImageButton* b = e.control.get<CImageButton>();
  if (!b) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  if (!b->Create(&dlg, e.id, r.GetPosition(), r.GetSize(), field_label(record, ""))) return false;
  b->load_skin(field(record, "style", "default"), kind, &dlg.get_scene());
  b->Show(show);
  return true;
}

bool make_edit(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  const bool password = layout_flag_not_zero(field(record, "password", "0"));
  if (CMyTextCtrl* skinned = e.control.get<CMyTextCtrl>()) {
    // Single-line only: `multiline` does not apply.
    if (!skinned->Create(&dlg, e.id, wxString(), r.GetPosition(), r.GetSize(), password ? wxTE_PASSWORD : 0,
                         wxDefaultValidator, "text"))
      return false;
    skinned->Show(show);
    return true;
  }
  wxTextCtrl* t = e.control.get<wxTextCtrl>();
  if (!t) return false;
  long style = wxBORDER_SUNKEN;
  if (password) style |= wxTE_PASSWORD;
  if (layout_flag_not_zero(field(record, "multiline", "0"))) style |= wxTE_MULTILINE;
  if (!t->Create(&dlg, e.id, wxString(), r.GetPosition(), r.GetSize(), style, wxDefaultValidator, "text"))
    return false;
  t->Show(show);
  return true;
}

bool make_static(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  CMyStaticText* t = e.control.get<CMyStaticText>();
  std::shared_ptr<CMyStaticText> made;
  // `made` is set only for an unbound entry and keeps the new object alive until own_object takes
  // it over. An object bound by the table is never handed over, so its ownership stays as it was.
  if (!t) {
    made = std::make_shared<CMyStaticText>();
    t = made.get();
  }
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  t->Create(&dlg, e.id, field_label(record, "Default text"), r.GetPosition(), r.GetSize(),
            static_text_style(record), field(record, "style", "static"));
  t->Show(show);
  if (made) dlg.own_object(std::move(made));
  return true;
}

bool make_group(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  CMyStaticGroup* g = e.control.get<CMyStaticGroup>();
  std::shared_ptr<CMyStaticGroup> made;
  if (!g) {
    made = std::make_shared<CMyStaticGroup>();
    g = made.get();
  }
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  g->set_style(field(record, "style", "grouptext"), layout_flag_exact(field(record, "fill", "1")),
               layout_flag_exact(field(record, "border", "1")));
  g->Create(&dlg, e.id, r.GetPosition(), r.GetSize(), field_label(record, ""), 0, "staticGroup");
  g->Show(show);
  if (made) dlg.own_object(std::move(made));
  return true;
}

bool make_combo(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  CMyComboBox* c = e.control.get<CMyComboBox>();
  if (!c) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  // "0" (the default) makes a choice combo box with a read-only text.
  const bool writable = layout_flag_not_zero(field(record, "writable", "0"));
  // The rectangle covers the drop button too: CMyComboBox::Create takes 18 px off, so a width of
  // 100 leaves 82 for the text. The box starts without items, as the record supplies none.
  if (!c->Create(&dlg, e.id, wxString(), r.GetPosition(), r.GetSize(), 0, nullptr, writable ? 0 : wxCB_READONLY))
    return false;
  c->Show(show);
  return true;
}

bool make_spin(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  CMySpinCtrl* c = e.control.get<CMySpinCtrl>();
  if (!c) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 40", offset);
  // "0" leaves the arrows as the only way to change the value.
  const bool writable = layout_flag_not_zero(field(record, "writable", "1"));
  // A record without `writable` gives a field that can be typed into, the reverse of the combo
  // box's default.
  if (!c->Create(&dlg, e.id, wxString(), r.GetPosition(), r.GetSize(), writable ? 0 : wxTE_READONLY, 0, 100, 0))
    return false;
  c->Show(show);
  return true;
}

bool make_listctrl(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  CMyListCtrl* c = e.control.get<CMyListCtrl>();
  if (!c) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 80", offset);
  if (!c->Create(&dlg, e.id, r.GetPosition(), r.GetSize(), 0)) return false;
  c->Show(show);
  return true;
}

bool make_listbox(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  wxListBox* l = e.control.get<wxListBox>();
  if (!l) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 80", offset);
  // Only the rectangle comes from the record; the list starts empty.
  if (!l->Create(&dlg, e.id, r.GetPosition(), r.GetSize(), 0, nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox"))
    return false;
  l->Show(show);
  return true;
}

bool make_datepicker(CDlgBase& dlg, const ctrl_def_t& e, const wxString& record, const wxPoint& offset, bool show)
{
  wxDatePickerCtrl* d = e.control.get<wxDatePickerCtrl>();
  if (!d) return false;
  const wxRect r = field_rect(record, "0, 0, 100, 20", offset);
  if (!d->Create(&dlg, e.id, wxDateTime::Now(), r.GetPosition(), r.GetSize(), wxDP_DROPDOWN, wxDefaultValidator,
                 "datectrl"))
    return false;
  d->Show(show);
  return true;
}

}  // namespace

int static_text_style(const wxString& record)
{
  const wxString align = field(record, "align", "center");
  // "center" centres both ways, so `vcenter` adds nothing to it and cannot undo it. "left" with
  // `vcenter` on gives ST_VCENTRE alone. Any other value, not only "right", aligns to the right.
  int style = align == "center" ? (ST_ALIGN_CENTRE | ST_VCENTRE) : align == "left" ? 0 : ST_ALIGN_RIGHT;
  if (layout_flag_exact(field(record, "vcenter", "0"))) style |= ST_VCENTRE;
  return style;
}

const void* ctrl_ref_t::address() const
{
  // Null for an empty reference and also for a typed pointer that is null; load_control takes both
  // as unbound.
  return std::visit(overloaded{[](std::monostate) -> const void* { return nullptr; },
                               [](auto* p) -> const void* { return p; }},
                    m_v);
}

const char* ctrl_ref_t::kind_name() const
{
  static const char* const names[] = {"none",        "image button", "static text",  "group frame",
                                      "toolkit text control", "list box", "date picker", "text control",
                                      "combo box",   "spin control", "list control"};
  // This checks the number of names only. They must also stand in the order of the variant's
  // alternatives, because index() picks the name.
  static_assert(std::variant_size_v<decltype(m_v)> == std::size(names));
  return names[m_v.index()];
}

wxWindow* ctrl_ref_t::window() const
{
  // The generic lambda relies on the conversion to wxWindow*, so an alternative that is not a
  // window needs a lambda of its own, as the two static kinds have.
  return std::visit(overloaded{[](std::monostate) -> wxWindow* { return nullptr; },
                               [](CMyStaticText*) -> wxWindow* { return nullptr; },
                               [](CMyStaticGroup*) -> wxWindow* { return nullptr; },
                               [](auto* p) -> wxWindow* { return p; }},
                    m_v);
}

bool load_control(CDlgBase& dlg, const ctrl_def_t& e, const wxString& type, const wxString& record,
                  const wxPoint& offset, bool show)
{
  // The kind each type needs; null binds only where the dialog may leave
  // the object to the factory.
  bool kind_ok = false;
  const ctrl_ref_t& c = e.control;
  // The pointer turns into a bool, so a bound null counts as the wrong kind just like an object of
  // another class: a "spin" record bound to a combo box is logged and skipped.
  if (type == "button" || type == "checkbox" || type == "radio") kind_ok = c.get<CImageButton>();
  else if (type == "edit") kind_ok = c.get<wxTextCtrl>() || c.get<CMyTextCtrl>();
  else if (type == "combo") kind_ok = c.get<CMyComboBox>();
  else if (type == "spin") kind_ok = c.get<CMySpinCtrl>();
  else if (type == "listctrl") kind_ok = c.get<CMyListCtrl>();
  else if (type == "statictext") kind_ok = !c.address() || c.get<CMyStaticText>();
  else if (type == "staticgroup") kind_ok = !c.address() || c.get<CMyStaticGroup>();
  else if (type == "listbox") kind_ok = c.get<wxListBox>();
  else if (type == "datepicker") kind_ok = c.get<wxDatePickerCtrl>();
  else return false;  // a type the factory does not make

  if (!kind_ok) {
    wrong_kind(e, type);
    return false;
  }
  if (already_created(c)) {
    debug_print("load_control(): '%s' binds a %s that exists already; skipped\n", e.key, c.kind_name());
    return false;
  }
  if (type == "button") return make_button(dlg, e, BUTTON_PUSH, record, offset, show);
  if (type == "checkbox") return make_button(dlg, e, BUTTON_CHECK, record, offset, show);
  if (type == "radio") return make_button(dlg, e, BUTTON_RADIO, record, offset, show);
  if (type == "edit") return make_edit(dlg, e, record, offset, show);
  if (type == "statictext") return make_static(dlg, e, record, offset, show);
  if (type == "staticgroup") return make_group(dlg, e, record, offset, show);
  if (type == "combo") return make_combo(dlg, e, record, offset, show);
  if (type == "spin") return make_spin(dlg, e, record, offset, show);
  if (type == "listctrl") return make_listctrl(dlg, e, record, offset, show);
  if (type == "listbox") return make_listbox(dlg, e, record, offset, show);
  // Whatever type is left ends here, which holds only while the checks above and these calls name
  // the same types. A type added to the checks alone would be sent to make_datepicker.
  return make_datepicker(dlg, e, record, offset, show);
}

// Returns how many controls were created. The table, not the section, sets the order of creation,
// and with it the default tab order in wxWidgets. An empty `section` means the dialog's own.
int load_controls(CDlgBase& dlg, const ctrl_def_t* table, const wxPoint& offset, bool show, const wxString& section)
{
  if (!table) return 0;
  const ini_section_t* s =
      find_layout_section(get_dialogs_ini(), section.empty() ? dlg.layout_section() : section);
  if (!s) return 0;
  int created = 0;
  // An object bound a second time exists by then: load_control skips it.
  for (const ctrl_def_t* e = table; e->key; ++e) {
    const wxString key = wxString::FromUTF8(e->key);
    for (auto* p = s->entries.first(); p;) {
      const ini_entry_t& entry = s->entries.next(p);
      // The type is the part before the first underscore: "edit_user_name" gives "edit".
      // BeforeFirst returns the whole string when there is no underscore, so without this test a
      // bare "edit" would pass as a type.
      if (entry.key != key || entry.key.find('_') == wxString::npos) continue;
      if (load_control(dlg, *e, entry.key.BeforeFirst('_'), entry.value, offset, show)) ++created;
      // The first record with the key settles the entry, whether it was created or skipped.
      break;
    }
  }
  return created;
}

void show_controls(const ctrl_def_t* table, bool show)
{
  if (!table) return;
  // A bound window without a handle had no control created for it and is passed over. Objects made
  // for unbound entries are not reached, since the table holds no pointer to them.
  for (const ctrl_def_t* e = table; e->key; ++e) {
    if (wxWindow* w = e->control.window()) {
      if (w->GetHandle()) w->Show(show);
    } else if (auto* t = e->control.get<CMyStaticText>()) {
      t->Show(show);
    } else if (auto* g = e->control.get<CMyStaticGroup>()) {
      g->Show(show);
    }
  }
}
