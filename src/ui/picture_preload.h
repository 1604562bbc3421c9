// A picture the first window needs, decoded on a worker thread while the GUI
// thread opens the display and builds the window; the window's own load
// takes it from there instead of decoding the file again.
#pragma once

#include "scene/my_bitmap.h"

#include <wx/string.h>

#include <functional>

// Starts decoding `file` (the toolkit's image handlers must be registered).
// One picture at a time: a picture still held is dropped first.
void preload_picture(const wxString& file);

// True while `file` is the preloaded picture and its decode has not ended
// (take_preloaded_picture would wait for it).
bool preloaded_picture_pending(const wxString& file);

// True while any picture is decoding (preload_picture would wait for it).
bool picture_preload_busy();

// Calls `woken` on the GUI thread, through the event loop, once no picture
// is decoding any more: when the decode under way ends, or at once when none
// is. GUI thread only; the number given forgets the call (0 is never given).
int wake_after_preload(std::function<void()> woken);
void forget_preload_wake(int id);

// When `file` is the preloaded picture: waits for the decode to end and
// hands the picture over (false when it did not load: the caller loads the
// file itself). False for any other file. The picture is forgotten either way.
bool take_preloaded_picture(const wxString& file, CMyBitmap& out);
