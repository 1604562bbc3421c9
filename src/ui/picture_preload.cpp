#include "ui/picture_preload.h"

#include "app/crash_handler.h"

#include <wx/app.h>

#include <chrono>
#include <future>
#include <map>
#include <optional>

namespace {

struct preload_t {
  wxString file;
  unsigned generation = 0;  // counts the decodes started
  std::future<std::optional<wxImage>> picture;  // valid while a picture is held
};

// GUI thread only; the worker sees only its own copy of the file name.
preload_t& pending()
{
  static preload_t p;
  return p;
}

// Who waits for the decode to end (GUI thread only).
std::map<int, std::function<void()>>& waiters()
{
  static std::map<int, std::function<void()>> w;
  return w;
}

// On the GUI thread after the decode `generation` ended (0: none was under
// way): wakes every waiter, unless a newer decode started meanwhile (its own
// end wakes them).
void wake_waiters(unsigned generation)
{
  preload_t& p = pending();
  if (generation == p.generation) {
    // Posted just before the worker hands its result over.
    if (p.picture.valid()) p.picture.wait();
  } else if (picture_preload_busy()) {
    return;
  }
  auto woken = std::move(waiters());
  waiters().clear();
  for (auto& [id, f] : woken) f();
}

}  // namespace

bool picture_preload_busy()
{
  const preload_t& p = pending();
  return p.picture.valid() && p.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void preload_picture(const wxString& file)
{
  preload_t& p = pending();
  if (p.picture.valid()) p.picture.get();  // an earlier one is dropped
  p.file = file;
  const unsigned generation = ++p.generation;
  const std::wstring name = file.ToStdWstring();  // no string shared with the worker
  p.picture = std::async(std::launch::async, [name, generation]() -> std::optional<wxImage> {
    crash_thread_init();
    CMyBitmap picture;
    const bool ok = picture.load(wxString(name));
    // (The console base: headless tools have no GUI application.)
    if (wxAppConsole* app = wxAppConsole::GetInstance()) app->CallAfter([generation] { wake_waiters(generation); });
    if (!ok) return std::nullopt;
    return picture.image();
  });
}

bool preloaded_picture_pending(const wxString& file)
{
  const preload_t& p = pending();
  return p.picture.valid() && p.file == file &&
         p.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

int wake_after_preload(std::function<void()> woken)
{
  static int last_id = 0;
  const int id = ++last_id;
  waiters().emplace(id, std::move(woken));
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (!picture_preload_busy() && app) app->CallAfter([] { wake_waiters(0); });
  return id;
}

void forget_preload_wake(int id) { waiters().erase(id); }

bool take_preloaded_picture(const wxString& file, CMyBitmap& out)
{
  preload_t& p = pending();
  if (!p.picture.valid() || p.file != file) return false;
  const std::optional<wxImage> picture = p.picture.get();
  p.file.clear();
  if (!picture || !picture->IsOk()) return false;
  out.share(*picture);
  return true;
}
