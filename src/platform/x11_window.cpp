#include "platform/x11_window.h"
#include "platform/process_function.h"

#include <wx/defs.h>

#include <utility>

bool is_x11_gdk_window(void* gdk_window)
{
  using get_type_t = unsigned long (*)();
  using is_a_t = int (*)(void* instance, unsigned long type);
  static const auto calls = [] {
    std::pair<get_type_t, is_a_t> c{nullptr, nullptr};
#ifdef __WXGTK3__
    look_up_function(c.first, "gdk_x11_window_get_type");
    look_up_function(c.second, "g_type_check_instance_is_a");
#endif
    return c;
  }();
  return gdk_window && calls.first && calls.second && calls.second(gdk_window, calls.first()) != 0;
}
