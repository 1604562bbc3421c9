#include "controls/notice_gate.h"

#include "common/debug.h"
#include "controls/msg_box.h"
#include "platform/quiet_timer.h"
#include "ui/modal_stack.h"
#include "ui/my_base.h"

#include <wx/intl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

bool CNoticeGather::arrive(const wxString& text, bool box_open)
{
  if (!box_open && !m_pending) {
    // The player answered the last box (or none was shown): a fresh start.
    m_received = 1;
    return true;
  }
  ++m_received;
  m_newest = text;
  m_pending = true;
  return false;
}

std::optional<wxString> CNoticeGather::due()
{
  if (!m_pending) return std::nullopt;
  m_pending = false;
  wxString text = m_newest;
  m_newest.clear();
  // The newest text is the one shown; the count tells of the others.
  const int others = m_received - 1;
  if (others > 0)
    text += "\n \n" + wxString::Format(wxPLURAL("(%d more message)", "(%d more messages)", unsigned(others)), others);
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

// Modal boxes running now, by kind.
std::map<kind_t, CNoticeGather>& running_modal()
{
  static std::map<kind_t, CNoticeGather> kinds;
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
  const auto text = m.gather.due();
  if (!text) return;
  if (CMsgBox* old = m.box.get()) old->Destroy();
  m.box = m.open(*text);
  debug_print("notice box '%s' replaced (%d since the last answer)\n",
              static_cast<const char*>(kind.caption.utf8_str()), m.gather.received());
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
    if (!question) it->second.arrive(message, true);
    debug_print("notice box '%s' already open: %s\n", static_cast<const char*>(caption.utf8_str()),
                question ? "not asked again" : "gathered");
    return question ? busy_result : first_result;
  }
  running[kind].arrive(message, false);
  wxWeakRef<wxWindow> parent(kind.window);
  const int code = run(message);
  // What came meanwhile, as one more box. The entry stays while it runs, so
  // that what comes now is gathered too.
  while (!modal_stack_closing() && (!kind.window || parent)) {
    auto it = running.find(kind);
    const auto text = it == running.end() ? std::nullopt : it->second.due();
    if (!text) break;
    debug_print("notice box '%s' again (%d since the last answer)\n", static_cast<const char*>(caption.utf8_str()),
                it->second.received());
    run(*text);
  }
  running.erase(kind);
  return code;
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
  if (m.gather.arrive(message, m.box.get() != nullptr)) {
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
