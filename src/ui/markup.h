// The one-line text mark-up: a line held as runs of uniformly styled text
// (bold, coloured, link, tab, inline picture) plus tab stops and a column span.
//
// Mark-up summary (what sf_parse reads and sf_serialize writes):
//   "[tl200,c50]"   tab stops at the start of a line (kind l/c/r, width px)
//   "[s08...]"      the line spans 8 list columns
//   "[bText]" bold, "[c#RRGGBBText]" coloured, "[d#RRGGBBText]" bold coloured
//   "[l|name=..|href=..|color=#..|bold=1|underlined=1]" link
//   "[i0300]" inline picture 300, "[i0148As]" picture standing for "As"
//   "[w0025...]"    fixed width in pixels, prefixing any tag or plain text
//   "\[" "\]"       literal brackets; "\|" a bar inside link attributes
// GUI thread only: the "[i" lookup reads the skin repository.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

// One run of uniformly styled text. A plain value: copies are deep.
struct sf_style_t {
  bool bold = false;
  bool has_color = false;
  bool underlined = false;   // links only
  bool tab = false;          // no text; stretches to the next tab stop
  bool is_img = false;       // inline picture
  wxColour color;            // valid only with has_color
  wxString str;              // text; for a picture the code it stands for
  wxString target;           // link target; a link exactly when not empty
  wxImage bitmap;            // picture of an image run (alpha or mask colour)
  int img_idx = -1;          // inline picture number; 0 after a failed lookup
  int width = 0;             // fixed width in px from "[w"; 0 = natural
  int text_width = 0;        // natural width, stored by measuring fixed-width runs

  bool is_link() const { return !target.empty(); }
};

// One tab stop: kind 'l', 'c' or 'r' (anything else acts as 'l') and its width.
struct sf_tab_t {
  wxChar kind = 'l';
  int width = 0;
};

// One line of mark-up.
struct sf_item_t {
  int span = 1;              // list columns covered
  int align = -1;            // -1 unset, 0 left, 1 centre, 2 right (set by the renderer)
  bool show_images = true;   // false: pictures measure and draw as their code text
  std::vector<sf_style_t> subitems;
  std::vector<sf_tab_t> tabs;

  virtual ~sf_item_t() = default;
  sf_item_t() = default;
  sf_item_t(const sf_item_t&) = default;
  sf_item_t& operator=(const sf_item_t&) = default;
  sf_item_t(sf_item_t&&) noexcept = default;
  sf_item_t& operator=(sf_item_t&&) noexcept = default;
};

// Inline pictures by number (see skin_get_inline_image); an invalid image is
// "no picture".
using sf_image_source = std::function<wxImage(int number)>;

// Parser limits: a tab-stop width is clamped to this range, span to 1..99,
// "[w" widths and "[i" numbers have at most four digits.
constexpr int sf_max_tab_width = 32767;
constexpr int sf_max_span = 99;
constexpr int sf_max_four_digits = 9999;

// Parses one line. Never fails: malformed mark-up degrades to text.
// Pictures come from the skin repository unless `images` is given.
std::unique_ptr<sf_item_t> sf_parse(const wxString& text);
std::unique_ptr<sf_item_t> sf_parse(const wxString& text, const sf_image_source& images);

// Appends plain text: cut at tab characters into text runs and tab runs.
void sf_add_text(sf_item_t& item, const wxString& text);

// Attribute `key` of a link tag ("|key=value", the bar not escaped); "\|" in
// the value becomes "|". False, value untouched, when absent.
bool sf_get_attr(const wxString& tag, const wxString& key, wxString& value);

// "#" and up to six hex digits as 0xRRGGBB; black when not of that form.
wxColour sf_parse_colour(const wxString& text);

// Where untrusted text goes into a mark-up template.
enum class markup_context {
  text,         // plain text or the text of a "[b", "[c#RRGGBB", "[d#RRGGBB" tag
  fixed_width,  // the text of a plain fixed-width run: "[w" and four digits, then it, then "]"
  link_name,    // the name attribute of "[l|...]"
  link_href,    // the href (or color) attribute of "[l|...]"
};

// Escapes untrusted text so that sf_parse reads it back as that text and no
// tag, header, link attribute or picture can be planted through it:
// - text: "[" and "]" get a backslash; a final backslash gets a zero-width
//   space after it, so it cannot escape the template's next bracket.
// - fixed_width: as text, and a first letter the parser would read as a tag
//   (b, c, d, i, l) gets a zero-width space before it.
// - link_name: as text, and "|" becomes "\|"; "]" (which always ends a link
//   tag, escaped or not) becomes the full-width bracket U+FF3D.
// - link_href: "|" becomes "\|", "]" becomes "%5D", "\" becomes "%5C".
wxString escape_markup(const wxString& text, markup_context where = markup_context::text);

// Copies: a fresh deep copy; appending copies of other's runs and tab stops
// (span, align and show_images of `item` stay).
std::unique_ptr<sf_item_t> sf_clone(const sf_item_t& item);
void sf_append(sf_item_t& item, const sf_item_t& other);

// The mark-up text of an item (the inverse of sf_parse, see the .cpp for
// what does not round-trip).
wxString sf_serialize(const sf_item_t& item);

// The plain text: every run's text joined (tabs add nothing, pictures their code).
wxString sf_to_text(const sf_item_t& item);

// Prints the item to the debug output.
void sf_dump(const sf_item_t& item);
