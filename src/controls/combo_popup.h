// The combo box's pop-up: a borderless top-level dialog just below the
// control holding a virtual list box drawn in the skin's combo colours
// (skin.ini [combo]: col_text, col_back, col_sel).
//
// The pop-up reaches its combo box only through CComboPopupHost, and only
// while it is attached: closing detaches it before the host hears of it,
// and a combo box that goes away first detaches it, so neither side ever
// calls the other after it is gone. GUI thread only.
#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/font.h>
#include <wx/vlbox.h>

#include <memory>
#include <vector>

class CMyBase;
class CMyComboBoxPopup;

// What the pop-up asks of its combo box.
class CComboPopupHost {
public:
  virtual ~CComboPopupHost() = default;
  // The pop-up closed with this result: the picked row, or the selection
  // the combo box had when it opened (-1 none). Called once at most.
  virtual void on_popup_closed(int index) = 0;
  // A character typed into the list, handed on as if typed into the combo
  // box (type-ahead, Enter).
  virtual void forward_key(wxKeyEvent& event) = 0;
  // The pop-up is being deleted while still attached (its parent window
  // went first): forget it, call nothing on it.
  virtual void popup_gone(CMyComboBoxPopup* popup) = 0;
};

// Skin colours of the list.
struct combo_colours_t {
  wxColour text = wxColour(0, 0, 0);
  wxColour back = wxColour(255, 255, 255);
  wxColour sel = wxColour(0, 0, 200);
};
combo_colours_t load_combo_colours();

class CMyVListBox : public wxVListBox {
public:
  CMyVListBox();
  bool Create(CMyComboBoxPopup* popup, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
  // Highlights `selection`, or the first row when it is -1; from here on a
  // focus loss closes the pop-up.
  void init(int selection);
  void append(const wxString& text);
  // Stops closing the pop-up on focus loss.
  void disarm() { m_armed = false; }
  bool armed() const { return m_armed; }
  const std::vector<wxString>& texts() const { return m_texts; }
  const combo_colours_t& colours() const { return m_colours; }
  // The row at a point of the list's client area, -1 when none.
  int row_at(const wxPoint& p) const;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

private:
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  std::vector<wxString> m_texts;
  CMyComboBoxPopup* m_popup = nullptr;  // the parent
  bool m_armed = false;
  combo_colours_t m_colours;
  wxFont m_font;  // made once, not per row
};

// Closes the open pop-up on a press anywhere outside it. A window manager
// takes the keyboard from the list when the player clicks another window,
// which closes it by the focus loss; the bare X server moves no focus on a
// click, so the pop-up watches the program's presses itself.
class CComboOutsideClick : public wxEventFilter {
public:
  explicit CComboOutsideClick(CMyComboBoxPopup& popup);
  ~CComboOutsideClick() override;
  int FilterEvent(wxEvent& event) override;

private:
  CMyComboBoxPopup& m_popup;
};

class CMyComboBoxPopup : public wxDialog {
public:
  // `rect` on the screen; `selection` is the combo box's (the result of a
  // close without pick).
  CMyComboBoxPopup(CMyBase* owner, const wxRect& rect, int selection, CComboPopupHost* host, int rows);
  ~CMyComboBoxPopup() override;

  // Shown at its rectangle (GTK would centre a dialog on its parent).
  bool Show(bool show = true) override;
  void append(const wxString& text) { m_list->append(text); }
  // The highlighted row, -1 none.
  void set_selection(int index);
  // Reports the result to the host (the highlighted row with `pick`, else
  // the selection it opened with) and destroys the pop-up. Only the first
  // close does anything: the focus loss the host's reaction causes, or a
  // second Escape, finds it closed.
  void close(bool pick);
  // The list lost the focus, or the player pressed a mouse button outside
  // the pop-up: a close without pick.
  void focus_lost();
  bool closed_by_focus_loss() const { return m_focus_lost; }
  void forward_key(wxKeyEvent& event);
  // The combo box goes away: the pop-up calls nothing any more and is
  // destroyed.
  void detach();

  CMyVListBox& list() { return *m_list; }
  bool is_closed() const { return m_closed; }
  int result() const { return m_result; }

private:
  void OnMove(wxMoveEvent& event);

  static constexpr int kMaxCorrections = 3;
  CMyVListBox* m_list = nullptr;  // child window
  wxRect m_rect;
  int m_corrections = 0;
  int m_result;
  CComboPopupHost* m_host;
  bool m_closed = false;
  bool m_focus_lost = false;
  std::unique_ptr<CComboOutsideClick> m_outside;  // idle once closed
};
