// The repository accessors: small picture if loaded, else the normal one,
// else a placeholder safe to cut and draw.
#include "ui/skin_images.h"

#include "common/debug.h"
#include "ui/skin_rep.h"

#include <algorithm>

namespace {

// Null until skin_set_language_source installs a getter; language_index reads null as index 0.
int (*language_source)() = nullptr;

// Wide enough to cut 52 card faces of 4 pixels from it.
const wxImage& placeholder_picture()
{
  // Built on the first call and kept for the whole run. skin_is_placeholder recognises this very
  // image, so callers must get the one object and not a newly built one.
  static const wxImage image = [] {
    wxImage img(52 * 4, 32);
    img.SetRGB(wxRect(0, 0, img.GetWidth(), img.GetHeight()), 255, 0, 255);
    return img;
  }();
  return image;
}

// Opaque (black) and of the placeholder picture's size, so the pair fits.
const wxImage& placeholder_mask()
{
  // The third argument clears the pixels to zero, which makes the mask black.
  static const wxImage image(52 * 4, 32, true);
  return image;
}

// `reported` is the calling accessor's own static flag, handed in by reference so that the one
// report per accessor is remembered between calls. An indexed accessor shares one flag among its
// indices: after the first missing picture is printed, another missing index stays silent.
const wxImage& pick(bool small, int number, bool is_mask, bool& reported, const char* signature)
{
  const CSkinRep* small_rep = skin_small_rep();
  // The pointer is tested before the picture because a repository may be absent. The IsOk test
  // lets a small skin with gaps fall through to the normal picture, number by number.
  if (small && small_rep && small_rep->picture(number).IsOk()) return small_rep->picture(number);
  const CSkinRep* normal = skin_normal_rep();
  if (normal && normal->picture(number).IsOk()) return normal->picture(number);
  if (!reported) {
    reported = true;
    debug_print("skin: picture %d missing: '%s'\n", number, signature);
  }
  // The pictures' numbers don't tell masks from pictures here, so the accessor has to say which
  // placeholder fits.
  return is_mask ? placeholder_mask() : placeholder_picture();
}

// An index out of range is a caller's error: it ends a debug build with the
// accessor's signature, and reads as the nearest valid index otherwise.
int checked(int index, int count, [[maybe_unused]] const char* signature)
{
#ifdef MORVASK_DEBUG_ASSERTS
  if (index < 0 || index >= count) assert_failed(signature);
#endif
  // With a count of 5, index 7 reads as 4 and index -1 as 0. The count must be at least 1, as
  // std::clamp needs an upper bound not below the lower one.
  return std::clamp(index, 0, count - 1);
}

int language_index()
{
  // The getter is asked on each call, so after a language change the next skin_get_state already
  // picks from the new language's plates.
  int lang = language_source ? language_source() : 0;
  return lang >= 0 && lang < skin_pic::languages ? lang : 0;
}

}  // namespace

bool skin_is_placeholder(const wxImage& image)
{
  // IsSameAs compares the shared pixel data's identity, not the colours. A plain wxImage copy of a
  // placeholder is still recognised; a piece cut from it or a Copy() is not.
  return image.IsSameAs(placeholder_picture()) || image.IsSameAs(placeholder_mask());
}

void skin_set_language_source(int (*current_language_index)()) { language_source = current_language_index; }

// Each expansion is a function of its own and so has its own `reported` flag. #name puts the
// accessor's name into the text that pick prints.
#define SKIN_PICTURE(name, number, is_mask)                                          \
  const wxImage& name(bool small)                                                    \
  {                                                                                  \
    static bool reported = false;                                                    \
    return pick(small, number, is_mask, reported, "wxImage& " #name "(bool)");       \
  }

// The index is brought into range before `first` is added; otherwise a wrong index would reach the
// number of some unrelated picture in the repository.
#define SKIN_INDEXED(name, first, count, is_mask)                                              \
  const wxImage& name(bool small, int i)                                                       \
  {                                                                                            \
    static bool reported = false;                                                              \
    const char* signature = "wxImage& " #name "(bool, int)";                                   \
    return pick(small, first + checked(i, count, signature), is_mask, reported, signature);      \
  }

// The last argument must be true for masks, or a missing mask would come back as the magenta
// picture. The arrows alternate picture and mask from skin_pic::arrows on: +4 is the sw arrow, +5
// its mask.
SKIN_INDEXED(skin_get_cards, skin_pic::decks, skin_pic::deck_count, false)
SKIN_PICTURE(skin_get_cardback, skin_pic::cardback, false)
SKIN_PICTURE(skin_get_smallcardback, skin_pic::smallcardback, false)
SKIN_PICTURE(skin_get_smallcardmask, skin_pic::smallcardmask, true)
SKIN_INDEXED(skin_get_chip, skin_pic::chips, skin_pic::chip_count, false)
SKIN_INDEXED(skin_get_cchip, skin_pic::cent_chips, skin_pic::cent_chip_count, false)
SKIN_PICTURE(skin_get_chipmask, skin_pic::chipmask, true)
SKIN_PICTURE(skin_get_dealerchip, skin_pic::dealer, false)
SKIN_PICTURE(skin_get_dealermask, skin_pic::dealermask, true)
SKIN_PICTURE(skin_get_statemask, skin_pic::statemask, true)
SKIN_PICTURE(skin_get_statecircle, skin_pic::statecircle, false)
SKIN_PICTURE(skin_get_statecirclemask, skin_pic::statecirclemask, true)
SKIN_PICTURE(skin_get_rect, skin_pic::rect, false)
SKIN_PICTURE(skin_get_rectmask, skin_pic::rectmask, true)
SKIN_PICTURE(skin_get_flash, skin_pic::flash, false)
SKIN_PICTURE(skin_get_flashmask, skin_pic::flashmask, true)
SKIN_PICTURE(skin_get_gnotes, skin_pic::gnotes, false)
SKIN_PICTURE(skin_get_gnotesmask, skin_pic::gnotesmask, true)
SKIN_PICTURE(skin_get_bannerback, skin_pic::bannerback, false)
SKIN_PICTURE(skin_get_bannermask, skin_pic::bannermask, true)
SKIN_PICTURE(skin_get_bannerback1, skin_pic::bannerback1, false)
SKIN_PICTURE(skin_get_bannermask1, skin_pic::bannermask1, true)
SKIN_PICTURE(skin_get_chatbanner, skin_pic::chatbanner, false)
SKIN_PICTURE(skin_get_chatbannermask, skin_pic::chatbannermask, true)
SKIN_PICTURE(skin_get_smileysback, skin_pic::smileysback, false)
SKIN_PICTURE(skin_get_smileysmask, skin_pic::smileysmask, true)
SKIN_PICTURE(skin_get_arrow_nw, skin_pic::arrows + 0, false)
SKIN_PICTURE(skin_get_arrow_nwmask, skin_pic::arrows + 1, true)
SKIN_PICTURE(skin_get_arrow_ne, skin_pic::arrows + 2, false)
SKIN_PICTURE(skin_get_arrow_nemask, skin_pic::arrows + 3, true)
SKIN_PICTURE(skin_get_arrow_sw, skin_pic::arrows + 4, false)
SKIN_PICTURE(skin_get_arrow_swmask, skin_pic::arrows + 5, true)
SKIN_PICTURE(skin_get_arrow_se, skin_pic::arrows + 6, false)
SKIN_PICTURE(skin_get_arrow_semask, skin_pic::arrows + 7, true)

const wxImage& skin_get_state(bool small, int state)
{
  static bool reported = false;
  const char* signature = "wxImage& skin_get_state(bool, int)";
  // The plates lie in one block per language, which is why this accessor is written out instead of
  // using SKIN_INDEXED. With 16 states per language, language 2 and state 3 give states + 32 + 3.
  const int number = skin_pic::states + skin_pic::states_per_language * language_index() +
                     checked(state, skin_pic::states_per_language, signature);
  return pick(small, number, false, reported, signature);
}
