#include "app/sound.h"

#include "app/crash_handler.h"
#include "common/debug.h"

#include <canberra.h>
#include <dlfcn.h>
#include <wx/filename.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace {

// Every effect is played under one id, so cancelling it ends whatever this
// program still plays.
constexpr uint32_t effect_id = 1;

// libcanberra is loaded with the first sound, not with the program: it
// brings its decoders and their libraries, which start-up does not need.
struct canberra_lib_t {
  int (*context_create)(ca_context**) = nullptr;
  int (*context_destroy)(ca_context*) = nullptr;
  int (*context_cancel)(ca_context*, uint32_t) = nullptr;
  int (*context_play)(ca_context*, uint32_t, ...) = nullptr;
  const char* (*strerror)(int) = nullptr;

  bool load()
  {
    void* handle = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      debug_print("sound: %s\n", dlerror());
      return false;
    }
    bool complete = true;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn) complete = false;
    };
    bind(context_create, "ca_context_create");
    bind(context_destroy, "ca_context_destroy");
    bind(context_cancel, "ca_context_cancel");
    bind(context_play, "ca_context_play");
    bind(strerror, "ca_strerror");
    if (!complete) debug_print("sound: libcanberra lacks a call\n");
    return complete;  // the handle stays open for the run
  }
};

// libcanberra is loaded, its context made and every sound started on a
// thread of its own: the first sound costs tens of milliseconds (the
// library, the sound server's answer) and each one the decoding of its
// file, none of which may hold the main loop. A request that comes while
// the thread is busy replaces the one still waiting (each new sound ends
// the one before anyway).
class CCanberraSound : public CSoundBackend {
public:
  CCanberraSound() { m_thread = std::thread([this] { run(); }); }

  ~CCanberraSound() override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    if (m_ctx) m_lib.context_destroy(m_ctx);
  }

  void cancel() override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_cancel = true;
      m_file.reset();
    }
    m_wake.notify_one();
  }

  void play(const std::string& file) override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_file = file;
    }
    m_wake.notify_one();
  }

private:
  void run()
  {
    crash_thread_init();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stop || m_cancel || m_file; });
      if (m_stop) return;
      const bool cancel = m_cancel;
      m_cancel = false;
      std::optional<std::string> file;
      file.swap(m_file);
      lock.unlock();
      if (open()) {
        if (cancel) m_lib.context_cancel(m_ctx, effect_id);
        if (file) {
          const int rc = m_lib.context_play(m_ctx, effect_id, CA_PROP_MEDIA_FILENAME, file->c_str(), nullptr);
          if (rc != CA_SUCCESS) debug_print("sound: %s: %s\n", file->c_str(), m_lib.strerror(rc));
        }
      }
      lock.lock();
    }
  }

  // Sound thread only.
  bool open()
  {
    if (m_ctx) return true;
    if (m_failed) return false;
    if (!m_lib.load() || m_lib.context_create(&m_ctx) != CA_SUCCESS) {
      m_ctx = nullptr;
      m_failed = true;
    }
    return m_ctx != nullptr;
  }

  canberra_lib_t m_lib;
  ca_context* m_ctx = nullptr;
  bool m_failed = false;
  std::mutex m_mutex;  // guards the requests below
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_cancel = false;
  std::optional<std::string> m_file;
  std::thread m_thread;
};

CCanberraSound* desktop_backend = nullptr;
CSoundBackend* test_backend = nullptr;

}  // namespace

CSoundBackend& sound_backend()
{
  if (test_backend) return *test_backend;
  if (!desktop_backend) desktop_backend = new CCanberraSound;
  return *desktop_backend;
}

void set_sound_backend(CSoundBackend* backend) { test_backend = backend; }

void sound_shutdown()
{
  delete desktop_backend;
  desktop_backend = nullptr;
}

bool play_sound(const wxString& name)
{
  CSoundBackend& backend = sound_backend();
  backend.cancel();
  backend.play(std::string(name.utf8_str()));
  return true;
}

bool CMySound::create(const wxString& file)
{
  m_file = file;
  m_file.Replace("/", wxString(wxFileName::GetPathSeparator()));
  return is_ok();
}

bool CMySound::play()
{
  std::error_code ec;
  std::filesystem::path path(std::string(m_file.utf8_str()));
  if (!m_file.empty() && std::filesystem::is_regular_file(path, ec)) play_sound(m_file);
  return true;
}
