// The control factory: a dialog's table binds the control records of its
// section of the layout file ("dialogs.ini", ui/dialog_layout.h) to window
// ids and typed control objects, and load_controls creates every control of
// the table from its record, moved by an offset and shown or hidden.
//
// Each entry names the kind of object it binds, so a record can only create
// the control it was written for: a record whose type asks for another kind
// (a "button" record bound to a combo box, an "edit" record bound to a combo
// box), or an object bound twice, is skipped with a debug line instead of
// being created as the wrong class. An "edit" record makes the skinned text
// control when it binds one, else a plain toolkit text control.
// GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <variant>

class CDlgBase;
class CImageButton;
class CMyComboBox;
class CMyListCtrl;
class CMySpinCtrl;
class CMyStaticGroup;
class CMyStaticText;
class CMyTextCtrl;
class wxDatePickerCtrl;
class wxListBox;
class wxTextCtrl;
class wxWindow;

// The control object of one table entry: a typed pointer (not owned), or
// none. With none, "statictext" and "staticgroup" records create a control
// the dialog owns; the other types need an object.
class ctrl_ref_t {
public:
  ctrl_ref_t() = default;
  ctrl_ref_t(std::nullptr_t) {}
  ctrl_ref_t(CImageButton* c) : m_v(c) {}
  ctrl_ref_t(CMyStaticText* c) : m_v(c) {}
  ctrl_ref_t(CMyStaticGroup* c) : m_v(c) {}
  ctrl_ref_t(CMyTextCtrl* c) : m_v(c) {}
  ctrl_ref_t(CMyComboBox* c) : m_v(c) {}
  ctrl_ref_t(CMySpinCtrl* c) : m_v(c) {}
  ctrl_ref_t(CMyListCtrl* c) : m_v(c) {}
  ctrl_ref_t(wxTextCtrl* c) : m_v(c) {}
  ctrl_ref_t(wxListBox* c) : m_v(c) {}
  ctrl_ref_t(wxDatePickerCtrl* c) : m_v(c) {}

  // The object when it is of exactly that kind, else null.
  template <class T>
  T* get() const
  {
    const auto* p = std::get_if<T*>(&m_v);
    return p ? *p : nullptr;
  }
  // The bound object's address (null for none): tells two entries apart.
  const void* address() const;
  // The kind's name for debug lines ("none" for none).
  const char* kind_name() const;
  // The object as a window, for the window kinds; null for the labels and
  // group frames (they are sprites, not windows) and for none.
  wxWindow* window() const;

private:
  std::variant<std::monostate, CImageButton*, CMyStaticText*, CMyStaticGroup*, wxTextCtrl*, wxListBox*,
               wxDatePickerCtrl*, CMyTextCtrl*, CMyComboBox*, CMySpinCtrl*, CMyListCtrl*>
      m_v;
};

// One entry of a dialog's control table; a null key ends the table.
struct ctrl_def_t {
  const char* key;     // record key, e.g. "edit_1"
  int id;              // window id; -1 lets the toolkit choose
  ctrl_ref_t control;  // the object the record creates
};

// Creates the controls of `table` from the section `section` of the layout
// file the dialogs read (an empty name: the dialog's own layout section).
// For each entry, the first key of the section equal to the entry's key
// that contains "_" gives the type (the text before the first "_") and the
// record. No section, or a key missing from it, creates nothing. Returns
// the number of controls created.
int load_controls(CDlgBase& dialog, const ctrl_def_t* table, const wxPoint& offset = wxPoint(0, 0),
                  bool show = true, const wxString& section = wxString());

// The factory for one record: reads its fields, moves its rectangle by the
// offset, creates the control of `type` on the dialog, then shows or hides
// it. False when nothing was created: an unknown type, an object of the
// wrong kind, or one that exists already.
bool load_control(CDlgBase& dialog, const ctrl_def_t& entry, const wxString& type, const wxString& record,
                  const wxPoint& offset, bool show);

// The alignment style of a "statictext" record (static_text.h): `align`
// "center" (the default) centres both ways, "left" is left, any other value
// right; an exact "1" for `vcenter` adds vertical centring.
int static_text_style(const wxString& record);

// Shows or hides every bound control of the table.
void show_controls(const ctrl_def_t* table, bool show);
