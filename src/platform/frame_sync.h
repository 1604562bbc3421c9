// Frame synchronisation of top-level windows with the compositor.
#pragma once

class wxWindow;

// GTK 3 ends every painted frame of a top-level window by asking whether
// the window manager takes part in frame synchronisation
// (_NET_WM_FRAME_DRAWN). Without a window manager that answers, GTK asks
// the X server again at every frame, and waits for the reply: a round trip
// for each paint, however small (a countdown's second). When the window
// manager does not offer it, synchronisation does nothing for the window
// anyway, so this switches it off for `top` and the question is not asked
// any more; with one that offers it nothing changes. Other toolkits and
// back-ends: nothing happens.
void frame_sync_only_with_compositor(wxWindow& top);
