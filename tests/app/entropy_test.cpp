/*
 * Checks how eleven added bytes become one 32-bit number, how a full pool keeps mixing in new
 * bytes, and that a take without enough bytes returns 0 and removes nothing.
 */
#include "app/entropy.h"

#include <gtest/gtest.h>

namespace {

TEST(EntropyPool, NeedsElevenBytes)
{
  EntropyPool pool;
  for (int i = 0; i < 10; ++i) pool.add(static_cast<uint8_t>(i + 1));
  EXPECT_EQ(pool.take(), 0u);
  EXPECT_EQ(pool.count(), 10u);
  pool.add(1);
  EXPECT_NE(pool.take(), 0u);
  EXPECT_EQ(pool.count(), 0u);
}

TEST(EntropyPool, PacksLowBitsOfElevenBytes)
{
  EntropyPool pool;
  // Bytes above 7 contribute only their low bits: 9 -> 1, 250 -> 2, 15 -> 7, 255 -> 3.
  for (uint8_t b : {9, 250, 3, 4, 5, 6, 15, 0, 1, 2, 255}) pool.add(b);
  uint32_t expected = 0;
  const uint32_t groups[10] = {1, 2, 3, 4, 5, 6, 7, 0, 1, 2};
  for (int i = 0; i < 10; ++i) expected |= groups[i] << (3 * i);
  // Ten groups of three bits fill bits 0 to 29, so the eleventh byte has room for two: 255 gives
  // 3.
  expected |= 3u << 30;
  EXPECT_EQ(pool.take(), expected);
}

TEST(EntropyPool, FullPoolMixesEveryByteAndShiftsOnTake)
{
  EntropyPool pool;
  for (size_t i = 0; i < EntropyPool::capacity; ++i) pool.add(static_cast<uint8_t>(i));
  auto before = pool.bytes();
  pool.add(0x5A);
  EXPECT_EQ(pool.count(), EntropyPool::capacity);
  for (size_t i = 0; i < EntropyPool::capacity; ++i) EXPECT_EQ(pool.bytes()[i], before[i] ^ 0x5A) << i;
  auto mixed = pool.bytes();
  pool.take();
  pool.take();
  // Two takes use 2 * 11 = 22 of the 128 bytes, so 106 remain and the old byte 22 becomes byte 0.
  EXPECT_EQ(pool.count(), 106u);
  for (size_t i = 0; i < 106; ++i) EXPECT_EQ(pool.bytes()[i], mixed[i + 22]) << i;
}

TEST(EntropyPool, ProcessWidePool)
{
  for (int i = 0; i < 11; ++i) entropy_add(7);
  // A 7 has its low three bits set, so eleven of them set all 32 bits.
  EXPECT_EQ(entropy_take(), 0xFFFFFFFFu);
  EXPECT_EQ(entropy_take(), 0u);
}

}  // namespace
