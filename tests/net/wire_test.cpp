#include "net/wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

tableEventIn client_header()
{
  tableEventIn h;
  h.w[0] = 20;
  h.set_id(0x0000000A00000401ull);
  h.w[3] = -1;
  h.w[4] = 0x01020304;
  h.w[5] = 7;
  return h;
}

TEST(Wire, ClientRecordLayout)
{
  struct Case {
    const char* name;
    std::string payload;
    size_t size;
  } cases[] = {
      {"no payload", "", 24},
      {"one byte", "x", 29},
      {"five bytes", "hello", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tableEventIn h = client_header();
    const tableEventIn before = h;
    std::vector<uint8_t> out;
    ASSERT_TRUE(encode_client_record(h, c.payload.data(), int(c.payload.size()), out));
    ASSERT_EQ(out.size(), c.size);
    EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0);  // caller's header unchanged
    const uint32_t w0 = get_le32(&out[0]);
    EXPECT_EQ(w0 & ~kPayloadFlag, 20u);
    EXPECT_EQ((w0 & kPayloadFlag) != 0, !c.payload.empty());
    // Words 1 to 5 little-endian, in order.
    const uint8_t expected_w4[] = {0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(&out[16], expected_w4, 4), 0);
    EXPECT_EQ(get_le32(&out[4]), 0x401u);
    EXPECT_EQ(get_le32(&out[8]), 0xAu);
    EXPECT_EQ(get_le32(&out[12]), 0xFFFFFFFFu);
    if (!c.payload.empty()) {
      EXPECT_EQ(get_le32(&out[24]), c.payload.size());
      EXPECT_EQ(std::string(out.begin() + 28, out.end()), c.payload);
    }
  }
}

TEST(Wire, ClientRecordRefusesBadLengths)
{
  const tableEventIn h = client_header();
  std::vector<uint8_t> out{1, 2, 3};
  EXPECT_FALSE(encode_client_record(h, "x", -1, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(encode_client_record(h, nullptr, 4, out));
  EXPECT_FALSE(encode_client_record(h, "x", int(kMaxPayload) + 1, out));
  EXPECT_TRUE(encode_client_record(h, nullptr, 0, out));  // payload ignored at 0
  EXPECT_EQ(out.size(), 24u);
}

TEST(Wire, ServerRecordRoundTrip)
{
  tableEventOut h;
  for (int i = 0; i < 8; ++i) h.w[i] = i * 1000 + 1;
  h.w[0] = 1021;

  auto plain = encode_server_record(h, nullptr, 0);
  ASSERT_EQ(plain.size(), 32u);
  EXPECT_EQ(decode_server_header(plain.data()).w[0], 1021);

  auto empty = encode_server_record(h, nullptr, 0, true);  // bit 31 with length 0
  ASSERT_EQ(empty.size(), 36u);
  EXPECT_EQ(uint32_t(decode_server_header(empty.data()).w[0]), 1021u | kPayloadFlag);
  EXPECT_EQ(get_le32(&empty[32]), 0u);

  auto full = encode_server_record(h, "abc", 3);
  ASSERT_EQ(full.size(), 39u);
  const tableEventOut back = decode_server_header(full.data());
  for (int i = 1; i < 8; ++i) EXPECT_EQ(back.w[i], h.w[i]);
  EXPECT_EQ(std::string(full.begin() + 36, full.end()), "abc");
}

TEST(Wire, HeaderIds)
{
  tableEventOut h;
  h.set_id(0xFFFFFFFF00000001ull);
  EXPECT_EQ(h.w[1], 1);
  EXPECT_EQ(h.w[2], -1);
  EXPECT_EQ(h.id(), 0xFFFFFFFF00000001ull);
}

}  // namespace
