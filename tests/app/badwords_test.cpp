/*
 * Checks a chat filter that replaces listed words with three stars, even when punctuation or
 * blanks are spread through them. Most tests fill a BadWords object with add_lines and then
 * compare filtered lines or the stored patterns. The last ones go through badwords_load_file and
 * badwords_filter, which share one loaded list instead of an object, so a load has to come before
 * the filtering. The list file is scrambled with a key, and loading needs the same key.
 */
#include "app/badwords.h"
#include "app/badwords_scramble.h"
#include "room_config.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct Case { const char* line; const char* out; };

void expect_filtered(const BadWords& words, const Case& c)
{
  SCOPED_TRACE(c.line);
  wxString out;
  bool replaced = words.filter(wxString::FromUTF8(c.line), out);
  EXPECT_EQ(out.utf8_string(), c.out);
  // The return value must be true exactly when the text changed. The std::string makes this
  // compare contents, not two pointers.
  EXPECT_EQ(replaced, std::string(c.line) != c.out);
}

TEST(BadWords, MasksWordsAcrossPunctuation)
{
  BadWords words;
  // A plain word has to stand alone, so "scatter" stays, while a leading ! also matches inside a
  // word and turns "dogma" into "***ma". The mask is three stars whatever the length of the match.
  words.add_lines("cat\n!dog\n");
  const Case cases[] = {
      {"my cat", "my ***"},
      {"scatter", "scatter"},
      {"c.a.t", "***"},
      {"C A T!", "***!"},
      {"dogma", "***ma"},
      {"dog dog", "*** ***"},
      {"a dog and a cat", "a *** and a ***"},
      // Judged at its first occurrence only: inside a word, the later one stays.
      {"scatter my cat", "scatter my cat"},
      {"nothing here", "nothing here"},
      {"", ""},
      {"?!", "?!"},
      {"caf\xC3\xA9 cat \xE2\x82\xAC", "caf\xC3\xA9 *** \xE2\x82\xAC"},
  };
  for (const Case& c : cases) expect_filtered(words, c);
}

TEST(BadWords, EdgeBlankMatchesOnlyAtTheEdge)
{
  BadWords words;
  // The blank before ab ties it to the start of the line, and the blank after cd ties that one to
  // the end.
  words.add_lines("- ab\n-cd \n");
  const Case cases[] = {
      {"ab x", "*** x"},
      {"x ab", "x ab"},
      {"x cd", "x ***"},
      {"cd x", "cd x"},
  };
  for (const Case& c : cases) expect_filtered(words, c);
}

TEST(BadWords, LoadOrderLongestFirst)
{
  BadWords words;
  words.add_lines("\r\nabc\r\n!abcd\n\n\rabcde");
  // The length includes the mark: "!ABCD" and "ABCDE" both count five and keep their load order,
  // and "ABC" follows with three. Empty lines and carriage returns leave no pattern.
  EXPECT_EQ(words.patterns(), (std::vector<std::string>{"!ABCD", "ABCDE", "ABC"}));

  BadWords empty_first;
  empty_first.add_lines("\nxy\n");
  EXPECT_EQ(empty_first.patterns(), (std::vector<std::string>{"XY"}));
}

TEST(BadWords, IgnoresPatternsThatCouldMatchTheirOwnMask)
{
  BadWords words;
  words.add_lines("*\n \n!\n! \n-a b\n!x*y\n-  ab\n!a\n");
  EXPECT_EQ(words.patterns(), (std::vector<std::string>{"!A"}));

  auto start = std::chrono::steady_clock::now();
  wxString out;
  EXPECT_TRUE(words.filter("aaaa", out));
  // Each of the four letters is a match of its own, and 4 x 3 gives twelve stars.
  EXPECT_EQ(out, "************");
  EXPECT_TRUE(words.filter("a a", out));
  EXPECT_EQ(out, "*** ***");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Every match in a long line full of them is masked, and the text between
// them stays; a chat line is cut to its bound before it is filtered.
TEST(BadWords, LongLinesAreBoundedAndFullyMasked)
{
  BadWords words;
  words.add_lines("cat\n!dog\n");
  wxString line, expected;
  for (size_t i = 0; i < 4000; ++i) {
    line += i % 2 ? "c.a.t, " : "hotdogs ";
    expected += i % 2 ? "***, " : "hot***s ";
  }
  wxString out;
  EXPECT_TRUE(words.mask(line, out));
  EXPECT_EQ(out, expected);

  // The line is 2000 x 8 + 2000 x 7 = 30000 characters. It must exceed the bound, or the cut would
  // not be tested.
  ASSERT_GT(line.length(), chat_line_max_length);
  const wxString bounded = chat_line_bounded(line);
  EXPECT_EQ(bounded, line.Left(chat_line_max_length));
  EXPECT_TRUE(words.filter(line, out));
  wxString masked_bounded;
  words.mask(bounded, masked_bounded);
  // filter has to equal cutting first and masking second. The cut may fall inside a word, so the
  // expected text is computed, not written out.
  EXPECT_EQ(out, masked_bounded);
  EXPECT_LE(out.length(), chat_line_max_length);
}

TEST(BadWords, ScrambleRoundTripAndLoad)
{
  const std::string text = "cat\n!dog\nx";  // 10 bytes: ends in a partial word
  std::string data = text;
  badwords_scramble(data, 0x11223344u);
  // The key is applied by XOR, lowest byte first: 44, 33, 22, 11, then again from the start. Byte
  // 9 is 9 % 4 = 1, so it meets 0x33.
  EXPECT_EQ(static_cast<uint8_t>(data[0]), 'c' ^ 0x44);
  EXPECT_EQ(static_cast<uint8_t>(data[3]), '\n' ^ 0x11);
  EXPECT_EQ(static_cast<uint8_t>(data[9]), 'x' ^ 0x33);
  std::string back = data;
  // XOR undoes itself, so the same call with the same key restores the text.
  badwords_scramble(back, 0x11223344u);
  EXPECT_EQ(back, text);

  TempDir dir;
  std::string path = dir.write("badwords.def", data);
  ASSERT_TRUE(badwords_load_file(path, 0x11223344u));
  wxString out;
  EXPECT_TRUE(badwords_filter("a dog", out));
  EXPECT_EQ(out, "a ***");
}

TEST(BadWords, MissingListFailsWithAMessage)
{
  TempDir dir;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(badwords_load_file(dir.file("badwords.def"), room::badwords_key));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("badwords.def"), std::string::npos);
  // Captured only to keep the expected message out of the test output; the text is dropped.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(badwords_load_file(dir.path(), room::badwords_key));  // a folder
  testing::internal::GetCapturedStderr();
}

TEST(BadWords, ShippedListLoadsWithTheRoomKey)
{
  // Reads the list from the build folder, so the build must have put it there before this test
  // runs.
  ASSERT_TRUE(badwords_load_file(MORVASK_BINARY_DIR "/badwords.def", room::badwords_key));
  wxString out;
  EXPECT_TRUE(badwords_filter("you are a b.a.s.t.a.r.d", out));
  EXPECT_EQ(out, "you are a ***");
  EXPECT_TRUE(badwords_filter("so ein Arschloch!", out));
  EXPECT_EQ(out, "so ein ***!");
  EXPECT_FALSE(badwords_filter("nice hand, well played", out));
}

}  // namespace
