// The bound on message boxes: a server that sends one notice a thousand
// times gets one box, not a thousand windows or a thousand nested modal
// loops. Boxes are told apart by their kind: the window they are shown over,
// their caption and their style (captions are the program's own texts, so
// the kinds are few). While a box of a kind is on the screen, more notices
// of that kind are gathered (CNoticeGather) and shown as one box with the
// newest text and how many came:
// - a modal box (my_message_box): once the player has answered the open
//   one; a question (two buttons) is not asked twice at once, the second
//   caller gets the "no" answer at once;
// - a modeless box (show_message_box): the open box is replaced now and
//   then (every kReplaceAfterMs at most) by the gathered one.
// GUI thread only.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>

class CMsgBox;
class CMyBase;

// The gathering of one kind of notice: the first opens a box at once;
// notices that arrive while it is open (or while a replacement is due) are
// gathered, and the replacement shows the newest text and how many others
// came since the player last answered.
class CNoticeGather {
public:
  // A notice (its box text). `box_open`: the kind's box is still on the
  // screen. True: show `text` now in a new box. False: it waits for the
  // replacement (due()).
  bool arrive(const wxString& text, bool box_open);
  // The text of the box that replaces the open one (the newest, with the
  // count of the others), or nothing when no notice is waiting.
  std::optional<wxString> due();
  bool pending() const { return m_pending; }
  // Notices since the player last answered the box, the shown one too.
  int received() const { return m_received; }

  // The shortest time between two modeless boxes of a kind.
  static constexpr int kReplaceAfterMs = 500;

private:
  wxString m_newest;
  int m_received = 0;
  bool m_pending = false;
};

// Runs a modal box of the kind (owner, caption, style) through `run`
// (which shows the text and returns the answer), unless one of the kind is
// running already: then an OK box gathers the text and returns
// `first_result` at once, a question returns `busy_result` at once. After
// the player answered, the gathered notices come as one more box (never
// once the program is closing).
int gated_modal_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, int first_result,
                    int busy_result, const std::function<int(const wxString&)>& run);

// The modeless box of the kind (owner, caption, style): `open` makes one
// with the text (and a time-out when it was asked for). The first notice
// opens it at once; later ones replace it (newest text and count) at most
// every kReplaceAfterMs. The box on the screen, which may be an older one.
CMsgBox* gated_modeless_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                            const std::function<CMsgBox*(const wxString&)>& open);

// Boxes of a kind running or on the screen now, every kind counted (tests
// and the debug output).
int gated_kinds_open();
