#include "platform/window_sight.h"
#include "platform/process_function.h"

#include <wx/window.h>

#include <memory>

namespace {

// The GTK and GObject calls, looked up in the running process (see
// process_function.h).
struct sight_calls_t {
  using event_handler_t = int (*)(void* widget, void* event, void* data);
  using destroy_t = void (*)(void* data, void* closure);
  using connect_t = unsigned long (*)(void* instance, const char* signal, event_handler_t handler, void* data,
                                      destroy_t destroy_data, int flags);
  using add_events_t = void (*)(void* widget, int events);
  connect_t connect = nullptr;
  add_events_t add_events = nullptr;
  bool ok() const { return connect && add_events; }
};

const sight_calls_t& sight_calls()
{
  static const sight_calls_t calls = [] {
    sight_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.connect, "g_signal_connect_data");
    look_up_function(c.add_events, "gtk_widget_add_events");
#endif
    return c;
  }();
  return calls;
}

// GDK's mask bit for the server's visibility reports, and the report itself
// (GdkEventVisibility) with the state that means wholly covered.
constexpr int kVisibilityNotifyMask = 1 << 17;
struct visibility_event_t {
  int type;
  void* window;
  signed char send_event;
  int state;
};
constexpr int kFullyObscured = 2;

using changed_t = std::function<void(bool)>;

int on_visibility(void*, void* event, void* data)
{
  const auto* e = static_cast<const visibility_event_t*>(event);
  if (e && data) (*static_cast<changed_t*>(data))(e->state == kFullyObscured);
  return 0;  // the toolkit's own handlers run as well
}

void forget(void* data, void*) { delete static_cast<changed_t*>(data); }

}  // namespace

void follow_window_cover(wxWindow& top, std::function<void(bool covered)> changed)
{
  const sight_calls_t& gtk = sight_calls();
  if (!gtk.ok() || !top.IsTopLevel() || !top.GetHandle() || !changed) return;
  // The handler's copy lives as long as the connection (the widget's).
  auto data = std::make_unique<changed_t>(std::move(changed));
  gtk.add_events(top.GetHandle(), kVisibilityNotifyMask);
  gtk.connect(top.GetHandle(), "visibility-notify-event", &on_visibility, data.release(), &forget, 0);
}
