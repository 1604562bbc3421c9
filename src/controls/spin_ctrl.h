// The skinned integer entry with up and down arrows: the text control
// narrowed by the arrows' width, two small image buttons stacked at its
// right end and a digits-only validator. Each arrow steps the value by one
// inside the range and queues wxEVT_SPINCTRL with the new value to the
// parent; set_value and set_range post nothing. GUI thread only.
#pragma once

#include "controls/text_ctrl.h"

#include <wx/weakref.h>

class CImageButton;

// The arrows' width; the text part is this much narrower than the control.
constexpr int kSpinArrowWidth = 12;
constexpr int kSpinArrowHeight = 8;

// The text read as a base-10 integer the way strtol reads it (leading blanks
// and a sign, up to the first other character, 0 when nothing converts),
// clamped to int.
int spin_parse(const wxString& text);

// One arrow click on a field holding `value`: false when the arrow does
// nothing (already at or beyond its end of the range); else `next` is the
// value to show and report, one step on and brought into the range.
bool spin_step(int value, int minimum, int maximum, bool up, int& next);

class CMySpinCtrl : public CMyTextCtrl {
public:
  CMySpinCtrl();
  ~CMySpinCtrl() override;

  // size is the whole control, arrows included. style: wxTE_READONLY for a
  // field only the arrows change. The initial value is brought into the
  // range; minimum and maximum are kept as given.
  bool Create(CMyBase* owner, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size,
              long style, int minimum, int maximum, int initial);

  // Ignored outside the range.
  void set_value(int value);
  int get_value() const { return spin_parse(CMyTextCtrl::get_value()); }
  // Ignored unless minimum < maximum; a value outside moves to the nearer end.
  void set_range(int minimum, int maximum);
  int minimum() const { return m_min; }
  int maximum() const { return m_max; }

  bool Show(bool show = true) override;
  bool Enable(bool enable = true) override;
  // Whole-control geometry: the arrows follow.
  void move(int x, int y) override;
  void set_size(int w, int h) override;

  CImageButton* up_button() const { return m_up.get(); }
  CImageButton* down_button() const { return m_down.get(); }

private:
  void OnButton(wxCommandEvent& event);
  void place_arrows();

  int m_min = 0;
  int m_max = 0;
  // Siblings on the owner's window: the window deletes its children, so the
  // spin control holds them weakly and deletes those still alive.
  wxWeakRef<CImageButton> m_up;
  wxWeakRef<CImageButton> m_down;
};
