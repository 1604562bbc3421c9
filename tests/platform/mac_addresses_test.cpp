#include "platform/mac_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using mac = std::array<uint8_t, 6>;

adapter_t adapter(const char* name, unsigned index, bool physical, std::vector<uint8_t> address)
{
  return adapter_t{name, index, physical, std::move(address)};
}

std::vector<mac> pick(const std::vector<adapter_t>& adapters, unsigned n)
{
  std::unique_ptr<uint8_t[][6]> slots(new uint8_t[n][6]);
  for (unsigned i = 0; i < n; ++i) std::fill(slots[i], slots[i] + 6, 0xEE);
  pick_mac_addresses(adapters, n, slots.get());
  std::vector<mac> result;
  for (unsigned i = 0; i < n; ++i) {
    const uint8_t* s = slots[i];
    result.push_back({s[0], s[1], s[2], s[3], s[4], s[5]});
  }
  return result;
}

const std::vector<uint8_t> card = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<uint8_t> card2 = {0x02, 0x42, 0xAC, 0x11, 0x00, 0x02};
const mac zero{};

TEST(MacAddresses, PicksRealAdaptersInListOrder)
{
  testing::internal::CaptureStdout();
  struct Case {
    const char* what;
    std::vector<adapter_t> adapters;
    unsigned n;
    std::vector<mac> expected;
  };
  const std::vector<Case> cases = {
      {"pseudo adapter first",
       {adapter("ppp", 1, false, {0x00, 0x53, 0x45, 0x00, 0x00, 0x00}), adapter("eth0", 2, true, card)},
       2,
       {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, zero}},
      {"second pseudo adapter and zero addresses skipped",
       {adapter("lo", 1, false, {0, 0, 0, 0, 0, 0}), adapter("ras", 2, false, {0x44, 0x45, 0x53, 0x54, 0, 0}),
        adapter("tun0", 3, false, {}), adapter("eth0", 4, true, card), adapter("lo2", 5, false, {0, 0, 0, 0, 0, 0})},
       3,
       {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, zero, zero}},
      {"short address padded, long one cut",
       {adapter("gre", 1, false, {1, 2, 3, 4}), adapter("ib", 2, false, {9, 8, 7, 6, 5, 4, 3, 2})},
       2,
       {{1, 2, 3, 4, 0, 0}, {9, 8, 7, 6, 5, 4}}},
      {"more adapters than slots",
       {adapter("eth0", 1, true, card), adapter("eth1", 2, true, card2), adapter("eth2", 3, true, {7, 7, 7, 7, 7, 7})},
       2,
       {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {0x02, 0x42, 0xAC, 0x11, 0x00, 0x02}}},
      {"no adapters", {}, 2, {zero, zero}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pick(c.adapters, c.n), c.expected);
  }
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("idx=0, n=2, padapter="), std::string::npos);
}

TEST(MacAddresses, PhysicalAdaptersFirstByIndex)
{
  std::vector<adapter_t> adapters = {
      adapter("docker0", 5, false, card2), adapter("wlan0", 3, true, {3, 3, 3, 3, 3, 3}),
      adapter("lo", 1, false, {}), adapter("eth0", 2, true, card), adapter("veth1", 4, false, {4, 4, 4, 4, 4, 4}),
  };
  order_adapters(adapters);
  std::vector<std::string> names;
  for (const auto& a : adapters) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"eth0", "wlan0", "lo", "veth1", "docker0"}));
}

TEST(MacAddresses, RealQueryNeverReportsLoopback)
{
  for (const adapter_t& a : list_adapters())
    if (a.name == "lo") {
      EXPECT_FALSE(a.physical);
    }
  uint8_t slots[4][6];
  testing::internal::CaptureStdout();
  get_mac_addresses(4, slots);
  testing::internal::GetCapturedStdout();
  bool zero_seen = false;
  for (auto& s : slots) {
    bool zero_slot = std::all_of(s, s + 6, [](uint8_t b) { return b == 0; });
    // Filled slots come first; after the first empty one all are empty.
    if (zero_seen) {
      EXPECT_TRUE(zero_slot);
    }
    zero_seen = zero_seen || zero_slot;
  }
}

}  // namespace
