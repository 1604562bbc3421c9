/*
 * Turns downloaded news and banner data into values a display can use, and builds the addresses
 * for the downloads. News bytes become text, then title and body items, which are paged with
 * wrap-around. The banner list goes into a cursor; each step takes one entry from it or asks for
 * the list, and an entry becomes an address. Picture bytes pass a header reader picked by
 * signature, then the size limits, then a decoder whose result must match the header. The list
 * cursor and the tick counter are the state kept between calls.
 */
#include "lobby/lobby_news.h"

#include "lobby/gif_image.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstring>

// Walks from marker to marker, each search starting where the previous one ended, so
// "[title]A[body]B[title]C[body]D" gives A with B, then C with D.
CList<news_item_t> parse_news(const wxString& text)
{
  static const wxString title_marker = "[title]";
  static const wxString body_marker = "[body]";
  CList<news_item_t> items;
  size_t pos = text.find(title_marker);
  while (pos != wxString::npos) {
    const size_t title_start = pos + title_marker.length();
    const size_t body_mark = text.find(body_marker, title_start);
    if (body_mark == wxString::npos) break;  // the item is dropped
    news_item_t item;
    item.title = text.substr(title_start, body_mark - title_start);
    const size_t body_start = body_mark + body_marker.length();
    const size_t next = text.find(title_marker, body_start);
    item.body = next == wxString::npos ? text.substr(body_start) : text.substr(body_start, next - body_start);
    items.append(std::move(item));
    pos = next;
  }
  return items;
}

wxString news_text_from_bytes(const std::string& bytes, codepage_t cp)
{
  const size_t nul = bytes.find('\0');
  const size_t n = nul == std::string::npos ? bytes.size() : nul;
  // Empty input has to leave here, because below an empty conversion result is taken to mean
  // invalid UTF-8.
  if (n == 0) return wxString();
  const wxString utf8 = wxString::FromUTF8(bytes.data(), n);
  if (!utf8.empty()) return utf8;
  return codepage_to_text(bytes.data(), n, cp);
}

int news_turn(int current, int count, bool forward)
{
  if (current < 0 || count <= 0 || current >= count) return -1;
  // Adding count keeps the left side of % from going negative: with 5 items, backward from item 0
  // is (0 + 5 - 1) % 5 = 4.
  return forward ? (current + 1) % count : (current + count - 1) % count;
}

news_click_t news_click(bool arrows_visible, const wxRect& next, const wxRect& prev, const wxPoint& down,
                        const wxPoint& up)
{
  if (!arrows_visible) return news_click_t::none;
  if (next.Contains(down) && next.Contains(up)) return news_click_t::forward;
  if (prev.Contains(down) && prev.Contains(up)) return news_click_t::backward;
  return news_click_t::none;
}

wxPoint news_next_arrow_pos(const wxRect& box, const wxSize& next)
{
  return wxPoint(box.x + box.width - next.x - 6, box.y + 7);
}

wxPoint news_prev_arrow_pos(const wxRect& box, const wxSize& next, const wxSize& prev)
{
  // Leaves a gap of 2 before the next arrow. With box.x 100, width 200 and both arrows 16 wide
  // this gives 260, so the arrow ends at 276 and the next one starts at 278.
  return wxPoint(box.x + box.width - prev.x - next.x - 8, box.y + 7);
}

// --- banner list ------------------------------------------------------------------

void CBannerCursor::set_list(std::string list)
{
  m_list = std::move(list);
  m_cursor = 0;
  m_loaded = true;
}

std::string CBannerCursor::next()
{
  if (!m_loaded || m_cursor >= m_list.size()) return {};
  size_t end = m_list.find_first_of("\r\n", m_cursor);
  if (end == std::string::npos) end = m_list.size();
  std::string entry = m_list.substr(m_cursor, end - m_cursor);
  // Skips the whole run of line ends, so blank lines between entries yield no empty entry: in
  // "a\r\n\r\nb" the entry ends at 1 and the cursor moves to 5.
  m_cursor = m_list.find_first_not_of("\r\n", end);
  if (m_cursor == std::string::npos) m_cursor = m_list.size();
  return entry;
}

banner_step_t next_banner_step(CBannerCursor& cursor)
{
  banner_step_t step;
  step.entry = cursor.next();
  step.kind = step.entry.empty() ? banner_step_t::request_list : banner_step_t::request_banner;
  return step;
}

banner_step_t banner_step_after_list(CBannerCursor& cursor, std::string list)
{
  cursor.set_list(std::move(list));
  banner_step_t step;
  step.entry = cursor.next();
  // Without an entry, kind keeps its default, nothing.
  if (!step.entry.empty()) step.kind = banner_step_t::request_banner;
  return step;
}

bool CNewsTicker::tick(bool lobby_active)
{
  if (++m_ticks <= 10) return false;
  // The count restarts even when the lobby is inactive, so a refresh skipped for that reason is
  // not made up at the next tick but waits another 11.
  m_ticks = 0;
  return lobby_active;
}

// --- addresses ----------------------------------------------------------------------

wxString news_url(const wxString& base, int box, const wxString& lang)
{
  // base and lang are joined outside Format, so a percent sign in them is not read as a format
  // specifier.
  return base + wxString::Format("news/index.php?id=%d&lang=", box) + lang;
}

wxString banner_list_url(const wxString& base, const wxString& lang) { return base + "news/bannerlist_" + lang; }

namespace {

bool is_hex(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters a URI holds as they are (unreserved and reserved ones, without
// the brackets, which belong to a host only).
bool uri_char(char c)
{
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the NUL that ends the set, so a NUL byte must be ruled out separately. "%"
  // is not in the set because banner_url decides about it from the bytes that follow.
  return std::strchr("-._~:/?#@!$&'()*+,;=", c) != nullptr && c != '\0';
}

}  // namespace

// Escapes byte by byte: "a b%20.png" becomes "a%20b%20.png", while the "%" in "50%.png" has no two
// hexadecimal digits after it and becomes "%25".
wxString banner_url(const wxString& base, const std::string& entry)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string path;
  path.reserve(entry.size());
  for (size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i];
    if (uri_char(c) || (c == '%' && i + 2 < entry.size() && is_hex(entry[i + 1]) && is_hex(entry[i + 2]))) {
      path += c;
    } else {
      // Plain char may be signed; without the cast a byte from 0x80 up could give a negative index
      // into hex.
      const auto b = static_cast<unsigned char>(c);
      path += '%';
      path += hex[b >> 4];
      path += hex[b & 15];
    }
  }
  return base + "news/" + wxString::FromAscii(path.c_str());
}

// --- banner pictures ---------------------------------------------------------------

namespace {

// Does no bounds check, so callers test the size first. The uint8_t casts stop bytes from 0x80 up
// from being sign-extended into the result.
uint32_t be16(const std::string& b, size_t at)
{
  return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}
uint32_t le16(const std::string& b, size_t at)
{
  return uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at]);
}
uint32_t be32(const std::string& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

bool sides_fit(long w, long h) { return w >= 1 && h >= 1 && w <= kBannerMaxSide && h <= kBannerMaxSide; }

banner_header_t png_header(const std::string& b)
{
  banner_header_t h;
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return h;
  const uint32_t w = be32(b, 16), ht = be32(b, 20);
  // Larger values would turn negative or change when converted to int.
  if (w > 0x7fffffffu || ht > 0x7fffffffu) return h;
  h.format = banner_format_t::png;
  h.width = int(w);
  h.height = int(ht);
  return h;
}

banner_header_t jpeg_header(const std::string& b)
{
  banner_header_t h;
  // Starts behind the two-byte start marker that read_header has matched, then hops from segment
  // to segment until a frame header gives the size.
  size_t pos = 2;
  while (pos < b.size()) {
    if (uint8_t(b[pos]) != 0xFF) return h;
    while (pos < b.size() && uint8_t(b[pos]) == 0xFF) ++pos;  // fill bytes
    if (pos >= b.size()) return h;
    const uint8_t m = uint8_t(b[pos++]);
    if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (m == 0xD9 || m == 0xDA) return h;                               // no frame header before the data
    if (pos + 2 > b.size()) return h;
    const uint32_t len = be16(b, pos);
    // The length counts its own two bytes. A smaller one is malformed, and 0 would leave pos where
    // it is.
    if (len < 2) return h;
    // 0xC4, 0xC8 and 0xCC lie within the frame header range but mark other segments, so their
    // bytes must not be read as a size.
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (pos + 7 > b.size() || len < 7) return h;
      h.format = banner_format_t::jpeg;
      h.height = int(be16(b, pos + 3));
      h.width = int(be16(b, pos + 5));
      return h;
    }
    // pos stands on the length field, so adding len lands on the next marker: a length of 16 at
    // offset 4 leads to offset 20.
    pos += len;
  }
  return h;
}

// GIF: the logical screen and the first frame must fit; the size reported is
// the first frame's, which is the picture decoded.
banner_header_t gif_header(const std::string& b)
{
  banner_header_t h;
  if (b.size() < 13) return h;
  if (!sides_fit(long(le16(b, 6)), long(le16(b, 8)))) return h;
  size_t pos = 13;
  const uint8_t flags = uint8_t(b[10]);
  // Skips the global colour table, three bytes per colour: low flag bits of 7 mean 256 colours, so
  // 768 bytes.
  if (flags & 0x80) pos += 3u * (1u << ((flags & 7) + 1));
  while (pos < b.size()) {
    const uint8_t kind = uint8_t(b[pos++]);
    if (kind == 0x21) {
      // An extension: its label, then data blocks up to an empty one.
      if (++pos > b.size()) return h;
      for (;;) {
        if (pos >= b.size()) return h;
        const size_t n = uint8_t(b[pos++]);
        if (n == 0) break;
        // May run past the end; the check at the top of the loop catches that before the next
        // read.
        pos += n;
      }
      continue;
    }
    if (kind != 0x2C || pos + 9 > b.size()) return h;  // the trailer before any frame, or junk
    h.format = banner_format_t::gif;
    h.width = int(le16(b, pos + 4));
    h.height = int(le16(b, pos + 6));
    return h;
  }
  return h;
}

banner_header_t read_header(const std::string& b)
{
  static const char png_sig[] = "\x89PNG\r\n\x1a\n";
  // The length is given explicitly for both sides, so exactly the eight signature bytes are
  // compared.
  if (b.size() >= 8 && b.compare(0, 8, png_sig, 8) == 0) return png_header(b);
  if (b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF)
    return jpeg_header(b);
  if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return gif_header(b);
  return {};
}

}  // namespace

banner_header_t read_banner_header(const std::string& bytes) { return read_header(bytes); }

bool banner_acceptable(const std::string& bytes, banner_header_t* header)
{
  if (bytes.empty() || bytes.size() > kBannerMaxBytes) return false;
  const banner_header_t h = read_header(bytes);
  if (h.format == banner_format_t::unknown) return false;
  // The sides are checked first, which keeps the product at 2048 * 2048 or less. 2048 x 512 just
  // meets the pixel cap; 2048 x 513 is refused.
  if (!sides_fit(h.width, h.height) || long(h.width) * h.height > kBannerMaxPixels) return false;
  if (header) *header = h;
  return true;
}

bool decode_banner(const std::string& bytes, wxImage& image)
{
  banner_header_t h;
  if (!banner_acceptable(bytes, &h)) return false;
  wxImage decoded;
  if (h.format == banner_format_t::gif) {
    // Never the toolkit's GIF decoder: it reads past its buffers on a broken stream.
    if (!decode_gif_first_frame(bytes, decoded, kBannerMaxPixels)) return false;
  } else {
    wxLogNull quiet;  // a broken picture is not the player's concern
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // The type comes from the header already checked, so the toolkit does not detect a format of
    // its own.
    const wxBitmapType type = h.format == banner_format_t::png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    if (!decoded.LoadFile(in, type) || !decoded.IsOk()) return false;
  }
  // The limits were applied to the declared size, so a picture that decodes to another size is
  // refused. image is assigned after this last check, which leaves it untouched on failure.
  if (decoded.GetWidth() != h.width || decoded.GetHeight() != h.height) return false;
  image = decoded;
  return true;
}
