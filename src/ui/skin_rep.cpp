// Loading the skin repository.
#include "ui/skin_rep.h"

#include "common/skin_path.h"
#include "ui/skin_inline.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <memory>

const char* const skin_deck_files[skin_pic::deck_count] = {
    "cards_normal.png", "cards_4color.png", "cards_morvask.png", "cards_hhj.png", "cards_small.png"};
const char* const skin_chip_names[skin_pic::chip_count + skin_pic::cent_chip_count] = {
    "5m", "1m", "500k", "100k", "25k", "5k", "1k", "500", "100", "25", "5", "1", "c25", "c5", "c1"};
const char* const skin_state_names[skin_pic::states_per_language] = {
    "empty", "none", "ante", "sb",    "sbbb", "bb",    "waitbb", "bringin",
    "bet",   "call", "check", "fold", "muck", "raise", "sitout", "reserved"};
const char* const skin_language_codes[skin_pic::languages] = {"en", "ro", "hu", "de", "bg"};

namespace {

std::unique_ptr<CSkinRep> normal_rep;
std::unique_ptr<CSkinRep> small_rep;

wxString path_in(const wxString& dir, const wxString& file) { return skin_native_path(dir + "/" + file); }

bool is_file(const wxString& path) { return wxFileName::FileExists(path); }

// A picture of the skin; empty when the file is missing or does not decode.
wxImage load_picture(const wxString& path)
{
  wxImage image;
  if (!is_file(path)) return image;
  wxLogNull quiet;  // a broken file is an empty slot, not a message box
  if (!image.LoadFile(path, wxBITMAP_TYPE_ANY)) image = wxImage();
  return image;
}

}  // namespace

CSkinRep::CSkinRep(const wxString& dir) : dir_(dir) { skin_load_smileys(); }

wxImage CSkinRep::make(int number) const
{
  using namespace skin_pic;
  auto load = [&](const wxString& file) { return load_picture(path_in(dir_, file)); };
  // A missing picture can still have its mask file ("chip_dealer.png"
  // absent, "dealermask.bmp" present): the mask is loaded from it.
  auto mask = [&](int of, const wxString& mask_file) {
    const wxImage& picture_of = picture(of);
    if (!picture_of.IsOk()) return load(mask_file);
    wxImage m;
    skin_make_mask(m, picture_of, mask_file, dir_, 1);
    return m;
  };
  static const char* const arrow_names[] = {"nw", "ne", "sw", "se"};

  if (number >= decks && number < decks + deck_count) return load(skin_deck_files[number - decks]);
  if (number >= chips && number < chips + chip_count + cent_chip_count)
    return load(wxString::Format("chip_%s.png", skin_chip_names[number - chips]));
  if (number >= states && number < states + states_per_language * languages) {
    // A language without its own plate uses the English one; the existence
    // of the language's file decides, so a broken file is not replaced.
    const int lang = (number - states) / states_per_language, s = (number - states) % states_per_language;
    const wxString own = path_in(dir_, wxString::Format("state_%s_%s.png", skin_language_codes[lang], skin_state_names[s]));
    if (lang == 0 || is_file(own)) return load_picture(own);
    return picture(states + s);
  }
  if (number >= arrows && number < arrows + 8) {
    const int a = (number - arrows) / 2;
    if ((number - arrows) % 2 == 0) return load(wxString::Format("arrow_%s.bmp", arrow_names[a]));
    return mask(arrows + 2 * a, wxString::Format("arrow_%smask.bmp", arrow_names[a]));
  }
  switch (number) {
    case cardback: return load("cardback.png");
    case smallcardback: return load("cardsmall.png");
    case smallcardmask: return mask(smallcardback, "cardsmallmask.bmp");
    case chipmask: return mask(chips, "chipmask.bmp");
    case dealer: return load("chip_dealer.png");
    case dealermask: return mask(dealer, "dealermask.bmp");
    case statemask: return load("state_mask.png");
    case statecircle: return load("state_circle.png");
    case statecirclemask: return mask(statecircle, "state_circlemask.bmp");
    case rect: return load("rect.png");
    case rectmask: return mask(rect, "rectmask.bmp");
    case flash: return load("flash.png");
    case flashmask: return mask(flash, "flashmask.bmp");
    case gnotes: return load("note.png");
    case gnotesmask: return mask(gnotes, "notemask.bmp");
    case bannerback: return load("bannerback.png");
    case bannermask: return mask(bannerback, "bannermask.bmp");
    case bannerback1: return load("bannerback1.png");
    case bannermask1: return mask(bannerback1, "bannermask1.bmp");
    case chatbanner: return load("chatbanner.bmp");
    case chatbannermask: return mask(chatbanner, "chatbannermask.bmp");
    case smileys: return load("smileys.png");
    case lock: return load("lock.png");
    case lockn: return load("lockn.png");
    case chat_cards: return load("cards_chat.png");
    default: return wxImage();
  }
}

CSkinRep::~CSkinRep() = default;

const wxImage& CSkinRep::picture(int number) const
{
  static const wxImage none;
  if (number <= 0 || number >= skin_pic::count) return none;
  if (!made_[number]) {
    made_[number] = true;  // first: a mask asks for its picture, never the other way round
    pictures_[number] = make(number);
  }
  return pictures_[number];
}

void skin_init()
{
  skin_done();
  normal_rep = std::make_unique<CSkinRep>(skin_native_path(skin_get_dir()));
  small_rep = std::make_unique<CSkinRep>(skin_native_path(skin_get_dir() + "/small"));
  // Filled afresh, so a second call does not double the lists.
  skin_fill_card_codes();
}

void skin_done()
{
  normal_rep.reset();
  small_rep.reset();
}

const CSkinRep* skin_normal_rep() { return normal_rep.get(); }
const CSkinRep* skin_small_rep() { return small_rep.get(); }
