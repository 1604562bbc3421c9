// The bound on message boxes: a server that sends one notice a thousand
// times gets one box, not a thousand windows or a thousand nested modal
// loops. Boxes are told apart by their kind: the window they are shown over,
// their caption and their style (captions are the program's own texts, so
// the kinds are few). While a box of a kind is on the screen, more notices
// of that kind are gathered (CNoticeGather) and shown as one box with every
// distinct text (a short list, newest last, each with the count of its
// repeats):
// - a modal box (my_message_box): once the player has answered the open
//   one, with only what came after it; the player's own click that asks a
//   question already open gets the "no" answer at once, while a question
//   of the room (gated_room_question) waits and is asked after the open one,
//   unless the same question waits or is open already: then it is asked
//   once (a room that repeats a question thousands of times asks it once);
// - a modeless box (show_message_box): the open box is replaced now and
//   then (every kReplaceAfterMs at most) by one that keeps its texts and
//   adds the gathered ones, until the player answers it.
// GUI thread only.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

class CMsgBox;
class CMyBase;

// The gathering of one kind of notice: the first opens a box at once;
// notices that arrive while it is open (or while a replacement is due) are
// gathered, and the next box shows every distinct text since the player
// last answered, newest last, each once with the count of its repeats. At
// most kMaxTexts texts are kept; older ones are only counted.
class CNoticeGather {
public:
  // A notice (its box text). `box_open`: the kind's box is still on the
  // screen. True: show `text` now in a new box. False: it waits for the
  // next box (due()).
  bool arrive(const wxString& text, bool box_open);
  // The player answered the box: what it showed has been seen and is not
  // shown or counted again.
  void answered();
  // The text of the next box (every kept text with its repeats, and how
  // many older ones came), or nothing when no notice is waiting.
  std::optional<wxString> due();
  bool pending() const { return m_pending; }
  // Notices since the player last answered the box, the shown ones too.
  int received() const { return m_received; }
  // Distinct texts kept now (at most kMaxTexts).
  size_t kept() const { return m_texts.size(); }

  // The shortest time between two modeless boxes of a kind.
  static constexpr int kReplaceAfterMs = 500;
  // Distinct texts one box shows at most.
  static constexpr size_t kMaxTexts = 5;

private:
  struct entry_t {
    wxString text;
    int count = 0;  // arrivals since the player last answered
    int shown = 0;  // of them, on the box on the screen
  };
  std::vector<entry_t> m_texts;  // newest last
  int m_older = 0;               // notices whose texts no longer fit
  int m_older_shown = 0;
  int m_received = 0;
  bool m_pending = false;
};

// The room's questions that wait for the box of one kind, in the order
// they came, each known by its text: a question whose text waits already
// is not queued again, and at most kMaxWaiting wait (more distinct ones
// are dropped: nobody answers a thousand questions). The checks take
// constant time. `T` is what asks a question.
template <typename T>
class CRoomQuestionQueue {
public:
  enum class added_t {
    queued,      // asked after the ones before it
    same_waits,  // the same question waits: asked once
    full,        // kMaxWaiting wait already: dropped
  };
  added_t add(const wxString& text, T question)
  {
    if (m_texts.count(text)) return added_t::same_waits;
    if (m_queue.size() >= kMaxWaiting) return added_t::full;
    m_texts.insert(text);
    m_queue.emplace_back(text, std::move(question));
    return added_t::queued;
  }
  bool empty() const { return m_queue.empty(); }
  size_t size() const { return m_queue.size(); }
  const T& front() const { return m_queue.front().second; }
  // The oldest question, out of the queue (its text may be queued again).
  T take_front()
  {
    T question = std::move(m_queue.front().second);
    m_texts.erase(m_queue.front().first);
    m_queue.pop_front();
    return question;
  }

  static constexpr size_t kMaxWaiting = 16;

private:
  std::deque<std::pair<wxString, T>> m_queue;
  std::unordered_set<wxString> m_texts;  // the texts in m_queue
};

// Runs a modal box of the kind (owner, caption, style) through `run`
// (which shows the text and returns the answer), unless one of the kind is
// running already: then an OK box gathers the text and returns
// `first_result` at once, a question (the player's own click asking it
// twice) returns `busy_result` at once. After the player answered, the
// notices gathered meanwhile come as one more box (never once the program
// is closing), and then the room's questions that wait for the kind.
int gated_modal_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, int first_result,
                    int busy_result, const std::function<int(const wxString&)>& run);

// The modeless box of the kind (owner, caption, style): `open` makes one
// with the text (and a time-out when it was asked for). The first notice
// opens it at once; later ones replace it (newest text and count) at most
// every kReplaceAfterMs. The box on the screen, which may be an older one.
CMsgBox* gated_modeless_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                            const std::function<CMsgBox*(const wxString&)>& open);

// A notice of the room (one button) in a box that runs no loop of its own:
// it comes as gated_modal_box's would, but the call returns at once, so the
// answer to a dialog the player works in meanwhile acts when it is given.
// `open` shows the text and calls its second argument once the player has
// answered (or the box went), which brings the next box of what came
// meanwhile.
void gated_notice_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                      const std::function<void(const wxString&, std::function<void()>)>& open);

// A question of the room in a box that runs no loop of its own
// (room_question_box): while a box of its kind runs it waits, as
// gated_room_question's do, and is asked after it; otherwise `open` shows
// it now. Until `open`'s argument is called (the box has gone) it is the
// open box of its kind: the room's questions of the kind wait for it and
// the player's own click asking it gets the busy answer.
void gated_question_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                        const std::function<void(std::function<void()>)>& open);

// A question the room asks (a record's, never the player's own click):
// `ask` runs at once when no modal box of the kind (owner, caption, style)
// runs and none of the room's questions waits for it; otherwise it waits
// and runs from the main loop once that box has been answered (the open
// box's caller goes on first), one waiting question after the other. It is
// never answered for the player; it is dropped when the owner window has
// gone or the program is closing, when the same question (its `text`, the
// text of the box `ask` shows) waits or is on the screen already, and when
// CRoomQuestionQueue::kMaxWaiting of its kind wait. `ask` shows the box
// itself (through my_message_box) and acts on the answer.
void gated_room_question(CMyBase* owner, const wxString& caption, int style, const wxString& text,
                         std::function<void()> ask);
// The room's questions waiting now, every kind counted (tests).
size_t gated_room_questions_waiting();

// Boxes of a kind running or on the screen now, every kind counted (tests
// and the debug output).
int gated_kinds_open();
