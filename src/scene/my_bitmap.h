// The program's pixel buffer: a 24-bit RGB wxImage with clipped raster
// operations working on its bytes. Pictures travel with a separate mask of
// the same format: black opaque, white transparent, other values partly
// transparent by their red byte.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>

class wxBitmap;

// Raster modes of CMyBitmap::BitBlt. d is the destination pixel, s the source
// pixel as 24-bit values (red + green*256 + blue*65536), K the key's low 24
// bits, k its low byte, X the xor value's low 24 bits.
enum : std::uint32_t {
  BLT_BLACK_IF_KEY = 0x12345678,        // d^X; black where s == K
  BLT_BLACK_UNLESS_WHITE = 0x12345679,  // d^X; black where s.red^k != 255
  BLT_WHITE_IF_WHITE = 0x12345680,      // d^X; white where s.red^k == 255
  BLT_BLACK_IF_GREY = 0x12345681,       // d^X; black where s.red^k in 1..254
  BLT_COPY = 0x12345682,                // s^K
  BLT_AND = 0x12345683,                 // (d^X) & (s^K)
  BLT_OR = 0x12345684,                  // (d^X) | (s^K)
};

// Holds one wxImage. Copies made by assignment or share() refer to the same
// pixels until one of them writes: every writing operation first takes a
// private copy of data that another holder still refers to, so writing into a
// sprite that shares a repository picture never changes the repository.
class CMyBitmap {
public:
  CMyBitmap() = default;
  // An independent copy of the image (alpha included).
  explicit CMyBitmap(const wxImage& image);
  // The device bitmap converted to an image (needs a display).
  explicit CMyBitmap(const wxBitmap& bitmap);
  ~CMyBitmap() = default;
  CMyBitmap(const CMyBitmap&) = default;
  CMyBitmap& operator=(const CMyBitmap&) = default;

  const wxImage& image() const { return m_image; }
  operator const wxImage&() const { return m_image; }

  // Refers to the other's data (no copy).
  void share(const wxImage& other) { m_image = other; }
  // Creates a w by h image; false when w or h is 0 or less or creation
  // fails. With fill, every byte is set to value (255 white, 0 black).
  bool create(int w, int h, bool fill, std::uint8_t value);
  // Becomes an independent copy of the other's red, green and blue bytes
  // (no alpha, no mask colour). An invalid source leaves this invalid.
  void copy(const wxImage& other);
  void from_bitmap(const wxBitmap& bitmap);
  // Loads a file with the toolkit's logging off for the call. A picture that
  // carries a mask colour is normalised to an alpha channel.
  bool load(const wxString& file, wxBitmapType type = wxBITMAP_TYPE_ANY);
  void unref() { m_image = wxImage(); }
  void destroy()
  {
    if (m_image.IsOk()) m_image.Destroy();
  }

  bool is_ok() const { return m_image.IsOk(); }
  int width() const { return m_image.IsOk() ? m_image.GetWidth() : -1; }
  int height() const { return m_image.IsOk() ? m_image.GetHeight() : -1; }

  // Raster operations. (x, y, w, h) is the destination rectangle, (sx, sy)
  // the source position, (mx, my) the mask position. Every operation clips
  // to all images involved and touches no byte outside the clipped rectangle.
  // Results: true when w or h is 0 or less on entry, false when an image is
  // invalid or clipping leaves nothing, true after drawing. A source sharing
  // the destination's buffer with an overlapping rectangle is refused.
  bool BitBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy, std::uint32_t mode,
              std::uint32_t key = 0, std::uint32_t xor_value = 0);
  // Blend through a mask: black copies, white keeps, grey blends by its red
  // byte; the transparency fades the whole picture further (255: a binary
  // copy of every pixel whose mask is not white).
  bool MaskBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy, const wxImage& mask,
               int mx, int my, std::uint8_t transparency);
  // The same blend driven by the source's own alpha channel. False when w or
  // h is 0 or less, or when the source has no alpha.
  bool MaskBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy,
               std::uint8_t transparency);
  // True when w or h is exactly 0, false when clipping leaves nothing.
  bool SolidFill(int x, int y, int w, int h, const wxColour& colour);
  void hline(int x, int y, int length, const wxColour& colour);
  void vline(int x, int y, int length, const wxColour& colour);
  void rect(int x, int y, int w, int h, const wxColour& colour);
  // Black (alpha 255) outside the image or for an invalid image.
  wxColour get_pixel(int x, int y) const;
  // Nothing outside the image.
  void put_pixel(int x, int y, const wxColour& colour);
  // Every pixel equal to the key becomes white, every other black.
  bool mask_from_colour(const wxColour& key);
  // Every byte v becomes 255 - v.
  bool invert();

private:
  // Takes a private copy of pixels another holder still refers to.
  void make_exclusive();

  wxImage m_image;
};

// A grey mask (255 - alpha in all three channels) of the picture's alpha
// channel; false, leaving the mask untouched, when the picture has none.
bool mask_from_alpha(const wxImage& picture, CMyBitmap& mask);

// The mask resized to w by h: cropped, or padded with white (transparent).
// A mask already of that size is left as it is.
void fit_mask_to(CMyBitmap& mask, int w, int h);
