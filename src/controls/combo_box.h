// The skinned drop-down choice: the text control (text_ctrl.h) with an
// 18 x 18 drop button at its right end and a list of items, each a text
// with a 64-bit value. The button opens a pop-up list below the control
// (combo_popup.h). Writable combo boxes take any text and may complete it
// from the items; choice combo boxes (style wxCB_READONLY) keep a read-only
// text and pick the first item that begins with the letters typed.
//
// Every choice is queued to the parent as wxEVT_COMBOBOX carrying the text;
// set_selection and set_value post nothing. The pop-up never outlives the
// combo box: destroying the combo box closes it without a call back.
// GUI thread only.
#pragma once

#include "controls/combo_model.h"
#include "controls/combo_popup.h"
#include "controls/text_ctrl.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>

class CImageButton;

// The typing timer of choice mode: its own id, so that it never takes the
// caret's blink ticks.
constexpr int kComboTypingTimerId = 21;
constexpr int kComboTypingMs = 2500;

class CMyComboBox : public CMyTextCtrl, private CComboPopupHost {
public:
  CMyComboBox();
  // Closes an open pop-up (it calls nothing back) and removes the button.
  ~CMyComboBox() override;

  // The text part is `size` less the drop button; `texts` (count of them)
  // become items with data 0. Style: wxCB_READONLY for choice mode.
  bool Create(CMyBase* owner, wxWindowID id, const wxString& value = wxString(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int count = 0,
              const wxString* texts = nullptr, long style = 0);

  void clear() { m_items.clear(); }
  // Always 0.
  int append(const wxString& text, uint32_t data_low = 0, uint32_t data_high = 0);
  int get_count() const { return m_items.count(); }
  wxString get_string(int index) const { return m_items.text(index); }
  uint64_t get_client_data(int index) const { return m_items.data(index); }
  int get_selection() const { return m_selection; }
  wxString get_string_selection() const { return m_items.text(m_selection); }
  // Ignored for an index outside the items; else the text becomes the
  // item's and an open pop-up highlights it. Posts nothing.
  void set_selection(int index);
  int find_string(const wxString& text) const { return m_items.find_string(text); }
  int find_prefix(const wxString& text) const { return m_items.find_prefix(text); }
  void set_autocomplete(bool on) { m_autocomplete = on; }
  void set_text_selection(int from, int to) { CMyTextCtrl::set_selection(from, to); }

  // Opens the pop-up below the control (nothing when one is open).
  void show_popup();
  bool popup_open() const { return m_popup != nullptr; }
  CMyComboBoxPopup* popup() const { return m_popup; }

  void move(int x, int y) override;
  void set_size(int w, int h) override;
  using CMyTextCtrl::set_size;
  // Moves to the current position again (the button follows).
  void relayout() { move(GetPosition().x, GetPosition().y); }

  bool Show(bool show = true) override;
  bool Enable(bool enable = true) override;

  bool choice_mode() const { return m_choice; }
  CImageButton* drop_button() const { return m_button.get(); }
  const TypeAhead& type_ahead() const { return m_type_ahead; }
  // One tick of the typing timer, as the toolkit's timer gives it.
  void typing_tick();
  bool typing_timer_running() const { return m_typing_timer.IsRunning(); }

private:
  // CComboPopupHost
  void on_popup_closed(int index) override;
  void forward_key(wxKeyEvent& event) override;
  void popup_gone(CMyComboBoxPopup* popup) override;

  // The drop button's side, scaled like the owner's scene.
  int button_side() const;
  void place_button(int x, int y, int text_w, int h);
  void post_selected();
  void complete();

  void OnChar(wxKeyEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnButtonPress(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);

  bool m_autocomplete = false;
  wxString m_last_text;  // the text before the last key, for completion
  TypeAhead m_type_ahead;
  bool m_choice = false;
  CMyBase* m_owner = nullptr;
  int m_selection = -1;
  wxWeakRef<CImageButton> m_button;  // a sibling window; removed by the destructor
  wxTimer m_typing_timer;
  CMyComboBoxPopup* m_popup = nullptr;  // open pop-up; it detaches itself before it calls back
  // A press on the drop button that took the focus from the open list
  // closed it already: its click must not open it again.
  bool m_press_closes = false;
  uint64_t m_focus_closed_at = 0;
  ComboItems m_items;
};
