/*
 * Checks that sf_serialize writes mark-up which sf_parse reads back as the same item, apart from
 * losses the format itself imposes. Fixed examples pin the exact text, then seeded random items go
 * through serialize and parse. Both sides are compared as strings from describe(), so a mismatch
 * prints something readable. The random generators have to stay clear of items the format cannot
 * carry, or a round would fail on an expected loss.
 */
#include "markup_fakes.h"
#include "ui/markup.h"

#include <gtest/gtest.h>

#include <random>

namespace {

sf_style_t text_run(const char* s)
{
  sf_style_t r;
  r.str = wxString::FromUTF8(s);
  return r;
}

TEST(MarkupSerialize, Examples)
{
  sf_item_t empty;
  EXPECT_EQ(sf_serialize(empty), "");

  sf_item_t a;
  a.subitems.push_back(text_run("a[b]c"));
  EXPECT_EQ(sf_serialize(a), "a\\[b\\]c");

  sf_item_t b;
  b.subitems.push_back(text_run("x"));
  b.subitems[0].bold = true;
  EXPECT_EQ(sf_serialize(b), "[bx]");

  sf_item_t link;
  link.subitems.push_back(text_run("a|b"));
  link.subitems[0].target = "sbcmd:1";
  // A link is written with its colour and bold attributes even though neither was set here. The
  // bar in the name is escaped because a bare one separates attributes.
  EXPECT_EQ(sf_serialize(link), "[l|name=a\\|b|href=sbcmd:1|color=#000000|bold=0]");

  sf_item_t span;
  span.span = 8;
  span.subitems.push_back(text_run("Real money tables:"));
  // The span is padded to two digits, so 8 becomes s08 and the text can follow without a
  // separator.
  EXPECT_EQ(sf_serialize(span), "[s08Real money tables:]");

  sf_item_t img;
  img.subitems.push_back(text_run("As"));
  img.subitems[0].is_img = true;
  img.subitems[0].img_idx = 148;
  // An image index takes four digits, 148 becoming 0148, and the run's text follows it; that text
  // is all that sf_to_text keeps of an image.
  EXPECT_EQ(sf_serialize(img), "[i0148As]");
  EXPECT_EQ(sf_to_text(img), "As");

  auto header = sf_parse("[tl200,l180,l150][bPersonal information:]\t\t[bAccount information:]", no_images());
  // Tab stops and tab characters leave nothing in the plain text, not even a space, while the
  // serialized form below keeps both.
  EXPECT_EQ(sf_to_text(*header), "Personal information:Account information:");
  EXPECT_EQ(sf_serialize(*header), "[tl200,l180,l150][bPersonal information:]\t\t[bAccount information:]");

  sf_item_t widths;
  widths.subitems.push_back(text_run("Name"));
  widths.subitems[0].bold = true;
  widths.subitems[0].width = 100;
  widths.subitems.push_back(text_run("text"));
  widths.subitems[1].width = 25;
  widths.subitems.push_back(text_run("c"));
  widths.subitems[2].has_color = true;
  widths.subitems[2].color = wxColour(0xA0, 0, 0x0F);
  // The width takes four digits and any tag letter comes straight after it, so w0100b is a bold
  // run 100 wide. Colour bytes A0, 00 and 0F become six upper-case hex digits.
  EXPECT_EQ(sf_serialize(widths), "[w0100bName][w0025text][c#A0000Fc]");
}

// Numbers never get more digits than the parser reads.
TEST(MarkupSerialize, ClampsNumbersToWhatTheParserReads)
{
  sf_item_t item;
  item.span = 150;
  item.tabs.push_back({'r', 100000});
  item.tabs.push_back({'l', -4});
  item.subitems.push_back(text_run("wide"));
  item.subitems[0].width = 123456;
  item.subitems.push_back(text_run("As"));
  item.subitems[1].is_img = true;
  item.subitems[1].img_idx = 20000;
  const wxString text = sf_serialize(item);
  // Each number is cut to its own range: tab stops 100000 and -4 become 32767 and 0, span 150
  // becomes 99, and width 123456 and image 20000 both become 9999.
  EXPECT_EQ(text, "[tr32767,l0][s99[w9999wide][i9999As]]");
  auto back = sf_parse(text, no_images());
  EXPECT_EQ(describe(*back), "span=99; tabs=r32767,l0; w9999:wide | x0:As");
}

// A tag's text ending in a backslash is read back with "\]" as an escaped
// bracket: a known limit of the mark-up, kept deliberately.
TEST(MarkupSerialize, TrailingBackslashInTagDoesNotRoundTrip)
{
  sf_item_t item;
  item.subitems.push_back(text_run("x\\"));
  item.subitems[0].bold = true;
  item.subitems.push_back(text_run("y"));
  EXPECT_EQ(sf_serialize(item), "[bx\\]y");
  // The escaped bracket no longer closes the bold tag, so the tag runs on to the end and takes the
  // plain y with it: two runs come back as one.
  EXPECT_EQ(describe(*sf_parse(sf_serialize(item), no_images())), "b:x]y");
}

// A link name or target ending in a backslash stays one link with the same
// attributes: the backslash comes back with a zero-width space after it
// instead of escaping the separator after it.
TEST(MarkupSerialize, LinkValuesWithBackslashesRoundTrip)
{
  const wxString zwsp(wxUniChar(0x200B));
  sf_item_t item;
  item.subitems.push_back(text_run("bob\\"));
  item.subitems[0].target = "trny:5";
  item.subitems.push_back(text_run("x"));
  auto back = sf_parse(sf_serialize(item), no_images());
  ASSERT_EQ(back->subitems.size(), 2u) << describe(*back);
  EXPECT_EQ(back->subitems[0].str, "bob\\" + zwsp);
  EXPECT_EQ(back->subitems[0].target, "trny:5");
  EXPECT_EQ(back->subitems[1].str, "x");

  // The fixed seed and the plain modulo draws repeat the same values on each run, so a failing
  // round can be reproduced.
  std::mt19937 rng(77);
  const wxString alphabet = wxString::FromUTF8("ab|\\[=:é");
  auto random_value = [&] {
    wxString s;
    // Draws one to eight characters, never none, which the Last() calls further down rely on.
    for (int n = 1 + rng() % 8; n > 0; --n) s += alphabet[rng() % alphabet.length()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    sf_item_t links;
    for (int r = 1 + rng() % 3; r > 0; --r) {
      sf_style_t run;
      run.str = random_value();
      run.target = random_value();
      // The mark-up of a link carries a colour in any case, so the run sets one to compare equal
      // after parsing.
      run.has_color = true;
      run.color = wxColour(rng() % 256, rng() % 256, rng() % 256);
      run.bold = rng() % 2;
      links.subitems.push_back(run);
    }
    const wxString text = sf_serialize(links);
    auto parsed = sf_parse(text, no_images());
    // What comes back: the same runs, a zero-width space after a final backslash.
    for (sf_style_t& run : links.subitems) {
      if (run.str.Last() == '\\') run.str += zwsp;
      if (run.target.Last() == '\\') run.target += zwsp;
    }
    ASSERT_EQ(describe(*parsed), describe(links)) << text.utf8_string();
  }
}

// parse(serialize(x)) == x over random items, leaving out what the format
// cannot carry: adjacent plain runs (they merge), fixed-width plain text
// starting with a tag letter, link underlines, backslashes and brackets in
// link attributes, and a tag text ending in a backslash.
TEST(MarkupSerialize, RandomItemsRoundTrip)
{
  std::mt19937 rng(2024);
  const wxString alphabet = wxString::FromUTF8("ab []|\\#,xyz09éĂ");
  auto random_text = [&](bool allow_brackets, size_t min_len) {
    wxString s;
    size_t len = min_len + rng() % 8;
    while (s.length() < len) {
      wxUniChar c = alphabet[rng() % alphabet.length()];
      // A refused character is drawn again without counting towards the length, so min_len still
      // holds.
      if (!allow_brackets && (c == '[' || c == ']' || c == '\\')) continue;
      s += c;
    }
    // With min_len 0 the text can be empty, so that is tested before Last(). The added z can make
    // the text one character longer than the length drawn.
    if (!s.empty() && s.Last() == '\\') s += 'z';
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    sf_item_t item;
    // Span 1 to 99, and tab stops 0 to 32767 below, stay inside the ranges the serializer clamps
    // to, so clamping never alters an item here.
    item.span = 1 + rng() % 99;
    for (int t = rng() % 3; t > 0; --t) item.tabs.push_back({wxChar("lcr"[rng() % 3]), int(rng() % 32768)});
    bool last_plain = false;
    for (int r = rng() % 6; r > 0; --r) {
      sf_style_t run;
      switch (rng() % 6) {
        case 0:
          // This continues the for loop, not the switch: the turn is used up and the item simply
          // gets one run fewer.
          if (last_plain) continue;
          run.str = random_text(true, 1);
          if (rng() % 3 == 0) {
            run.width = 1 + rng() % 9999;
            // After a width, a leading tag letter would be taken as a tag: width 25 with the text
            // "bc" would be written [w0025bc] and read back as a bold c.
            if (wxString("cdbliw").Contains(run.str[0])) run.str.Prepend("z");
          }
          break;
        case 1:
          run.str = random_text(true, 0);
          run.bold = true;
          break;
        case 2:
          run.str = random_text(true, 0);
          run.has_color = true;
          run.bold = rng() % 2;
          run.color = wxColour(rng() % 256, rng() % 256, rng() % 256);
          break;
        case 3:
          run.str = random_text(false, 1);
          run.target = "sbcmd:" + random_text(false, 1);
          run.has_color = true;
          run.color = wxColour(rng() % 256, rng() % 256, rng() % 256);
          run.bold = rng() % 2;
          break;
        case 4:
          run.tab = true;
          break;
        case 5:
          run.is_img = true;
          run.img_idx = 100 + rng() % 52;
          run.str = "As";
          // The bitmap comes from the same fake images that the parser is given below, so the
          // original and the parsed run can match.
          run.bitmap = fake_images(run.img_idx);
          break;
      }
      // This can still give a width to a plain run that passed case 0 without one, which is why
      // the first letter is checked again after the loop.
      if (run.width == 0 && !run.tab && rng() % 5 == 0) run.width = 1 + rng() % 9999;
      // Width is left out on purpose of this test: a fixed-width run also counts as plain, so no
      // two such runs are ever put side by side.
      last_plain = !run.bold && !run.has_color && !run.tab && !run.is_img && !run.is_link();
      item.subitems.push_back(run);
    }
    // fixed-width plain text beginning with a letter the parser reads as a tag
    for (sf_style_t& run : item.subitems)
      if (run.width > 0 && !run.bold && !run.has_color && !run.is_img && !run.is_link() && !run.tab &&
          (run.str.empty() || wxString("cdbliw").Contains(run.str[0])))
        run.str.Prepend("z");
    const wxString text = sf_serialize(item);
    auto back = sf_parse(text, fake_image_source());
    ASSERT_EQ(describe(*back), describe(item)) << text.utf8_string();
  }
}

}  // namespace
