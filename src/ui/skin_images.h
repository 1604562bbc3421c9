// The repository pictures by role. `small` picks the small skin's picture
// when it has one, else the normal one; a picture and its mask are chosen
// independently. The reference stays valid until skin_done; callers copy or
// cut it and never change it. When neither repository holds the picture
// (a broken installation) the result is a magenta placeholder (masks: an
// opaque black one) that is safe to cut into 52 cards and to draw; the
// missing picture is reported once per accessor in the debug output.
#pragma once

#include <wx/image.h>

const wxImage& skin_get_cards(bool small, int deck);  // deck 0..4
const wxImage& skin_get_cardback(bool small);
const wxImage& skin_get_smallcardback(bool small);
const wxImage& skin_get_smallcardmask(bool small);
const wxImage& skin_get_chip(bool small, int i);      // 0..11, largest first
const wxImage& skin_get_cchip(bool small, int i);     // 0..2: c25, c5, c1
const wxImage& skin_get_chipmask(bool small);
const wxImage& skin_get_dealerchip(bool small);
const wxImage& skin_get_dealermask(bool small);
const wxImage& skin_get_state(bool small, int state);  // 0..15, current language
const wxImage& skin_get_statemask(bool small);
const wxImage& skin_get_statecircle(bool small);
const wxImage& skin_get_statecirclemask(bool small);
const wxImage& skin_get_rect(bool small);
const wxImage& skin_get_rectmask(bool small);
const wxImage& skin_get_flash(bool small);
const wxImage& skin_get_flashmask(bool small);
const wxImage& skin_get_gnotes(bool small);
const wxImage& skin_get_gnotesmask(bool small);
const wxImage& skin_get_bannerback(bool small);
const wxImage& skin_get_bannermask(bool small);
const wxImage& skin_get_bannerback1(bool small);
const wxImage& skin_get_bannermask1(bool small);
const wxImage& skin_get_chatbanner(bool small);
const wxImage& skin_get_chatbannermask(bool small);
const wxImage& skin_get_smileysback(bool small);
const wxImage& skin_get_smileysmask(bool small);
const wxImage& skin_get_arrow_nw(bool small);
const wxImage& skin_get_arrow_nwmask(bool small);
const wxImage& skin_get_arrow_ne(bool small);
const wxImage& skin_get_arrow_nemask(bool small);
const wxImage& skin_get_arrow_sw(bool small);
const wxImage& skin_get_arrow_swmask(bool small);
const wxImage& skin_get_arrow_se(bool small);
const wxImage& skin_get_arrow_semask(bool small);

// True for the placeholder returned for a missing picture or mask.
bool skin_is_placeholder(const wxImage& image);

// The interface language's index (0 en, 1 ro, 2 hu, 3 de, 4 bg) that picks
// the state plates. The languages module installs its getter at start-up;
// until then English is used. An index out of range reads as English.
void skin_set_language_source(int (*current_language_index)());
