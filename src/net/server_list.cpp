/*
 * Parses server entries and hands out the one under a wrapping cursor. get_server_address stays on
 * the same entry, even one that fails to parse, until next_server moves on.
 */
#include "net/server_list.h"

#include <arpa/inet.h>

#include <cstdlib>

#include "common/debug.h"

bool parse_server_entry(const std::string& text, server_entry_t& entry)
{
  // A false return can leave the entry partly filled, so it is usable only after true.
  entry = server_entry_t{};
  std::string rest = text;
  const size_t at = rest.find('@');
  if (at != std::string::npos) {
    entry.name = rest.substr(0, at);
    rest = rest.substr(at + 1);
    if (entry.name.empty()) return false;
  }
  const size_t colon = rest.find(':');
  if (colon == std::string::npos) return false;
  entry.address = rest.substr(0, colon);
  in_addr addr;
  if (inet_pton(AF_INET, entry.address.c_str(), &addr) != 1) return false;
  const std::string port = rest.substr(colon + 1);
  // Digits only, because strtol would also take a sign or leading blanks; five digits keep the
  // value under 100000 before the range test.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const long value = std::strtol(port.c_str(), nullptr, 10);
  if (value <= 0 || value > 65535) return false;
  entry.port = uint16_t(value);
  return true;
}

CServerList::CServerList(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

bool CServerList::get_server_address(server_entry_t& entry)
{
  if (m_cursor >= m_entries.size()) m_cursor = 0;
  // The empty test guards the index: without entries, cursor 0 is already out of range.
  const std::string text = !m_test_server.empty() ? m_test_server + ":" + std::to_string(kTestServerPort)
                           : m_entries.empty()    ? std::string()
                                                  : m_entries[m_cursor];
  const bool ok = parse_server_entry(text, entry);
  if (ok) debug_print("host: '%s', port: %u\n", entry.address.c_str(), unsigned(entry.port));
  else debug_print("bad server entry '%s'\n", text.c_str());
  return ok;
}

void CServerList::next_server()
{
  ++m_cursor;
  if (m_cursor >= m_entries.size()) m_cursor = 0;
}
