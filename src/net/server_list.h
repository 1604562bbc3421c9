// The game-server list and its cursor. An entry is "[name@]a.b.c.d:port": a
// dotted IPv4 address (never resolved) and a port, optionally preceded by
// the host name the server's certificate must carry (also sent as SNI).
// Without a name the certificate must carry the IP address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct server_entry_t {
  std::string name;     // certificate name; empty: check the address
  std::string address;  // dotted IPv4
  uint16_t port = 0;

  // What the peer's certificate is checked against.
  const std::string& peer_name() const { return name.empty() ? address : name; }
};

// False for anything but the form above (bad address, port 0 or > 65535).
bool parse_server_entry(const std::string& text, server_entry_t& entry);

class CServerList {
public:
  explicit CServerList(std::vector<std::string> entries = {});

  // The current entry (the cursor wraps to 0 past the end). With a test
  // server set (LOCAL_TEST), that server on port 34445 whatever the list
  // says. False when the entry cannot be parsed.
  bool get_server_address(server_entry_t& entry);
  void next_server();
  size_t cursor() const { return m_cursor; }
  size_t size() const { return m_entries.size(); }

  // LOCAL_TEST: every attempt goes to `address` ("[name@]a.b.c.d").
  void set_test_server(const std::string& address) { m_test_server = address; }

private:
  std::vector<std::string> m_entries;
  size_t m_cursor = 0;
  std::string m_test_server;
};

inline constexpr uint16_t kTestServerPort = 34445;
