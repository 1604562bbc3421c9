#include "app/sound.h"

#include "common/debug.h"

#include <canberra.h>
#include <wx/filename.h>

#include <filesystem>

namespace {

// Every effect is played under one id, so cancelling it ends whatever this
// program still plays.
constexpr uint32_t effect_id = 1;

class CCanberraSound : public CSoundBackend {
public:
  ~CCanberraSound() override
  {
    if (m_ctx) ca_context_destroy(m_ctx);
  }

  void cancel() override
  {
    if (open()) ca_context_cancel(m_ctx, effect_id);
  }

  void play(const std::string& file) override
  {
    if (!open()) return;
    int rc = ca_context_play(m_ctx, effect_id, CA_PROP_MEDIA_FILENAME, file.c_str(), nullptr);
    if (rc != CA_SUCCESS) debug_print("sound: %s: %s\n", file.c_str(), ca_strerror(rc));
  }

private:
  bool open()
  {
    if (m_ctx) return true;
    if (m_failed) return false;
    if (ca_context_create(&m_ctx) != CA_SUCCESS) {
      m_ctx = nullptr;
      m_failed = true;
    }
    return m_ctx != nullptr;
  }

  ca_context* m_ctx = nullptr;
  bool m_failed = false;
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
