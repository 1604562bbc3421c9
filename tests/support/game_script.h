// Scenarios of the development room, played against a test's game server.
#pragma once

#include "morvask_gameserver/game_script.h"
#include "support/game_server.h"
