// The process-wide skin directory and the paths of skin files.
//
// Set once at start-up (GUI thread) before anything reads the skin; read
// afterwards from the GUI thread and the HTTP thread.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

// `path` with every '/' replaced by the native separator.
wxString skin_native_path(const wxString& path);

// The skin directory becomes skin_native_path(dir).
void skin_set_dir(const wxString& dir);

// A copy of the skin directory ("" before skin_set_dir).
wxString skin_get_dir();

// skin directory + separator + skin_native_path(name). Before the directory
// is set, the name alone (relative to the working directory), never a path
// at the file-system root.
wxString skin_get_path(const wxString& name);

// The mask of a skin picture (white transparent, black opaque, greys partly):
// from the picture's alpha (grey 255 - alpha), else its mask colour (white
// where the pixel has it), else the file dir/mask_file, else all black. An
// empty (missing) picture gives an empty mask. `frames` equal frames lie side
// by side; the mask covers the first.
void skin_make_mask(wxImage& mask, const wxImage& picture, const wxString& mask_file,
                    const wxString& dir, int frames = 1);
