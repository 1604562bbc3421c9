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

CSkinRep::CSkinRep(const wxString& dir)
{
  using namespace skin_pic;
  auto load = [&](int number, const wxString& file) { pictures_[number] = load_picture(path_in(dir, file)); };
  // A missing picture can still have its mask file ("chip_dealer.png"
  // absent, "dealermask.bmp" present): the mask is loaded from it.
  auto mask = [&](int number, int of, const wxString& mask_file) {
    if (pictures_[of].IsOk())
      skin_make_mask(pictures_[number], pictures_[of], mask_file, dir, 1);
    else
      load(number, mask_file);
  };

  for (int d = 0; d < deck_count; ++d) load(decks + d, skin_deck_files[d]);
  load(cardback, "cardback.png");
  load(smallcardback, "cardsmall.png");
  mask(smallcardmask, smallcardback, "cardsmallmask.bmp");
  for (int c = 0; c < chip_count + cent_chip_count; ++c)
    load(chips + c, wxString::Format("chip_%s.png", skin_chip_names[c]));
  mask(chipmask, chips, "chipmask.bmp");
  load(dealer, "chip_dealer.png");
  mask(dealermask, dealer, "dealermask.bmp");

  // A language without its own plate uses the English one; the existence of
  // the language's file decides, so a broken file is not replaced.
  wxImage english[states_per_language];
  bool english_loaded[states_per_language] = {};
  for (int lang = 0; lang < languages; ++lang) {
    for (int s = 0; s < states_per_language; ++s) {
      const wxString own = path_in(dir, wxString::Format("state_%s_%s.png", skin_language_codes[lang], skin_state_names[s]));
      wxImage& slot = pictures_[states + states_per_language * lang + s];
      if (is_file(own)) {
        slot = load_picture(own);
      } else {
        if (!english_loaded[s]) {
          english[s] = load_picture(path_in(dir, wxString::Format("state_en_%s.png", skin_state_names[s])));
          english_loaded[s] = true;
        }
        slot = english[s];
      }
    }
  }
  load(statemask, "state_mask.png");
  load(statecircle, "state_circle.png");
  mask(statecirclemask, statecircle, "state_circlemask.bmp");
  load(rect, "rect.png");
  mask(rectmask, rect, "rectmask.bmp");
  load(flash, "flash.png");
  mask(flashmask, flash, "flashmask.bmp");
  load(gnotes, "note.png");
  mask(gnotesmask, gnotes, "notemask.bmp");
  load(bannerback, "bannerback.png");
  mask(bannermask, bannerback, "bannermask.bmp");
  load(bannerback1, "bannerback1.png");
  mask(bannermask1, bannerback1, "bannermask1.bmp");
  load(chatbanner, "chatbanner.bmp");
  mask(chatbannermask, chatbanner, "chatbannermask.bmp");
  const char* const arrow_names[] = {"nw", "ne", "sw", "se"};
  for (int a = 0; a < 4; ++a) load(arrows + 2 * a, wxString::Format("arrow_%s.bmp", arrow_names[a]));
  for (int a = 0; a < 4; ++a)
    mask(arrows + 2 * a + 1, arrows + 2 * a, wxString::Format("arrow_%smask.bmp", arrow_names[a]));
  load(smileys, "smileys.png");
  load(lock, "lock.png");
  load(lockn, "lockn.png");
  load(chat_cards, "cards_chat.png");

  skin_load_smileys();
}

CSkinRep::~CSkinRep() = default;

const wxImage& CSkinRep::picture(int number) const
{
  static const wxImage none;
  return number > 0 && number < skin_pic::count ? pictures_[number] : none;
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
