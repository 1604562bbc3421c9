// Functions of libraries the toolkit has already loaded (GTK, GDK, GLib,
// cairo), found by name in the running process: the platform layer calls
// a few of them without building against their headers.
#pragma once

#include <dlfcn.h>

// Sets `f` to the process's function of that name, or to null when there is
// none (another toolkit port).
template <typename F>
void look_up_function(F& f, const char* name)
{
  f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
