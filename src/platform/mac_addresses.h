// Hardware addresses of the machine's network adapters, which the login
// sends to identify the machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct adapter_t {
  std::string name;
  unsigned index = 0;              // the system's interface index
  bool physical = false;           // backed by a device, not a virtual link
  std::vector<uint8_t> address;    // hardware address, any length
};

// Every adapter with a link-layer address, in the system's order.
std::vector<adapter_t> list_adapters();

// Physical adapters first, each group by interface index: virtual links
// (bridges, containers, tunnels) come and go and must not move the real
// card out of the first slot.
void order_adapters(std::vector<adapter_t>& adapters);

// Fills n 6-byte slots from the list, skipping the dial-up pseudo adapters
// and all-zero addresses; a shorter address is padded with zeros, a longer
// one cut. Unfilled slots are zero.
void pick_mac_addresses(const std::vector<adapter_t>& adapters, unsigned n, uint8_t (*out)[6]);

// The system's adapters, ordered and picked as above.
void get_mac_addresses(unsigned n, uint8_t (*out)[6]);
