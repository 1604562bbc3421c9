// The player picture dialog's arithmetic, free of windows: fitting the
// picture into the crop area, the frame's first size, the rules every frame
// change must keep, the resize by a dragged edge or corner, and the cut of
// the framed portion from the unscaled picture.
//
// Sizes are guarded: no result is ever narrower or lower than one pixel, so
// a missing crop area or a very thin picture gives small pictures and frames
// instead of empty images and divisions by zero.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <optional>
#include <vector>

// Smallest picture the dialog takes, each way.
inline constexpr int kMinPictureSide = 30;
// Smallest frame a drag may make, each way.
inline constexpr int kMinFrameSide = 15;

// The hot regions of the frame, as ids: sums of the edges for the corners.
enum : int {
  FRAME_LEFT = 1,
  FRAME_RIGHT = 2,
  FRAME_TOP = 4,
  FRAME_BOTTOM = 8,
  FRAME_MOVE = 16,
};

// The picture's size in the crop area: unchanged when it fits, else scaled
// by the smaller of the two ratios (so it always fits), at least 1 x 1.
wxSize fit_picture(const wxSize& picture, const wxSize& area);

// The frame's first size: the seat plate's size at the scale of the working
// picture; a side that reaches the picture's becomes 4 pixels shorter (at
// least 1, at most the picture's).
wxSize first_frame_size(const wxSize& plate, const wxSize& working, const wxSize& source);

// A frame change asked for in dialog coordinates; a negative value keeps the
// frame sprite's x, y, width or height (`now`, in dialog coordinates). The
// new frame relative to the picture (`picture` in dialog coordinates), or
// none when it breaks a rule: smaller than 15 x 15, outside the picture, or
// a step longer than its own width or height.
std::optional<wxRect> frame_request(const wxRect& picture, const wxRect& now, int x, int y, int w, int h);

// A resize by the hot region `edges` (FRAME_* sums): the frame (relative to
// the picture), the frame sprite's rectangle (dialog coordinates), the
// pointer, the frame's size at the press and whether the aspect ratio is
// locked. The requested frame relative to the picture (not yet checked).
wxRect resize_frame(const wxRect& frame, const wxRect& sprite, const wxPoint& pointer, int edges,
                    const wxSize& start, bool aspect_locked);

// The hot regions of a frame of size w x h, in the order they are tested:
// rectangle and id.
struct frame_region_t {
  wxRect rect;
  int id;
};
std::vector<frame_region_t> frame_regions(int w, int h);

// The frame (working-picture pixels) mapped onto the source picture,
// clipped to it and at least 1 x 1.
wxRect frame_on_source(const wxRect& frame, const wxSize& working, const wxSize& source);

// The framed portion of the source picture, rescaled to `target` (kept at
// its size when the target is empty). Invalid for an invalid source.
wxImage cut_picture(const wxImage& source, const wxRect& frame, const wxSize& working, const wxSize& target);

// The frame's picture and mask (W x H): black under a grey 150 mask, a
// dashed border of white and black pixels whose mask lets every other one
// show the picture through.
void draw_frame_images(int w, int h, wxImage& image, wxImage& mask);
