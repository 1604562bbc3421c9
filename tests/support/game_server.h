// The development room's scripted game server (GameServer), with the room's
// generated certificate as the tests' default.
#pragma once

#include <string>
#include <utility>

#include "morvask_gameserver/game_server.h"
#include "support/tls_test_server.h"

class TestGameServer : public GameServer {
public:
  explicit TestGameServer(std::string cert_file = devroom_file("server.pem"),
                          std::string key_file = devroom_file("server.key"))
      : GameServer(std::move(cert_file), std::move(key_file))
  {
  }
};
