// Card codes, smiley codes and the inline pictures of mark-up text.
#include "ui/skin_inline.h"

#include "common/ini_cache.h"
#include "ui/skin_rep.h"

#include <algorithm>

namespace {

// A function-local static is built at first use, so the list is ready whichever source file's
// start-up code asks for it first.
wxArrayString& chat_card_codes()
{
  static wxArrayString codes;
  return codes;
}

wxArrayString& card_codes()
{
  static wxArrayString codes;
  return codes;
}

wxArrayString& smiley_codes()
{
  static wxArrayString codes;
  return codes;
}

int smiley_count = 0;

// Frame `index` of `count` equal frames side by side; empty when the strip is
// missing or too narrow to give every frame a pixel.
wxImage cut_frame(const wxImage& strip, int index, int count)
{
  // A count of zero has to be turned away before the division below.
  if (!strip.IsOk() || count <= 0) return wxImage();
  // Whole-pixel division: a strip 210 wide with 52 frames gives frames of 4, and the last 2
  // columns are never shown.
  const int w = strip.GetWidth() / count;
  if (w <= 0 || strip.GetHeight() <= 0) return wxImage();
  return strip.GetSubImage(wxRect(w * index, 0, w, strip.GetHeight()));
}

}  // namespace

wxString skin_card_text(int code)
{
  static const char ranks[] = "23456789TJQKA";
  static const char suits[] = "cdhs";
  if (code < 0 || code > 51) return wxString();
  // Four suits follow each other within a rank: code 23 gives rank 23 / 4 = 5 and suit 23 % 4 = 3,
  // "7s".
  return wxString(wxUniChar(ranks[code / 4])) + wxUniChar(suits[code % 4]);
}

const wxArrayString& skin_get_chat_card_codes() { return chat_card_codes(); }
const wxArrayString& skin_get_card_codes() { return card_codes(); }

void skin_fill_card_codes()
{
  // Emptied first, so that a second fill keeps the index equal to the card code.
  chat_card_codes().Clear();
  card_codes().Clear();
  for (int c = 0; c < 52; ++c) {
    chat_card_codes().Add(skin_card_text(c) + "*c_");
    card_codes().Add(skin_card_text(c));
  }
}

const wxArrayString& skin_get_smiley_codes() { return smiley_codes(); }
int skin_get_smiley_count() { return smiley_count; }

void skin_load_smileys()
{
  // A negative count reads as 0, and then no number passes the smiley test in
  // skin_get_inline_image.
  smiley_count = std::max(0, ini_get_int("common", "smiley_cnt", "skin.ini", 0));
  wxString text = ini_get_string("common", "smileys", "skin.ini", wxString());
  wxArrayString& codes = smiley_codes();
  codes.Clear();
  // Codes are separated by one or more blanks.
  size_t start = 0;
  while (start < text.length()) {
    size_t blank = text.find(' ', start);
    if (blank == wxString::npos) blank = text.length();
    // An empty piece between two blanks is skipped: "a  b" adds "a" at 0, nothing at 2 and "b" at
    // 3.
    if (blank > start) codes.Add(text.substr(start, blank - start));
    start = blank + 1;
  }
}

wxImage skin_get_inline_image(int number)
{
  const CSkinRep* rep = skin_normal_rep();
  if (!rep) return wxImage();
  if (number >= inline_chat_card_base && number < inline_chat_card_base + 52)
    return cut_frame(rep->picture(skin_pic::chat_cards), number - inline_chat_card_base, 52);
  // With a smiley_count of 30 the numbers 200 to 229 pass.
  if (number >= inline_smiley_base && number - inline_smiley_base < smiley_count)
    return cut_frame(rep->picture(skin_pic::smileys), number - inline_smiley_base, smiley_count);
  if (number == inline_lock || number == inline_lock_open) {
    const wxImage& lock = rep->picture(number == inline_lock ? skin_pic::lock : skin_pic::lockn);
    // Copy() gives the caller pixels of its own, as cutting a frame does above, so changing the
    // result leaves the repository's picture alone.
    return lock.IsOk() ? lock.Copy() : wxImage();
  }
  return wxImage();
}
