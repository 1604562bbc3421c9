// Our own decoder of the first picture of a GIF file, for pictures that come
// from the network: the toolkit's GIF decoder reads past its buffers on a
// malformed LZW stream, so it never sees outside bytes. Bounded in every
// step: colour tables and data blocks are checked against the bytes, the
// LZW table against its 4096 entries, the output against the frame's size.
#pragma once

#include <wx/image.h>

#include <string>

// Decodes the first frame (its own size; offsets ignored) into `image`, with
// an alpha channel when the frame has a transparent colour. False (image
// untouched) for anything malformed or cut short, for frames with a side
// of 0 or more than `max_pixels` pixels, and without a colour table.
bool decode_gif_first_frame(const std::string& bytes, wxImage& image, long max_pixels);
