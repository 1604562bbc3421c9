// The skin repository: the pictures of tables, cards, chips and plates,
// decoded once at start-up, in a normal and a small size ("small/").
// Read through skin_get_* (skin_images.h) and skin_get_inline_image
// (skin_inline.h). Created and read on the GUI thread only.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

// Picture numbers: the place of each picture in the repository.
namespace skin_pic {
constexpr int decks = 1;             // 1..5: decks 0..4, 52 faces side by side
constexpr int cardback = 6;
constexpr int smallcardback = 7;
constexpr int smallcardmask = 8;
constexpr int chips = 9;             // 9..20, largest denomination first
constexpr int cent_chips = 21;       // 21..23: c25, c5, c1
constexpr int chipmask = 24;         // one mask for every chip
constexpr int dealer = 25;
constexpr int dealermask = 26;
constexpr int states = 27;           // 27 + 16 x language + state
constexpr int statemask = 107;
constexpr int statecircle = 108;
constexpr int statecirclemask = 109;
constexpr int rect = 110;
constexpr int rectmask = 111;
constexpr int flash = 112;
constexpr int flashmask = 113;
constexpr int gnotes = 114;
constexpr int gnotesmask = 115;
constexpr int bannerback = 116;
constexpr int bannermask = 117;
constexpr int bannerback1 = 118;
constexpr int bannermask1 = 119;
constexpr int chatbanner = 120;
constexpr int chatbannermask = 121;
constexpr int smileysback = 122;     // never loaded
constexpr int smileysmask = 123;     // never loaded
constexpr int arrows = 124;          // nw, nw mask, ne, ne mask, sw, sw mask, se, se mask
constexpr int smileys = 132;
constexpr int lock = 133;
constexpr int lockn = 134;
constexpr int chat_cards = 135;
constexpr int count = 136;           // numbers run 1..135

constexpr int languages = 5;         // en, ro, hu, de, bg
constexpr int states_per_language = 16;
constexpr int chip_count = 12;
constexpr int cent_chip_count = 3;
constexpr int deck_count = 5;
}  // namespace skin_pic

// File names the repository reads (also checked by the skin lint test).
extern const char* const skin_deck_files[skin_pic::deck_count];
extern const char* const skin_chip_names[skin_pic::chip_count + skin_pic::cent_chip_count];
extern const char* const skin_state_names[skin_pic::states_per_language];
extern const char* const skin_language_codes[skin_pic::languages];

class CSkinRep {
public:
  // The pictures of the directory `dir` (native form). Each is decoded the
  // first time it is asked for (most are never shown in a session: the other
  // decks, the other languages' plates, the small table's pictures). Missing
  // or undecodable files leave their picture empty; nothing is reported.
  explicit CSkinRep(const wxString& dir);
  virtual ~CSkinRep();
  CSkinRep(const CSkinRep&) = delete;
  CSkinRep& operator=(const CSkinRep&) = delete;

  // Picture `number` (1..135); an empty image for any other number. GUI
  // thread only (the first call decodes).
  const wxImage& picture(int number) const;

private:
  // How picture `number` is made, once.
  wxImage make(int number) const;

  wxString dir_;
  mutable wxImage pictures_[skin_pic::count];
  mutable bool made_[skin_pic::count] = {};
};

// Start-up: (re)creates both repositories from the skin directory and its
// "small" subdirectory and fills the card-code lists.
void skin_init();
// Shut-down: deletes both repositories (safe to call twice).
void skin_done();

// The repositories; null before skin_init and after skin_done.
const CSkinRep* skin_normal_rep();
const CSkinRep* skin_small_rep();
