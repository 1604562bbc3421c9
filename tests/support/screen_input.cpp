#include "support/screen_input.h"

#include "support/gui_app.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

// X11 last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/sync.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct display_closer {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using display_ptr = std::unique_ptr<Display, display_closer>;

display_ptr open_display() { return display_ptr(XOpenDisplay(nullptr)); }

// The program's window inside a window manager's frame: the descendant
// that carries WM_STATE (set by the window manager on the windows it
// manages), or 0.
Window client_in_frame(Display* display, Window frame, Atom wm_state, int depth = 0)
{
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(display, frame, wm_state, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                      &left, &data) == Success &&
                   type != 0;
  if (data) XFree(data);
  if (has) return frame;
  if (depth >= 4) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, frame, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = client_in_frame(display, children[i], wm_state, depth + 1);
  if (children) XFree(children);
  return found;
}

// A window's title in UTF-8: its _NET_WM_NAME, else WM_NAME (which the
// toolkit writes as compound text, or not at all, when the title holds a
// character outside Latin-1, such as the euro sign).
std::string window_title(Display* display, Window window, Atom net_wm_name, Atom utf8_string)
{
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &items, &left,
                         &data) == Success &&
      type == utf8_string && format == 8 && data)
    title.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

std::vector<screen_window_t> windows_of(Display* display)
{
  std::vector<screen_window_t> out;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return out;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    screen_window_t w;
    w.frame = children[i];
    // Under a window manager the program's window sits in a frame of its
    // own: its title, place and size are the program's window's.
    w.id = children[i];
    if (const Window client = client_in_frame(display, children[i], wm_state); client && client != children[i]) {
      XWindowAttributes c{};
      Window child = 0;
      if (XGetWindowAttributes(display, client, &c) &&
          XTranslateCoordinates(display, client, root, 0, 0, &a.x, &a.y, &child)) {
        w.id = client;
        a.width = c.width;
        a.height = c.height;
      }
    }
    w.x = a.x;
    w.y = a.y;
    w.width = a.width;
    w.height = a.height;
    w.title = window_title(display, w.id, net_wm_name, utf8_string);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w.id, icon, 0, 2, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
            Success &&
        type == XA_CARDINAL && items == 2) {
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      w.has_icon = v[0] > 0 && v[1] > 0;
    }
    if (data) XFree(data);
    out.push_back(w);
  }
  if (children) XFree(children);
  return out;
}

template <class Match>
screen_window_t wait_for_window(Match match, std::chrono::milliseconds timeout)
{
  const auto end = clock_type::now() + timeout;
  display_ptr display = open_display();
  if (!display) return {};
  for (;;) {
    const std::vector<screen_window_t> all = windows_of(display.get());
    for (auto w = all.rbegin(); w != all.rend(); ++w)  // topmost first
      if (w->width > 1 && w->height > 1 && match(*w)) return *w;
    if (clock_type::now() >= end) return {};
    std::this_thread::sleep_for(20ms);
  }
}

// The parent of `w`, or 0 when the server does not know it.
Window parent_of(Display* display, Window w)
{
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, w, &r, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// Whether `w` is `outer` or lies inside it.
bool inside_window(Display* display, Window w, Window outer)
{
  const Window root = DefaultRootWindow(display);
  for (; w && w != root; w = parent_of(display, w))
    if (w == outer) return true;
  return false;
}

// The child of the root that holds `w` (the top-level window), or 0.
Window top_level_of(Display* display, Window w)
{
  const Window root = DefaultRootWindow(display);
  while (w && w != root) {
    const Window parent = parent_of(display, w);
    if (parent == root) return w;
    w = parent;
  }
  return 0;
}

// The top-level window the keys typed now would reach, or 0.
Window keyboard_window(Display* display)
{
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const Window root = DefaultRootWindow(display);
  if (focus == None) return 0;
  if (focus == PointerRoot || focus == root) {
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, root, &r, &child, &rx, &ry, &wx, &wy, &mask);
    return child;
  }
  return top_level_of(display, focus);
}

// The whole screen's pixels as the server holds them, and as an image when
// asked.
bool grab_screen(Display* display, std::vector<char>& bytes, wxImage* image)
{
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display, root, &attrs)) return false;
  XImage* shot = XGetImage(display, root, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
  if (!shot) return false;
  bytes.assign(shot->data, shot->data + size_t(shot->bytes_per_line) * size_t(shot->height));
  if (image) {
    image->Create(attrs.width, attrs.height);
    for (int y = 0; y < attrs.height; ++y)
      for (int x = 0; x < attrs.width; ++x) {
        const unsigned long p = XGetPixel(shot, x, y);
        image->SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
      }
  }
  XDestroyImage(shot);
  return true;
}

}  // namespace

std::vector<screen_window_t> screen_windows()
{
  display_ptr display = open_display();
  if (!display) return {};
  return windows_of(display.get());
}

screen_window_t screen_window(const std::string& title)
{
  return wait_for_window([&](const screen_window_t& w) { return w.title.find(title) != std::string::npos; }, 0ms);
}

screen_window_t largest_screen_window()
{
  screen_window_t best;
  for (const screen_window_t& w : screen_windows())
    if (w.width * w.height > best.width * best.height) best = w;
  return best;
}

namespace {

// A window found is used where it ends up: a window manager (or the
// program) may still move it after it is mapped, and a click made where it
// first showed would land beside it.
//
// Nor is a window that shows on the screen ready for a click yet: the
// toolkit lays out its controls in the first frame it draws after the
// window is mapped, and a click that comes before goes to the bare window,
// not to the control under it. A window of this toolkit counts its frames
// in the second counter of _NET_WM_SYNC_REQUEST_COUNTER (odd while it
// draws one); a window without it is taken as it is.
void wait_first_frame(const screen_window_t& window, std::chrono::milliseconds timeout)
{
  display_ptr display = open_display();
  if (!display) return;
  Display* d = display.get();
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XSyncQueryExtension(d, &event_base, &error_base) || !XSyncInitialize(d, &major, &minor)) return;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  XSyncCounter frames = 0;
  if (XGetWindowProperty(d, window.id, XInternAtom(d, "_NET_WM_SYNC_REQUEST_COUNTER", False), 0, 2, False,
                         XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
      data && format == 32 && items == 2)
    frames = XSyncCounter(reinterpret_cast<const unsigned long*>(data)[1]);
  if (data) XFree(data);
  if (!frames) return;
  // A window that goes takes its counter along: the query's error is
  // caught, not fatal.
  static bool gone = false;
  gone = false;
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    gone = true;
    return 0;
  });
  struct restore_t {
    XErrorHandler handler;
    ~restore_t() { XSetErrorHandler(handler); }
  } restore{previous};
  const auto end = clock_type::now() + timeout;
  for (;;) {
    XSyncValue value;
    const bool read = XSyncQueryCounter(d, frames, &value);
    XSync(d, False);
    if (!read || gone) return;
    const unsigned low = XSyncValueLow32(value);
    if (XSyncValueHigh32(value) != 0 || (low >= 2 && low % 2 == 0)) return;
    if (clock_type::now() >= end) return;
    pump_events();  // the window may be this program's own
    std::this_thread::sleep_for(10ms);
  }
}

screen_window_t once_placed(const screen_window_t& found)
{
  if (!found.id) return found;
  const screen_window_t placed = wait_window_placed(found, 150ms);
  wait_first_frame(placed.id ? placed : found, 10s);
  return placed.id ? placed : found;
}

}  // namespace

screen_window_t wait_window(const std::string& title, std::chrono::milliseconds timeout)
{
  return once_placed(wait_for_window([&](const screen_window_t& w) { return w.title == title; }, timeout));
}

screen_window_t wait_window_containing(const std::string& part, std::chrono::milliseconds timeout)
{
  return once_placed(
      wait_for_window([&](const screen_window_t& w) { return w.title.find(part) != std::string::npos; }, timeout));
}

screen_window_t wait_window_where(const std::function<bool(const screen_window_t&)>& match,
                                  std::chrono::milliseconds timeout)
{
  return once_placed(wait_for_window(match, timeout));
}

screen_window_t wait_window_placed(const screen_window_t& window, std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds timeout)
{
  const auto end = clock_type::now() + timeout;
  display_ptr display = open_display();
  if (!display || !window.id) return {};
  screen_window_t last;
  auto same_since = clock_type::now();
  for (;;) {
    screen_window_t now;
    for (const screen_window_t& w : windows_of(display.get()))
      if (w.id == window.id) now = w;
    if (!now.id) return {};
    if (now.rect() != last.rect()) {
      last = now;
      same_since = clock_type::now();
    } else if (clock_type::now() - same_since >= quiet) {
      return now;
    }
    if (clock_type::now() >= end) return {};
    std::this_thread::sleep_for(20ms);
  }
}

bool wait_window_gone(const std::string& title, std::chrono::milliseconds timeout)
{
  const auto end = clock_type::now() + timeout;
  for (;;) {
    bool shown = false;
    for (const screen_window_t& w : screen_windows()) shown = shown || w.title == title;
    if (!shown) return true;
    if (clock_type::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

bool move_pointer(const wxPoint& at)
{
  display_ptr display = open_display();
  if (!display) return false;
  // Moved by the X server itself: the toolkit's simulator would scale the
  // point by the scale factor of this program's top-level window, and a
  // test of another program's windows has none (GTK then warns about a
  // null widget).
  XWarpPointer(display.get(), None, DefaultRootWindow(display.get()), 0, 0, 0, 0, at.x, at.y);
  XFlush(display.get());
  const auto end = clock_type::now() + 10s;
  for (;;) {
    pump_events();
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display.get(), DefaultRootWindow(display.get()), &r, &child, &rx, &ry, &wx, &wy, &mask);
    if (rx == at.x && ry == at.y) return true;
    if (clock_type::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
}

bool click_at(const wxPoint& at)
{
  // The toolkit joins two presses within 400 ms and a few pixels into a
  // double click.
  static clock_type::time_point last_time;
  static wxPoint last_at(-100, -100);
  if (std::abs(at.x - last_at.x) < 8 && std::abs(at.y - last_at.y) < 8) {
    const auto free_at = last_time + 600ms;
    if (clock_type::now() < free_at) std::this_thread::sleep_until(free_at);
  }
  if (!move_pointer(at)) return false;
  wxUIActionSimulator().MouseClick();
  pump_events();
  last_time = clock_type::now();
  last_at = at;
  return true;
}

bool release_keyboard()
{
  display_ptr display = open_display();
  if (!display) return false;
  XSetInputFocus(display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display.get(), False);
  return true;
}

bool keyboard_reaches(const screen_window_t& window, std::chrono::milliseconds timeout)
{
  if (!window.id) return false;
  display_ptr display = open_display();
  if (!display) return false;
  const auto end = clock_type::now() + timeout;
  for (;;) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display.get(), &focus, &revert);
    if (focus != None && focus != PointerRoot && focus != DefaultRootWindow(display.get())) {
      // The window itself or a window inside it: keys on the window
      // manager's frame around it never reach the program.
      if (inside_window(display.get(), focus, window.id)) return true;
    } else {
      // The keyboard follows the pointer: the window itself, or its frame
      // (which a window manager may have made anew since it was listed).
      const Window top = keyboard_window(display.get());
      if (top && (top == window.id || top == window.frame ||
                  client_in_frame(display.get(), top, XInternAtom(display.get(), "WM_STATE", False)) == window.id))
        return true;
    }
    if (clock_type::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
}

std::chrono::milliseconds gui_round_trip(const screen_window_t& window, std::chrono::milliseconds timeout)
{
  using std::chrono::milliseconds;
  display_ptr display = open_display();
  if (!display || !window.id) return timeout;
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  // The answer goes to the root window.
  XSelectInput(d, root, SubstructureNotifyMask);
  static long serial = 0;
  const long stamp = ++serial;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window.id;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(ping);
  ev.xclient.data.l[1] = stamp;
  ev.xclient.data.l[2] = long(window.id);
  const auto start = clock_type::now();
  XSendEvent(d, window.id, False, NoEventMask, &ev);
  XFlush(d);
  const auto end = start + timeout;
  while (clock_type::now() < end) {
    while (XPending(d)) {
      XEvent in{};
      XNextEvent(d, &in);
      if (in.type == ClientMessage && in.xclient.message_type == protocols && in.xclient.data.l[0] == long(ping) &&
          in.xclient.data.l[1] == stamp)
        return std::chrono::duration_cast<milliseconds>(clock_type::now() - start);
    }
    std::this_thread::sleep_for(1ms);
  }
  return timeout;
}

std::string keyboard_window_title()
{
  display_ptr display = open_display();
  if (!display) return std::string();
  const Window top = keyboard_window(display.get());
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display.get(), &focus, &revert);
  for (const screen_window_t& w : windows_of(display.get()))
    if (w.frame == top)
      return w.frame != w.id && focus == w.frame ? "the window manager's frame around '" + w.title + "'" : w.title;
  return std::string();
}

void send_keys(const std::string& text, bool enter)
{
  wxUIActionSimulator sim;
  if (!text.empty()) sim.Text(text.c_str());
  if (enter) sim.Char(WXK_RETURN);
  pump_events();
}

namespace {

// Keys for characters the keyboard map has no key for: spare key codes (no
// symbol on them) get the character's symbol on both levels, so that no
// Shift is needed and no case is guessed, and keep it for the rest of the
// run: a program reads the map when it reads the key, which may be after a
// later change of it.
class CTypedKeys {
public:
  KeyCode code_for(Display* display, KeySym sym)
  {
    m_display = display;
    if (auto it = m_codes.find(sym); it != m_codes.end()) return it->second;
    if (m_spare.empty() && !m_looked) find_spare();
    if (m_next >= m_spare.size()) {
      // Every spare key is taken: let the programs read the keys typed so
      // far before the map changes under them.
      XSync(m_display, False);
      std::this_thread::sleep_for(500ms);
      m_codes.clear();
      m_next = 0;
      if (m_spare.empty()) return 0;
    }
    const KeyCode code = m_spare[m_next++];
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(m_display, code, 2, both, 1);
    m_codes[sym] = code;
    return code;
  }

private:
  void find_spare()
  {
    m_looked = true;
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(m_display, &low, &high);
    KeySym* map = XGetKeyboardMapping(m_display, KeyCode(low), high - low + 1, &per);
    if (!map) return;
    for (int code = low; code <= high; ++code) {
      bool empty = true;
      for (int i = 0; i < per; ++i) empty = empty && map[(code - low) * per + i] == NoSymbol;
      if (empty) m_spare.push_back(KeyCode(code));
    }
    XFree(map);
  }

  Display* m_display = nullptr;
  std::vector<KeyCode> m_spare;
  bool m_looked = false;
  size_t m_next = 0;
  std::map<KeySym, KeyCode> m_codes;
};

KeySym keysym_of(wxUniChar c)
{
  const unsigned v = c.GetValue();
  if (v == '\n') return XK_Return;
  if (v == '\t') return XK_Tab;
  return v < 0x100 ? KeySym(v) : KeySym(0x01000000u | v);  // Latin-1 symbols are the code points
}

}  // namespace

bool send_text(const std::string& utf8, bool enter)
{
  // One connection for the map and the keys: the server takes them in order.
  // The keys given to characters stay for the run (the display's own).
  static CTypedKeys keys;
  display_ptr display = open_display();
  if (!display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) return false;
  wxString text = wxString::FromUTF8(utf8.c_str());
  if (enter) text += '\n';
  for (wxUniChar c : text) {
    const KeyCode code = keys.code_for(display.get(), keysym_of(c));
    if (!code) return false;
    XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
    XSync(display.get(), False);
  }
  pump_events();
  return true;
}

bool type_into(const std::string& title, const wxPoint& at, const std::string& text, bool enter)
{
  // A dialog can still be placed after it is mapped: a click that did not
  // bring the keyboard is made again where the window is now.
  const auto end = clock_type::now() + 60s;
  for (;;) {
    const screen_window_t window = wait_window(title);
    if (!window.id) {
      ADD_FAILURE() << "no window '" << title << "' on the screen";
      return false;
    }
    if (!click_at(window.at(at.x, at.y))) {
      ADD_FAILURE() << "the pointer did not get to '" << title << "'";
      return false;
    }
    if (keyboard_reaches(window, 5s)) break;
    if (clock_type::now() >= end) {
      ADD_FAILURE() << "the keyboard does not reach '" << title << "'";
      return false;
    }
  }
  send_keys(text, enter);
  return true;
}

bool answer_box(const std::string& title) { return type_into(title, {12, 12}, "", true); }

bool wait_screen_still(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
  display_ptr display = open_display();
  if (!display) return false;
  const auto end = clock_type::now() + timeout;
  std::vector<char> before, now;
  if (!grab_screen(display.get(), before, nullptr)) return false;
  auto still_since = clock_type::now();
  for (;;) {
    std::this_thread::sleep_for(20ms);
    if (!grab_screen(display.get(), now, nullptr)) return false;
    if (now != before) {
      before.swap(now);
      still_since = clock_type::now();
    } else if (clock_type::now() - still_since >= quiet) {
      return true;
    }
    if (clock_type::now() >= end) return false;
  }
}

wxImage screen_image()
{
  wxImage image;
  display_ptr display = open_display();
  std::vector<char> bytes;
  if (display) grab_screen(display.get(), bytes, &image);
  return image;
}

void save_screen_screenshot(const std::string& name, std::chrono::milliseconds quiet)
{
  pump_events();
  wait_screen_still(quiet);
  display_ptr display = open_display();
  ASSERT_TRUE(display);
  std::vector<char> bytes;
  wxImage image;
  ASSERT_TRUE(grab_screen(display.get(), bytes, &image));
  save_image_screenshot(image, name);
}
