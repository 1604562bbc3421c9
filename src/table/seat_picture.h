// Which picture a seat shows: the player's own picture when the viewer lets
// it through, else none (the seat keeps its plain name plate). Plain logic
// over the lobby link, so it runs without a display.
//
// GUI thread only (the lobby link is).
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class CTableLobbyLink;
struct pokerSeatState;

// Whether the viewer lets the seat of `player` show a picture: always while
// nobody is logged in; once logged in, only with the option "opt_images" on
// and the player not "blocked" in the block list "<login>_image".
bool seat_picture_allowed(const CTableLobbyLink& lobby, const wxString& player);

// The picture of a taken seat, as the lobby has it: false for a free seat,
// a picture not allowed, or one the lobby does not hold yet (asking makes the
// lobby fetch it; the window hears of it through picture_loaded).
bool seat_picture(CTableLobbyLink& lobby, const pokerSeatState& seat, wxImage& picture);

// The picture scaled to the seat's picture frame (the state mask's size);
// an invalid image when either is empty. Always a copy: the lobby's picture
// stays as it is.
wxImage fit_seat_picture(const wxImage& picture, const wxSize& frame);
