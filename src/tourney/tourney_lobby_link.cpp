/*
 * Holds the lobby pointer and password dialog the tournament windows use; the lobby is not owned,
 * so it must outlive its use or be reset to null.
 */
#include "tourney/tourney_lobby_link.h"

namespace {
CTourneyLobby* g_lobby = nullptr;

tourney_password_dialog_t& password_dialog()
{
  static tourney_password_dialog_t dialog;
  return dialog;
}
}  // namespace

void set_tourney_lobby(CTourneyLobby* lobby) { g_lobby = lobby; }
CTourneyLobby* tourney_lobby() { return g_lobby; }

void set_tourney_password_dialog(tourney_password_dialog_t dialog) { password_dialog() = std::move(dialog); }
const tourney_password_dialog_t& tourney_password_dialog() { return password_dialog(); }
