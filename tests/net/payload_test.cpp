#include "net/payload.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 'A', 'b', 0, 'z', 0x80, 'x'};

TEST(PayloadReader, IntegersAreLittleEndianAtOffsets)
{
  CPayloadReader r(kBytes, sizeof kBytes, codepage_t::cp1250);
  EXPECT_EQ(r.u8(0), 0x01);
  EXPECT_EQ(r.i8(7), int8_t(0x88));
  EXPECT_EQ(r.u16(1), 0x0302);
  EXPECT_EQ(r.u32(0), 0x04030201u);
  EXPECT_EQ(r.i32(4), int32_t(0x88070605u));
  EXPECT_EQ(r.u64(0), 0x8807060504030201ull);
  EXPECT_EQ(r.i64(0), int64_t(0x8807060504030201ull));
  EXPECT_EQ(r.u8(13), 'x');  // last byte
  EXPECT_FALSE(r.is_short());
}

TEST(PayloadReader, ReadsPastTheEndAreShortAndSticky)
{
  struct Case {
    const char* name;
    std::function<void(CPayloadReader&)> read;
  } cases[] = {
      {"u8 at end", [](CPayloadReader& r) { EXPECT_EQ(r.u8(14), 0); }},
      {"u16 across end", [](CPayloadReader& r) { EXPECT_EQ(r.u16(13), 0); }},
      {"u32 across end", [](CPayloadReader& r) { EXPECT_EQ(r.u32(12), 0u); }},
      {"u64 across end", [](CPayloadReader& r) { EXPECT_EQ(r.u64(7), 0u); }},
      {"huge offset", [](CPayloadReader& r) { EXPECT_EQ(r.u32(SIZE_MAX - 1), 0u); }},
      {"bytes across end", [](CPayloadReader& r) { EXPECT_EQ(r.bytes(10, 5), ""); }},
      {"text from the end", [](CPayloadReader& r) { EXPECT_EQ(r.cstr(14, 4), ""); }},
      {"text cut by the end", [](CPayloadReader& r) { EXPECT_EQ(r.cstr(11, 10), "z\x80x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPayloadReader r(kBytes, sizeof kBytes, codepage_t::cp1250);
    c.read(r);
    EXPECT_TRUE(r.is_short());
    EXPECT_EQ(r.u8(0), 1);  // later good reads still work, the flag stays
    EXPECT_TRUE(r.is_short());
  }
  CPayloadReader none(nullptr, 10);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.u8(0), 0);
  EXPECT_TRUE(none.is_short());
}

TEST(PayloadReader, TextFieldsStopAtNulOrLimitAndDecode)
{
  CPayloadReader r(kBytes, sizeof kBytes, codepage_t::cp1250);
  EXPECT_EQ(r.cstr(8, 10), "Ab");        // NUL inside the field
  EXPECT_EQ(r.cstr(8, 1), "A");          // field limit, no NUL needed
  EXPECT_EQ(r.cstr(8, 0), "");
  EXPECT_EQ(r.text(12, 2), wxString::FromUTF8("\xE2\x82\xAC" "x"));  // 0x80 is the euro in 1250
  EXPECT_FALSE(r.is_short());
  CPayloadReader bg(kBytes, sizeof kBytes, codepage_t::cp1251);
  EXPECT_EQ(bg.text(7, 1), wxString::FromUTF8("\xE2\x82\xAC"));  // 0x88 in 1251
}

TEST(RecordWriter, FixedFieldsAndText)
{
  CRecordWriter w(24, codepage_t::cp1250);
  w.put_u32(0, 0x11223344);
  w.put_u16(4, 0xABCD);
  w.put_u8(6, 7);
  w.put_u64(8, 0x0102030405060708ull);
  w.put_text(16, wxString::FromUTF8("\xE2\x82\xAC" "abcdefgh"), 6);  // cut to 5 bytes + NUL
  w.put_i32(22, 1);  // passes the end: not written
  EXPECT_TRUE(w.overflow());
  CPayloadReader r(w.data().data(), w.data().size(), codepage_t::cp1250);
  EXPECT_EQ(r.u32(0), 0x11223344u);
  EXPECT_EQ(r.u16(4), 0xABCD);
  EXPECT_EQ(r.u8(6), 7);
  EXPECT_EQ(r.u64(8), 0x0102030405060708ull);
  EXPECT_EQ(r.text(16, 6), wxString::FromUTF8("\xE2\x82\xAC" "abcd"));
  EXPECT_EQ(r.u16(22), 0);

  CRecordWriter a(0, codepage_t::cp1250);
  a.append_u32(5);
  a.append_text("hi");
  a.append_bytes("\x01\x02", 2);
  EXPECT_EQ(a.size(), 4 + 3 + 2);
  EXPECT_FALSE(a.overflow());
  CPayloadReader ra(a.data().data(), a.data().size(), codepage_t::cp1250);
  EXPECT_EQ(ra.u32(0), 5u);
  EXPECT_EQ(ra.cstr(4, 10), "hi");
  EXPECT_EQ(ra.bytes(7, 2), "\x01\x02");
}

// Random reads over random payloads: nothing outside the buffer is touched
// (the sanitizers watch) and the short flag is set exactly when a read
// passes the end.
TEST(PayloadReader, RandomReadsStayInBounds)
{
  std::mt19937 rng(20261214);
  for (int round = 0; round < 20000; ++round) {
    const size_t size = rng() % 48;
    std::vector<uint8_t> heap(size);  // exact-size heap block: ASan sees one byte past
    for (auto& b : heap) b = uint8_t(rng() % 4 == 0 ? 0 : rng());
    CPayloadReader r(heap.data(), size, rng() % 2 ? codepage_t::cp1250 : codepage_t::cp1251);
    bool expect_short = false;
    for (int op = 0; op < 6; ++op) {
      const size_t off = rng() % 56;
      switch (rng() % 6) {
      case 0: r.u8(off); expect_short |= off + 1 > size; break;
      case 1: r.u16(off); expect_short |= off + 2 > size; break;
      case 2: r.u32(off); expect_short |= off + 4 > size; break;
      case 3: r.u64(off); expect_short |= off + 8 > size; break;
      case 4: {
        const size_t n = rng() % 12;
        r.bytes(off, n);
        expect_short |= off + n > size;
        break;
      }
      case 5: {
        const size_t max = rng() % 20;
        r.text(off, max);
        if (max > 0) {
          bool nul = false;
          for (size_t i = off; i < size && i < off + max; ++i) nul |= heap[i] == 0;
          expect_short |= off >= size || (!nul && off + max > size);
        }
        break;
      }
      }
      ASSERT_EQ(r.is_short(), expect_short) << "round " << round;
    }
  }
}

}  // namespace
