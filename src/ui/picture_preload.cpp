#include "ui/picture_preload.h"

#include "app/crash_handler.h"

#include <chrono>
#include <future>
#include <optional>

namespace {

struct preload_t {
  wxString file;
  std::future<std::optional<wxImage>> picture;  // valid while a picture is held
};

// GUI thread only; the worker sees only its own copy of the file name.
preload_t& pending()
{
  static preload_t p;
  return p;
}

}  // namespace

void preload_picture(const wxString& file)
{
  preload_t& p = pending();
  if (p.picture.valid()) p.picture.get();  // an earlier one is dropped
  p.file = file;
  const std::wstring name = file.ToStdWstring();  // no string shared with the worker
  p.picture = std::async(std::launch::async, [name]() -> std::optional<wxImage> {
    crash_thread_init();
    CMyBitmap picture;
    if (!picture.load(wxString(name))) return std::nullopt;
    return picture.image();
  });
}

bool preloaded_picture_pending(const wxString& file)
{
  const preload_t& p = pending();
  return p.picture.valid() && p.file == file &&
         p.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool picture_preload_busy()
{
  const preload_t& p = pending();
  return p.picture.valid() && p.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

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
