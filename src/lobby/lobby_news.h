// The lobby's news boxes and banner rotation, without a window: the news
// text format, the paging, the banner list cursor, the download gating of
// the rotation timer, the web addresses, and the checks a downloaded banner
// picture passes before it is decoded. The boxes' sprites live in the
// client's lobby window.
//
// News text (requests 1 and 2): items "[title]" title "[body]" body, the body
// running to the next "[title]" or the end; text before the first "[title]"
// is ignored; an item without "[body]" ends the parse and is dropped.
// Banner list (request 3): entries separated by any run of "\r" and "\n",
// each a path below the site's "news/" folder (request 4).
#pragma once

#include "common/clist.h"
#include "common/codepage.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

// One news item; both texts are mark-up.
struct news_item_t {
  wxString title;
  wxString body;
};

// HTTP request ids of the lobby's downloads.
enum news_request_t {
  NEWS_REQ_BOX1 = 1,
  NEWS_REQ_BOX2 = 2,
  NEWS_REQ_BANNER_LIST = 3,
  NEWS_REQ_BANNER = 4,
};

// The items of a news text, in order (linear in the text's length).
CList<news_item_t> parse_news(const wxString& text);

// A downloaded body as text: UTF-8 when it is valid UTF-8, else the bytes in
// the language's code page. The text ends at the first NUL byte.
wxString news_text_from_bytes(const std::string& bytes, codepage_t cp);

// The item after (forward) or before `current` among `count` items,
// wrapping at both ends; -1 when there is no current item.
int news_turn(int current, int count, bool forward);

// What a click on a news box does: press and release both on the same
// visible arrow turn the page.
enum class news_click_t { none, forward, backward };
news_click_t news_click(bool arrows_visible, const wxRect& next, const wxRect& prev, const wxPoint& down,
                        const wxPoint& up);

// Where the arrows of a box at `box` sit (design coordinates): the next
// arrow in the top-right corner, the previous one left of it.
wxPoint news_next_arrow_pos(const wxRect& box, const wxSize& next);
wxPoint news_prev_arrow_pos(const wxRect& box, const wxSize& next, const wxSize& prev);

// The banner list and the position of the next entry in it.
class CBannerCursor {
public:
  // A freshly downloaded list; the cursor goes to its start.
  void set_list(std::string list);
  // The next entry (up to the next line end), and the cursor past it and
  // past the line ends after it; empty when the list is used up, was never
  // loaded, or has an empty entry (a leading line end) at the cursor.
  std::string next();
  bool loaded() const { return m_loaded; }

private:
  std::string m_list;
  size_t m_cursor = 0;
  bool m_loaded = false;
};

// What the lobby does for a banner: ask for the list or for one picture.
struct banner_step_t {
  enum kind_t { nothing, request_list, request_banner } kind = nothing;
  std::string entry;  // request_banner: the entry of the list
};
// The rotation's next step (timer tick): the next entry, or the list again
// when it is used up.
banner_step_t next_banner_step(CBannerCursor& cursor);
// The step right after a new list arrived: its first entry, or nothing at
// all when it gives none (the list is asked for again at the next tick, not
// at once: a site that serves an empty list is not asked in a tight loop).
banner_step_t banner_step_after_list(CBannerCursor& cursor, std::string list);

// The news refresh of the rotation timer: every 11th tick, while the lobby
// is the active window (the pages turn on every tick regardless).
class CNewsTicker {
public:
  // One tick; true when the news are to be downloaded now.
  bool tick(bool lobby_active);
  int ticks() const { return m_ticks; }

private:
  int m_ticks = 0;
};

// The web addresses (base ends with "/"; lang is the two-letter code).
wxString news_url(const wxString& base, int box, const wxString& lang);
wxString banner_list_url(const wxString& base, const wxString& lang);
// base + "news/" + the entry with every byte a URI may not hold escaped as
// %XX (a "%" already followed by two hexadecimal digits stays an escape).
wxString banner_url(const wxString& base, const std::string& entry);

// Banner pictures from the web: PNG, JPEG or GIF only, at most this many
// bytes, sides and pixels; the header is read before anything is decoded.
inline constexpr size_t kBannerMaxBytes = 2u * 1024 * 1024;
inline constexpr int kBannerMaxSide = 2048;
inline constexpr long kBannerMaxPixels = 1024L * 1024;

enum class banner_format_t { unknown, png, jpeg, gif };
struct banner_header_t {
  banner_format_t format = banner_format_t::unknown;
  int width = 0;
  int height = 0;
};
// The format and size the bytes declare; format unknown when they are none
// of the three or the header is cut short.
banner_header_t read_banner_header(const std::string& bytes);
// True when the picture may be decoded (format known, sizes within the caps).
bool banner_acceptable(const std::string& bytes, banner_header_t* header = nullptr);
// Decodes an acceptable picture; false (image untouched) otherwise or when
// the decoder fails or gives another size than the header declared.
bool decode_banner(const std::string& bytes, wxImage& image);
