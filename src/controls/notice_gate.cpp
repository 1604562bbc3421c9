#include "controls/notice_gate.h"

#include "common/debug.h"
#include "controls/msg_box.h"
#include "platform/quiet_timer.h"
#include "ui/modal_stack.h"
#include "ui/my_base.h"

#include <wx/intl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <tuple>

namespace {

// A text that sets its own alignment (its first line's prefix).
bool has_alignment(const wxString& text)
{
  return text.StartsWith("/center/") || text.StartsWith("/left/") || text.StartsWith("/right/");
}

}  // namespace

bool CNoticeGather::arrive(const wxString& text, bool box_open)
{
  if (!box_open && !m_pending) {
    // The player answered the last box (or none was shown): a fresh start.
    m_texts.assign(1, entry_t{text, 1, 1});
    m_older = m_older_shown = 0;
    m_received = 1;
    return true;
  }
  ++m_received;
  m_pending = true;
  const auto same = std::find_if(m_texts.begin(), m_texts.end(), [&](const entry_t& e) { return e.text == text; });
  if (same != m_texts.end()) {
    // A repeat: counted, and it moves to the end (the newest).
    entry_t e = std::move(*same);
    m_texts.erase(same);
    ++e.count;
    m_texts.push_back(std::move(e));
    return false;
  }
  m_texts.push_back(entry_t{text, 1, 0});
  if (m_texts.size() > kMaxTexts) {
    m_older += m_texts.front().count;
    m_older_shown += m_texts.front().shown;
    m_texts.erase(m_texts.begin());
  }
  return false;
}

void CNoticeGather::answered()
{
  int left = 0;
  for (entry_t& e : m_texts) {
    e.count -= e.shown;
    e.shown = 0;
    left += e.count;
  }
  m_texts.erase(std::remove_if(m_texts.begin(), m_texts.end(), [](const entry_t& e) { return e.count <= 0; }),
                m_texts.end());
  m_older = std::max(0, m_older - m_older_shown);
  m_older_shown = 0;
  m_received = left + m_older;
}

std::optional<wxString> CNoticeGather::due()
{
  if (!m_pending) return std::nullopt;
  m_pending = false;
  // Oldest first, so the newest is read last; each text once, with the
  // count of its repeats. A text after another starts on the left unless
  // it sets its own alignment (the alignment carries over lines).
  wxString text;
  for (entry_t& e : m_texts) {
    if (!text.empty()) {
      text += "\n \n";
      if (!has_alignment(e.text)) text += "/left/";
    }
    text += e.text;
    if (e.count > 1) text += "\n" + wxString::Format(wxPLURAL("(%d time)", "(%d times)", unsigned(e.count)), e.count);
    e.shown = e.count;
  }
  if (m_older > 0) {
    if (!text.empty()) text += "\n \n/left/";
    text += wxString::Format(wxPLURAL("(%d more message)", "(%d more messages)", unsigned(m_older)), m_older);
  }
  m_older_shown = m_older;
  return text;
}

namespace {

// A kind of box: the window it is shown over, its caption and its style.
struct kind_t {
  wxWindow* window = nullptr;
  wxString caption;
  int style = 0;
  bool operator<(const kind_t& o) const
  {
    const auto a = reinterpret_cast<uintptr_t>(window), b = reinterpret_cast<uintptr_t>(o.window);
    return std::tie(a, caption, style) < std::tie(b, o.caption, o.style);
  }
};

kind_t kind_of(CMyBase* owner, const wxString& caption, int style)
{
  return kind_t{owner ? owner->get_window() : nullptr, caption, style};
}

// A modal box of a kind running now: the notices gathered meanwhile, and
// the text on the screen.
struct running_t {
  CNoticeGather gather;
  wxString shown;
};

// Modal boxes running now, by kind.
std::map<kind_t, running_t>& running_modal()
{
  static std::map<kind_t, running_t> kinds;
  return kinds;
}

struct modeless_t {
  CNoticeGather gather;
  wxWeakRef<CMsgBox> box;
  wxWeakRef<wxWindow> parent;
  bool has_parent = false;
  std::function<CMsgBox*(const wxString&)> open;
  std::unique_ptr<CQuietTimer> timer;
};

std::map<kind_t, modeless_t>& modeless_kinds()
{
  static std::map<kind_t, modeless_t> kinds;
  return kinds;
}

// The replacement of a kind's modeless box is due.
void replace_modeless(const kind_t& kind)
{
  auto it = modeless_kinds().find(kind);
  if (it == modeless_kinds().end() || modal_stack_closing()) return;
  modeless_t& m = it->second;
  // The window it was shown over has gone, and its box with it.
  if (m.has_parent && !m.parent) return;
  // The player answered the box meanwhile: its texts were seen.
  if (!m.box) m.gather.answered();
  const auto text = m.gather.due();
  if (!text) return;
  if (CMsgBox* old = m.box.get()) old->Destroy();
  m.box = m.open(*text);
  debug_print("notice box '%s' replaced (%d since the last answer)\n",
              static_cast<const char*>(kind.caption.utf8_str()), m.gather.received());
}

// A question of the room that waits for the box of its kind.
struct room_question_t {
  wxWeakRef<wxWindow> window;
  bool has_window = false;
  std::function<void()> ask;
};

using question_queue_t = CRoomQuestionQueue<room_question_t>;

std::map<kind_t, question_queue_t>& waiting_questions()
{
  static std::map<kind_t, question_queue_t> kinds;
  return kinds;
}

void ask_waiting_question();

CQuietTimer& question_timer()
{
  static CQuietTimer timer([] { ask_waiting_question(); });
  return timer;
}

bool question_waits(const kind_t& kind)
{
  const auto it = waiting_questions().find(kind);
  return it != waiting_questions().end() && !it->second.empty();
}

// Asks the first waiting question whose kind has no box open; one a turn of
// the main loop, so that the box just answered has gone first.
void ask_waiting_question()
{
  auto& waiting = waiting_questions();
  if (modal_stack_closing()) {
    waiting.clear();
    return;
  }
  for (auto it = waiting.begin(); it != waiting.end();) {
    auto& queue = it->second;
    // Asked over a window that has gone: nobody is left to answer it.
    while (!queue.empty() && queue.front().has_window && !queue.front().window) queue.take_front();
    if (queue.empty()) {
      it = waiting.erase(it);
      continue;
    }
    if (running_modal().count(it->first)) {
      ++it;  // still open: asked when it is answered
      continue;
    }
    const std::function<void()> ask = queue.take_front().ask;
    if (queue.empty()) waiting.erase(it);
    debug_print("notice box: a waiting question of the room is asked\n");
    ask();
    // The box of the next one may be free already.
    if (!waiting.empty()) question_timer().start_soon();
    return;
  }
}

}  // namespace

int gated_modal_box(CMyBase* owner, const wxString& message, const wxString& caption, int style, int first_result,
                    int busy_result, const std::function<int(const wxString&)>& run)
{
  const kind_t kind = kind_of(owner, caption, style);
  auto& running = running_modal();
  if (auto it = running.find(kind); it != running.end()) {
    // One of its kind waits for the player over the same window: no second
    // loop inside the first.
    const bool question = msgbox_style(style).two_buttons;
    if (!question) it->second.gather.arrive(message, true);
    debug_print("notice box '%s' already open: %s\n", static_cast<const char*>(caption.utf8_str()),
                question ? "not asked again" : "gathered");
    return question ? busy_result : first_result;
  }
  running[kind].gather.arrive(message, false);
  running[kind].shown = message;
  wxWeakRef<wxWindow> parent(kind.window);
  const int code = run(message);
  // What came meanwhile, as one more box. The entry stays while it runs, so
  // that what comes now is gathered too.
  while (!modal_stack_closing() && (!kind.window || parent)) {
    auto it = running.find(kind);
    if (it == running.end()) break;
    running_t& r = it->second;
    r.gather.answered();
    const auto text = r.gather.due();
    if (!text) break;
    debug_print("notice box '%s' again (%zu texts, %d since the last answer)\n",
                static_cast<const char*>(caption.utf8_str()), r.gather.kept(), r.gather.received());
    r.shown = *text;
    run(*text);
  }
  running.erase(kind);
  // The room's questions that waited for this box are asked next, once its
  // caller has gone on.
  if (question_waits(kind)) question_timer().start_soon();
  return code;
}

void gated_notice_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                      const std::function<void(const wxString&, std::function<void()>)>& open)
{
  const kind_t kind = kind_of(owner, caption, style);
  auto& running = running_modal();
  if (auto it = running.find(kind); it != running.end()) {
    it->second.gather.arrive(message, true);
    debug_print("notice box '%s' already open: gathered\n", static_cast<const char*>(caption.utf8_str()));
    return;
  }
  running[kind].gather.arrive(message, false);
  running[kind].shown = message;
  // Each answer asks for the next box of what came meanwhile; the kind stays
  // open until none is due.
  auto next = std::make_shared<std::function<void()>>();
  const wxWeakRef<wxWindow> parent(kind.window);
  *next = [kind, parent, caption, open, self = std::weak_ptr<std::function<void()>>(next)] {
    auto& running = running_modal();
    auto it = running.find(kind);
    if (it != running.end() && !modal_stack_closing() && (!kind.window || parent)) {
      running_t& r = it->second;
      r.gather.answered();
      if (const auto text = r.gather.due()) {
        debug_print("notice box '%s' again (%zu texts, %d since the last answer)\n",
                    static_cast<const char*>(caption.utf8_str()), r.gather.kept(), r.gather.received());
        r.shown = *text;
        open(*text, [again = self.lock()] {
          if (again) (*again)();
        });
        return;
      }
    }
    running.erase(kind);
    if (question_waits(kind)) question_timer().start_soon();
  };
  open(message, [next] { (*next)(); });
}

void gated_question_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                        const std::function<void(std::function<void()>)>& open)
{
  const kind_t kind = kind_of(owner, caption, style);
  if (running_modal().count(kind)) {
    gated_room_question(owner, caption, style, message, [owner, message, caption, style, open] {
      gated_question_box(owner, message, caption, style, open);
    });
    return;
  }
  running_modal()[kind].shown = message;
  open([kind] {
    running_modal().erase(kind);
    if (question_waits(kind)) question_timer().start_soon();
  });
}

void gated_room_question(CMyBase* owner, const wxString& caption, int style, const wxString& text,
                         std::function<void()> ask)
{
  const kind_t kind = kind_of(owner, caption, style);
  const auto open = running_modal().find(kind);
  if (open == running_modal().end() && !question_waits(kind)) {
    ask();
    return;
  }
  const wxScopedCharBuffer caption_utf8 = caption.utf8_str();
  const char* const name = caption_utf8.data();
  if (open != running_modal().end() && open->second.shown == text) {
    debug_print("notice box '%s': the room's question is open already: asked once\n", name);
    return;
  }
  switch (waiting_questions()[kind].add(text, room_question_t{kind.window, kind.window != nullptr, std::move(ask)})) {
  case question_queue_t::added_t::queued:
    debug_print("notice box '%s' already open: the room's question waits\n", name);
    break;
  case question_queue_t::added_t::same_waits:
    debug_print("notice box '%s': the room's question waits already: asked once\n", name);
    break;
  case question_queue_t::added_t::full:
    debug_print("notice box '%s': %zu of the room's questions wait: dropped\n", name,
                question_queue_t::kMaxWaiting);
    break;
  }
}

size_t gated_room_questions_waiting()
{
  size_t n = 0;
  for (const auto& [kind, queue] : waiting_questions()) n += queue.size();
  return n;
}

CMsgBox* gated_modeless_box(CMyBase* owner, const wxString& message, const wxString& caption, int style,
                            const std::function<CMsgBox*(const wxString&)>& open)
{
  const kind_t kind = kind_of(owner, caption, style);
  auto& kinds = modeless_kinds();
  // Kinds whose window has gone: their boxes went with it (a new window may
  // come at the same address).
  for (auto it = kinds.begin(); it != kinds.end();) {
    const bool gone = it->second.has_parent && !it->second.parent;
    if (gone && !(it->second.timer && it->second.timer->running()))
      it = kinds.erase(it);
    else
      ++it;
  }
  modeless_t& m = kinds[kind];
  if (!m.timer) {
    m.parent = kind.window;
    m.has_parent = kind.window != nullptr;
    m.timer = std::make_unique<CQuietTimer>([kind] { replace_modeless(kind); });
  }
  m.open = open;
  const bool box_open = m.box.get() != nullptr;
  if (!box_open) m.gather.answered();
  if (m.gather.arrive(message, box_open)) {
    m.box = open(message);
    return m.box.get();
  }
  if (!m.timer->running()) m.timer->start_once(CNoticeGather::kReplaceAfterMs);
  return m.box.get();
}

int gated_kinds_open()
{
  int n = int(running_modal().size());
  for (const auto& [kind, m] : modeless_kinds()) n += m.box.get() != nullptr;
  return n;
}
