// A window without a font or colours of its own answers the toolkit theme's
// defaults, which every paint context asks for (on GTK 3 a style context is
// made and queried each time). They do not change while the window lives:
// the first answer is kept in `cache` and returned from then on.
#pragma once

#include <wx/window.h>

#include <memory>

template <class Base>
wxVisualAttributes cached_default_attributes(const Base* window, std::unique_ptr<wxVisualAttributes>& cache)
{
  if (!cache) cache = std::make_unique<wxVisualAttributes>(window->Base::GetDefaultAttributes());
  return *cache;
}
