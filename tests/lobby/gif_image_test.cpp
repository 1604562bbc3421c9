#include "lobby/gif_image.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <initializer_list>
#include <random>
#include <string>
#include <utility>

namespace {

// 6 x 4, not interlaced, palette red, green, blue, white; index (x + 2y) % 4.
const std::string kSmall(
    "\x47\x49\x46\x38\x37\x61\x06\x00\x04\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x2c\x00"
    "\x00\x00\x00\x06\x00\x04\x00\x00\x08\x10\x00\x01\x04\x10\x30\x40\x20\x41\x83\x05\x07\x26\x3c\xa8\x30\x20\x00"
    "\x3b",
    55);
// 20 x 17, interlaced, the same palette and pattern, index 3 transparent.
const std::string kInterlaced(
    "\x47\x49\x46\x38\x39\x61\x14\x00\x11\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x21\xf9"
    "\x04\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x14\x00\x11\x00\x40\x08\x3c\x00\x01\x04\x10\x30\x40\x20\x41\x83"
    "\x05\x07\x26\x3c\xa8\x10\xa1\xc3\x86\x10\x19\x4a\x5c\x48\xf1\xe1\x44\x8b\x15\x23\x66\xbc\xa8\x11\xa3\xc7\x8e"
    "\x20\x39\x8a\xdc\x48\x72\xe4\x47\x93\x21\x49\x9e\x54\x99\x72\xa5\xcb\x96\x30\x51\xca\x4c\x18\x10\x00\x3b",
    107);

const unsigned char kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

void expect_pattern(const wxImage& image, bool transparent_white)
{
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int index = (x + 2 * y) % 4;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(image.GetRed(x, y), kColours[index][0]);
      EXPECT_EQ(image.GetGreen(x, y), kColours[index][1]);
      EXPECT_EQ(image.GetBlue(x, y), kColours[index][2]);
      if (transparent_white) {
        EXPECT_EQ(image.GetAlpha(x, y), index == 3 ? 0 : 255);
      }
      if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace

TEST(GifImage, PlainAndInterlacedTransparentFrames)
{
  wxImage small;
  ASSERT_TRUE(decode_gif_first_frame(kSmall, small, 1000));
  EXPECT_EQ(small.GetSize(), wxSize(6, 4));
  EXPECT_FALSE(small.HasAlpha());
  expect_pattern(small, false);

  wxImage inter;
  ASSERT_TRUE(decode_gif_first_frame(kInterlaced, inter, 1000));
  EXPECT_EQ(inter.GetSize(), wxSize(20, 17));
  ASSERT_TRUE(inter.HasAlpha());
  expect_pattern(inter, true);

  wxImage untouched;
  EXPECT_FALSE(decode_gif_first_frame(kInterlaced, untouched, 20 * 17 - 1));  // over the pixel cap
  EXPECT_FALSE(untouched.IsOk());
}

// A large noisy picture fills the code table (12-bit codes, clear codes) and
// repeats strings: our decoder gives what the toolkit's gives for the
// toolkit's own (trusted) file.
TEST(GifImage, AgreesWithTheToolkitOnItsOwnFiles)
{
  wxImage source(160, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      source.SetRGB(x, y, uint8_t(x * 37 + y * 11), uint8_t((y * 53) ^ x), uint8_t(x < 80 ? 0 : x * y));
  wxImage paletted;
  wxPalette* palette = nullptr;
  ASSERT_TRUE(wxQuantize::Quantize(source, paletted, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
  paletted.SetPalette(*palette);
  delete palette;
  wxMemoryOutputStream out;
  ASSERT_TRUE(paletted.SaveFile(out, wxBITMAP_TYPE_GIF));
  std::string bytes(size_t(out.GetLength()), '\0');
  out.CopyTo(bytes.data(), bytes.size());

  wxMemoryInputStream in(bytes.data(), bytes.size());
  wxImage theirs;
  ASSERT_TRUE(theirs.LoadFile(in, wxBITMAP_TYPE_GIF));
  wxImage ours;
  ASSERT_TRUE(decode_gif_first_frame(bytes, ours, 1 << 20));
  ASSERT_EQ(ours.GetSize(), theirs.GetSize());
  EXPECT_EQ(0, memcmp(ours.GetData(), theirs.GetData(), size_t(160 * 120 * 3)));
}

TEST(GifImage, BrokenFilesAreRefusedWithoutReadingPastTheEnd)
{
  // Every prefix: nothing decodes (the pixels are cut short) and, under the
  // address sanitizer, nothing is read past the end.
  for (const std::string* full : {&kSmall, &kInterlaced}) {
    for (size_t n = 0; n + 2 < full->size(); ++n) {
      wxImage out;
      EXPECT_FALSE(decode_gif_first_frame(full->substr(0, n), out, 1000)) << n;
    }
  }
  // The file with bytes changed (all in one copy: a copy of a copy makes
  // GCC 12 at -O3 warn wrongly, -Wstringop-overflow).
  auto with = [](std::string b, std::initializer_list<std::pair<size_t, char>> changes) {
    for (const auto& [at, value] : changes) b[at] = value;
    return b;
  };
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no colour table", with(kSmall, {{10, char(0x00)}})},
      {"minimum code size 12", with(kSmall, {{35, char(12)}})},
      {"minimum code size 1", with(kSmall, {{35, char(1)}})},
      {"zero width", with(kSmall, {{30, char(0)}})},
      {"a code beyond the table", with(kSmall, {{37, char(0xff)}, {38, char(0xff)}})},
      {"end code at once", with(kSmall, {{37, char(0x01)}, {38, char(0x01)}})},
      {"junk instead of a frame", with(kSmall, {{25, char(0x42)}})},
  };
  for (const auto& c : cases) {
    wxImage out;
    EXPECT_FALSE(decode_gif_first_frame(c.bytes, out, 1000)) << c.what;
  }
  // Random damage to the coded data and the blocks.
  std::mt19937 rng(77);
  for (int round = 0; round < 5000; ++round) {
    std::string b = round % 2 ? kSmall : kInterlaced;
    const int flips = 1 + int(rng() % 4);
    for (int i = 0; i < flips; ++i) b[13 + rng() % (b.size() - 13)] = char(rng() & 255);
    wxImage out;
    if (decode_gif_first_frame(b, out, 4096)) {
      EXPECT_TRUE(out.IsOk());
    }
  }
}
