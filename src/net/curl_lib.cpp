#include "net/curl_lib.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

#include "common/debug.h"

namespace {

const curl_lib_t* load()
{
  // The run-time name of the library this program was built against.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    debug_print("curl: %s\n", dlerror());
    return nullptr;
  }
  static curl_lib_t lib;
  bool complete = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    if (!fn) {
      debug_print("curl: no %s\n", name);
      complete = false;
    }
  };
  CURLcode (*global_init)(long) = nullptr;
  bind(global_init, "curl_global_init");
  bind(lib.easy_init, "curl_easy_init");
  bind(lib.easy_cleanup, "curl_easy_cleanup");
  bind(lib.easy_setopt, "curl_easy_setopt");
  bind(lib.easy_getinfo, "curl_easy_getinfo");
  bind(lib.easy_strerror, "curl_easy_strerror");
  bind(lib.multi_init, "curl_multi_init");
  bind(lib.multi_cleanup, "curl_multi_cleanup");
  bind(lib.multi_add_handle, "curl_multi_add_handle");
  bind(lib.multi_remove_handle, "curl_multi_remove_handle");
  bind(lib.multi_perform, "curl_multi_perform");
  bind(lib.multi_info_read, "curl_multi_info_read");
  bind(lib.multi_poll, "curl_multi_poll");
  bind(lib.multi_wakeup, "curl_multi_wakeup");
  // The handle stays open for the rest of the run: the library keeps
  // global state that outlives every transfer.
  if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &lib;
}

}  // namespace

const curl_lib_t* curl_lib()
{
  static std::once_flag once;
  static const curl_lib_t* lib = nullptr;
  std::call_once(once, [] { lib = load(); });
  return lib;
}
