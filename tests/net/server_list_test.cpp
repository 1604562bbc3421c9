#include "net/server_list.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "net/connect_thread.h"
#include "room_config.h"

namespace {

TEST(ServerList, ParsesEntries)
{
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    const char* address;
    int port;
  } cases[] = {
      {"127.0.0.1:443", true, "", "127.0.0.1", 443},
      {"localhost@127.0.0.1:7443", true, "localhost", "127.0.0.1", 7443},
      {"10.1.2.3:65535", true, "", "10.1.2.3", 65535},
      {"127.0.0.1", false, "", "", 0},
      {"127.0.0.1:", false, "", "", 0},
      {"127.0.0.1:0", false, "", "", 0},
      {"127.0.0.1:65536", false, "", "", 0},
      {"127.0.0.1:44x", false, "", "", 0},
      {"127.0.0.1:-1", false, "", "", 0},
      {"game.example:443", false, "", "", 0},  // never resolved
      {"@127.0.0.1:443", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    server_entry_t e;
    ASSERT_EQ(parse_server_entry(c.text, e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.address, c.address);
    EXPECT_EQ(e.port, c.port);
    EXPECT_EQ(e.peer_name(), *c.name ? c.name : c.address);
  }
}

TEST(ServerList, CursorWrapsAndTestServerWins)
{
  CServerList list({"127.0.0.1:1001", "127.0.0.1:1002"});
  server_entry_t e;
  std::vector<int> ports;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(list.get_server_address(e));
    ports.push_back(e.port);
    list.next_server();
  }
  EXPECT_EQ(ports, (std::vector<int>{1001, 1002, 1001, 1002, 1001}));

  list.set_test_server("127.0.0.2");
  ASSERT_TRUE(list.get_server_address(e));
  EXPECT_EQ(e.address, "127.0.0.2");
  EXPECT_EQ(e.port, kTestServerPort);
}

TEST(ServerList, LocalTestSwitchesToTheTestServer)
{
  unsetenv("LOCAL_TEST");
  connect_config_t normal = default_connect_config();
  EXPECT_EQ(normal.servers, (std::vector<std::string>{room::game_servers[0], room::game_servers[1]}));
  EXPECT_TRUE(normal.test_server.empty());
  setenv("LOCAL_TEST", "1", 1);
  EXPECT_EQ(default_connect_config().test_server, room::test_server);
  unsetenv("LOCAL_TEST");
}

}  // namespace
