/*
 * Builds the list of login addresses in three steps: list_adapters reads the link-layer entries
 * from the system, order_adapters sorts them, and pick_mac_addresses copies them into fixed 6-byte
 * slots. The order decides which adapter lands in which slot, so sorting has to come before
 * picking.
 */
#include "platform/mac_addresses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Addresses of the dial-up pseudo adapters, never reported.
const uint8_t pseudo_adapters[2][6] = {
    {0x00, 0x53, 0x45, 0x00, 0x00, 0x00},
    {0x44, 0x45, 0x53, 0x54, 0x00, 0x00},
};

// The name becomes part of a path, so one that is empty, holds a slash or is a dot entry is turned
// down before sysfs is asked.
bool has_device(const std::string& name)
{
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  return access(("/sys/class/net/" + name + "/device").c_str(), F_OK) == 0;
}

}  // namespace

std::vector<adapter_t> list_adapters()
{
  std::vector<adapter_t> adapters;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return adapters;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    // getifaddrs also lists an interface's IP addresses and may give entries with no address; only
    // the AF_PACKET ones carry the hardware address.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || !it->ifa_name) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    adapter_t a;
    a.name = it->ifa_name;
    a.index = static_cast<unsigned>(ll->sll_ifindex);
    a.physical = has_device(a.name);
    // The reported length is capped to the array it is read from.
    size_t len = std::min<size_t>(ll->sll_halen, sizeof ll->sll_addr);
    a.address.assign(ll->sll_addr, ll->sll_addr + len);
    adapters.push_back(std::move(a));
  }
  freeifaddrs(list);
  return adapters;
}

void order_adapters(std::vector<adapter_t>& adapters)
{
  // With indexes 1 (virtual), 3 and 2 (physical) the result is 2, 3, 1.
  std::stable_sort(adapters.begin(), adapters.end(), [](const adapter_t& a, const adapter_t& b) {
    if (a.physical != b.physical) return a.physical;
    return a.index < b.index;
  });
}

void pick_mac_addresses(const std::vector<adapter_t>& adapters, unsigned n, uint8_t (*out)[6])
{
  for (unsigned i = 0; i < n; ++i) std::memset(out[i], 0, 6);
  unsigned idx = 0;
  for (const adapter_t& a : adapters) {
    if (idx >= n) break;
    uint8_t address[6] = {};
    if (!a.address.empty()) std::memcpy(address, a.address.data(), std::min<size_t>(a.address.size(), 6));
    if (std::memcmp(address, pseudo_adapters[0], 6) == 0 || std::memcmp(address, pseudo_adapters[1], 6) == 0)
      continue;
    // The debug output (this layer sits below common/debug.h).
    std::printf("idx=%d, n=%d, padapter=%p\n", static_cast<int>(idx), static_cast<int>(n),
                static_cast<const void*>(&a));
    std::fflush(stdout);
    // Copied before the zero test: an all-zero address leaves idx where it is, so the next adapter
    // overwrites the same slot, or the slot simply stays zero.
    std::memcpy(out[idx], address, 6);
    if (std::any_of(address, address + 6, [](uint8_t b) { return b != 0; })) ++idx;
  }
}

void get_mac_addresses(unsigned n, uint8_t (*out)[6])
{
  std::vector<adapter_t> adapters = list_adapters();
  order_adapters(adapters);
  pick_mac_addresses(adapters, n, out);
}
