/*
 * Decides whether a seat may show its player's picture, asks the lobby link for it and resamples
 * it to the seat's frame.
 */
#include "table/seat_picture.h"

#include "table/seat_menu.h"
#include "table/table_model.h"

bool seat_picture_allowed(const CTableLobbyLink& lobby, const wxString& player)
{
  if (!lobby.is_logged_in()) return true;
  if (!lobby.option("opt_images")) return false;
  return lobby.settings_value(lobby.login_name() + "_image", player) != kBlocked;
}

bool seat_picture(CTableLobbyLink& lobby, const pokerSeatState& seat, wxImage& picture)
{
  picture = wxImage();
  if (seat.is_free() || seat.name.empty() || !seat_picture_allowed(lobby, seat.name)) return false;
  wxImage found;
  // On failure `picture` stays the invalid image set above, so the caller never keeps an earlier
  // player's picture.
  if (!lobby.player_image(seat.user_id, seat.picture_id, found) || !found.IsOk()) return false;
  picture = found;
  return true;
}

wxImage fit_seat_picture(const wxImage& picture, const wxSize& frame)
{
  if (!picture.IsOk() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || frame.x <= 0 || frame.y <= 0)
    return wxImage();
  // Scale() does not keep proportions: 100x50 in an 80x80 frame comes out as 80x80.
  wxImage out = picture.GetSize() == frame ? picture.Copy() : picture.Scale(frame.x, frame.y, wxIMAGE_QUALITY_HIGH);
  // The seat's mask shapes it; an alpha channel of its own would not show.
  if (out.HasAlpha()) out.ClearAlpha();
  return out;
}
