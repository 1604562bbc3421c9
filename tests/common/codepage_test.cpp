/*
 * Checks conversion between wxString text and the single-byte code pages 1250 and 1251, including
 * characters a page lacks, undefined bytes and fixed-size fields. Most tests name the code page in
 * the call. The last one goes through the wire code page, a setting that persists between calls,
 * so it must be set before text_to_wire and wire_to_text are used.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decoding explicitly as UTF-8 keeps the expected text independent of the locale, which wxString's
// plain narrow-string constructor would use.
wxString u(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

TEST(Codepage, ConvertsBothWays)
{
  struct Case {
    const char* name;
    codepage_t cp;
    std::string bytes;
    wxString text;
  };
  // Each pair is checked in both directions, so a case must be lossless. The euro sign is 0x80 in
  // one page and 0x88 in the other.
  const std::vector<Case> cases = {
      {"ascii 1250", codepage_t::cp1250, "Hello, 10$", "Hello, 10$"},
      {"euro 1250", codepage_t::cp1250, "5\x80", u("5€")},
      {"euro 1251", codepage_t::cp1251, "5\x88", u("5€")},
      {"romanian", codepage_t::cp1250, "\xe3\xe2\xee\xba\xfe\xc3\xc2\xce\xaa\xde", u("ăâîşţĂÂÎŞŢ")},
      {"hungarian and german", codepage_t::cp1250, "\xf5\xfb\xe4\xf6\xfc\xdf", u("őűäöüß")},
      {"bulgarian", codepage_t::cp1251, "\xc1\xfa\xeb\xe3\xe0\xf0\xe8\xff", u("България")},
      {"1251 byte 0x80 is Dje", codepage_t::cp1251, "\x80", u("Ђ")},
      {"empty", codepage_t::cp1250, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codepage_to_text(c.bytes, c.cp), c.text);
    EXPECT_EQ(codepage_from_text(c.text, c.cp), c.bytes);
  }
}

TEST(Codepage, ReplacesWhatCannotBeConverted)
{
  // One bad character or byte costs only itself, never the whole text.
  EXPECT_EQ(codepage_from_text(u("a中b"), codepage_t::cp1250), "a?b");
  EXPECT_EQ(codepage_from_text(u("Ђ"), codepage_t::cp1250), "?");
  EXPECT_EQ(codepage_from_text(u("ő"), codepage_t::cp1251), "?");
  // U+1F600 takes four UTF-8 bytes but is one character, so it yields one "?".
  EXPECT_EQ(codepage_from_text(u("a\U0001F600b"), codepage_t::cp1251), "a?b");
  EXPECT_EQ(codepage_from_text(u("\xEF\xBF\xBD"), codepage_t::cp1250), "?");
  // The literal is split because "\x81b" would be read as one longer hex escape.
  EXPECT_EQ(codepage_to_text(std::string("a\x81" "b"), codepage_t::cp1250), u("a\xEF\xBF\xBD" "b"));
  EXPECT_EQ(codepage_to_text(std::string("\x98"), codepage_t::cp1251), u("\xEF\xBF\xBD"));
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98})
    EXPECT_EQ(codepage_to_text(std::string(1, char(b)), codepage_t::cp1250), u("\xEF\xBF\xBD")) << int(b);
}

TEST(Codepage, EveryDefinedByteRoundTrips)
{
  for (codepage_t cp : {codepage_t::cp1250, codepage_t::cp1251})
    for (int b = 1; b < 256; ++b) {
      std::string one(1, char(b));
      wxString text = codepage_to_text(one, cp);
      ASSERT_EQ(text.length(), 1u);
      // Undefined bytes decode to U+FFFD, which encodes as "?", so they cannot round-trip.
      if (text[0] == wxUniChar(0xFFFD)) continue;
      EXPECT_EQ(codepage_from_text(text, cp), one) << b;
    }
}

TEST(Codepage, RomanianCommaBelowBecomesCedillaIn1250)
{
  EXPECT_EQ(codepage_from_text(u("ȘșȚț"), codepage_t::cp1250), "\xaa\xba\xde\xfe");
}

TEST(Codepage, StopsAtNul)
{
  const char field[8] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(codepage_cstr_to_text(field, sizeof field, codepage_t::cp1250), "ab");
  // No terminator here: only the size argument ends the text.
  const char full[3] = {'x', 'y', 'z'};
  EXPECT_EQ(codepage_cstr_to_text(full, sizeof full, codepage_t::cp1250), "xyz");
}

TEST(Codepage, LanguageAndWireSettings)
{
  EXPECT_EQ(codepage_for_language("bg"), codepage_t::cp1251);
  EXPECT_EQ(codepage_for_language("bg_BG"), codepage_t::cp1251);
  EXPECT_EQ(codepage_for_language("ro"), codepage_t::cp1250);
  EXPECT_EQ(codepage_for_language("en"), codepage_t::cp1250);
  EXPECT_EQ(codepage_euro_byte(codepage_t::cp1250), 0x80);
  EXPECT_EQ(codepage_euro_byte(codepage_t::cp1251), 0x88);

  set_wire_codepage(codepage_t::cp1251);
  EXPECT_EQ(text_to_wire(u("€")), "\x88");
  EXPECT_EQ(wire_to_text("\x88"), u("€"));
  set_wire_codepage(codepage_t::cp1250);
  EXPECT_EQ(text_to_wire(u("€")), "\x80");
}
