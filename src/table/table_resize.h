// Drag-resizing a table window by its grip: the width follows the pointer
// within 60 % to 150 % of the skin's design width, the height keeps the
// aspect of the scene's image. Plain arithmetic for the window's mouse
// handlers.
#pragma once

#include <wx/gdicmn.h>

// The client size while the grip is dragged: `pointer_x` the pointer's x in
// the client area, `start_dx` the press point's x minus the client width at
// the press (0 or negative), `design_width` the skin background's width,
// `image` the size of the scene's screen image.
wxSize drag_resize_size(int pointer_x, int start_dx, int design_width, const wxSize& image);

// Whether the window must be laid out again when the drag ends: only when
// the client size differs from the scene's image.
inline bool resize_needs_layout(const wxSize& client, const wxSize& image) { return client != image; }
