#include "lobby/lobby_news.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<news_item_t> items_of(const wxString& text)
{
  std::vector<news_item_t> out;
  const CList<news_item_t> items = parse_news(text);
  for (auto* n = items.first(); n; n = n->next) out.push_back(n->data);
  return out;
}

}  // namespace

TEST(NewsText, ItemsTable)
{
  struct {
    const char* text;
    std::vector<std::pair<const char*, const char*>> want;
  } cases[] = {
      {"[title]A[body]B[title]C[body]D", {{"A", "B"}, {"C", "D"}}},
      {"[title]A[body]B[title]C without body", {{"A", "B"}}},
      {"[title]no body at all", {}},
      {"plain text, no markers", {}},
      {"", {}},
      {"ignored [body]x [title]T[body]", {{"T", ""}}},
      {"[title][body]", {{"", ""}}},
      // A second "[title]" before "[body]" belongs to the title.
      {"[title]A[title]B[body]C", {{"A[title]B", "C"}}},
      // Mark-up inside the texts is kept for the renderer.
      {"[title][bBig][body]line [l|name=here|href=https://x/]\n2nd", {{"[bBig]", "line [l|name=here|href=https://x/]\n2nd"}}},
  };
  for (const auto& c : cases) {
    const auto got = items_of(wxString::FromUTF8(c.text));
    ASSERT_EQ(got.size(), c.want.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].title, wxString::FromUTF8(c.want[i].first)) << c.text;
      EXPECT_EQ(got[i].body, wxString::FromUTF8(c.want[i].second)) << c.text;
    }
  }
}

TEST(NewsText, ManyItemsParseInOnePass)
{
  // 100000 items (1.6 MB): a parse that cut the text item by item would be
  // quadratic and take minutes here.
  wxString text;
  text.reserve(1700000);
  for (int i = 0; i < 100000; ++i) text += "[title]t[body]body text ";
  const CList<news_item_t> items = parse_news(text);
  EXPECT_EQ(items.count(), 100000);
  EXPECT_EQ(items.last()->data.body, "body text ");
}

TEST(NewsText, BytesAreUtf8ElseTheCodePageAndEndAtNul)
{
  EXPECT_EQ(news_text_from_bytes("Gr\xC3\xBC\xC3\x9F" "e", codepage_t::cp1250), wxString::FromUTF8("Grüße"));
  // Not UTF-8: 1250 (Hungarian o with double acute), 1251 (Cyrillic).
  EXPECT_EQ(news_text_from_bytes("\xF5r", codepage_t::cp1250), wxString::FromUTF8("őr"));
  EXPECT_EQ(news_text_from_bytes("\xEF\xEE\xEA\xE5\xF0", codepage_t::cp1251), wxString::FromUTF8("покер"));
  EXPECT_EQ(news_text_from_bytes(std::string("[title]A\0[body]B", 16), codepage_t::cp1250), "[title]A");
  EXPECT_EQ(news_text_from_bytes(std::string("\0abc", 4), codepage_t::cp1250), "");
}

TEST(NewsPaging, TurnsWrapAndClicksNeedOneArrow)
{
  EXPECT_EQ(news_turn(0, 3, true), 1);
  EXPECT_EQ(news_turn(2, 3, true), 0);
  EXPECT_EQ(news_turn(0, 3, false), 2);
  EXPECT_EQ(news_turn(0, 1, true), 0);  // a single item stays (the box does not redraw)
  EXPECT_EQ(news_turn(-1, 3, true), -1);
  EXPECT_EQ(news_turn(0, 0, true), -1);

  // The arrows of a 302-wide box at (18, 560) with 16x16 pictures.
  const wxRect box(18, 560, 302, 120);
  const wxPoint np = news_next_arrow_pos(box, wxSize(16, 16));
  const wxPoint pp = news_prev_arrow_pos(box, wxSize(16, 16), wxSize(16, 16));
  EXPECT_EQ(np, wxPoint(18 + 302 - 16 - 6, 567));
  EXPECT_EQ(pp, wxPoint(18 + 302 - 32 - 8, 567));
  const wxRect next(np, wxSize(16, 16)), prev(pp, wxSize(16, 16));
  const wxPoint in_next = np + wxPoint(3, 3), in_prev = pp + wxPoint(8, 8), outside(20, 600);
  struct {
    bool visible;
    wxPoint down, up;
    news_click_t want;
  } cases[] = {
      {true, in_next, in_next, news_click_t::forward},
      {true, in_prev, in_prev + wxPoint(2, 0), news_click_t::backward},
      {true, in_next, in_prev, news_click_t::none},  // pressed on next, released on previous
      {true, in_prev, in_next, news_click_t::none},
      {true, outside, outside, news_click_t::none},
      {false, in_next, in_next, news_click_t::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(news_click(c.visible, next, prev, c.down, c.up), c.want) << c.down.x << "," << c.up.x;
}

TEST(Banners, CursorGivesEntriesThenAsksForTheListAgain)
{
  CBannerCursor cursor;
  // Never loaded: the list is asked for.
  EXPECT_EQ(next_banner_step(cursor).kind, banner_step_t::request_list);

  banner_step_t s = banner_step_after_list(cursor, "a.png\r\n\r\nsub/b.gif");
  EXPECT_EQ(s.kind, banner_step_t::request_banner);
  EXPECT_EQ(s.entry, "a.png");
  s = next_banner_step(cursor);
  EXPECT_EQ(s.kind, banner_step_t::request_banner);
  EXPECT_EQ(s.entry, "sub/b.gif");
  EXPECT_EQ(next_banner_step(cursor).kind, banner_step_t::request_list);

  // Trailing line ends end the list like its end.
  banner_step_after_list(cursor, "only\n\n\r");
  EXPECT_EQ(next_banner_step(cursor).kind, banner_step_t::request_list);
}

TEST(Banners, EmptyListOrLeadingLineEndWaitsForTheNextTick)
{
  for (const char* list : {"", "\r\n", "\nlater.png"}) {
    CBannerCursor cursor;
    // Right after the list: no banner and no new request.
    EXPECT_EQ(banner_step_after_list(cursor, list).kind, banner_step_t::nothing) << list;
  }
  CBannerCursor cursor;
  banner_step_after_list(cursor, "");
  EXPECT_EQ(next_banner_step(cursor).kind, banner_step_t::request_list);  // the next tick asks again
  banner_step_after_list(cursor, "\nlater.png");
  EXPECT_EQ(next_banner_step(cursor).entry, "later.png");
}

TEST(NewsTicker, EleventhTickDownloadsOnlyWhileActive)
{
  CNewsTicker t;
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(t.tick(true)) << i;
  EXPECT_TRUE(t.tick(true));  // 11th
  EXPECT_EQ(t.ticks(), 0);
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(t.tick(true));
  EXPECT_FALSE(t.tick(false));  // inactive lobby: skipped until the next 11th tick
  EXPECT_EQ(t.ticks(), 0);
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(t.tick(true));
  EXPECT_TRUE(t.tick(true));
}

TEST(NewsAddresses, UrlsAndEscapedBannerEntries)
{
  const wxString base = "https://127.0.0.1:8443/";
  EXPECT_EQ(news_url(base, 2, "hu"), "https://127.0.0.1:8443/news/index.php?id=2&lang=hu");
  EXPECT_EQ(banner_list_url(base, "bg"), "https://127.0.0.1:8443/news/bannerlist_bg");
  struct {
    std::string entry;
    const char* want;
  } cases[] = {
      {"b/spring.png", "b/spring.png"},
      {"my banner.png", "my%20banner.png"},
      {"%41%zz.png", "%41%25zz.png"},  // a valid escape stays, a broken one is escaped
      {"x%4", "x%254"},
      {"\xC3\xA9t\xE9.gif", "%C3%A9t%E9.gif"},
      {"a\"<>\\^`{|}[].png", "a%22%3C%3E%5C%5E%60%7B%7C%7D%5B%5D.png"},
      {std::string("n\0l", 3), "n%00l"},
      {"q.png?v=2&x=1", "q.png?v=2&x=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(banner_url(base, c.entry), base + "news/" + c.want) << c.entry;
}

// --- banner pictures ------------------------------------------------------------------

namespace {

std::string encode(const wxImage& image, wxBitmapType type)
{
  wxMemoryOutputStream out;
  if (type == wxBITMAP_TYPE_GIF) {
    // GIF needs a palette of at most 256 colours.
    wxImage paletted;
    wxPalette* palette = nullptr;
    EXPECT_TRUE(wxQuantize::Quantize(image, paletted, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
    if (palette) paletted.SetPalette(*palette);
    delete palette;
    EXPECT_TRUE(paletted.SaveFile(out, type));
  } else {
    EXPECT_TRUE(image.SaveFile(out, type));
  }
  std::string bytes(size_t(out.GetLength()), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

wxImage test_picture(int w, int h)
{
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetRGB(x, y, uint8_t(x * 7), uint8_t(y * 5), 90);
  return image;
}

// A GIF header with a global table of 2 colours and `frames` frames of w x h,
// each with a one-block body.
std::string gif_with_frames(int w, int h, int frames)
{
  std::string g = "GIF89a";
  auto le = [&g](int v) {
    g += char(v & 255);
    g += char(v >> 8);
  };
  le(w);
  le(h);
  g += char(0x80);  // global colour table of 2 entries
  g += '\0';
  g += '\0';
  g += std::string(6, '\0');
  for (int i = 0; i < frames; ++i) {
    g += char(0x2C);
    le(0);
    le(0);
    le(w);
    le(h);
    g += '\0';
    g += char(2);                        // LZW minimum code size
    g += std::string("\x02\x4C\x01\x00", 4);  // one data block, then the terminator
  }
  g += char(0x3B);
  return g;
}

}  // namespace

TEST(BannerPictures, PngJpegGifDecodeOtherFormatsDoNot)
{
  const wxImage pic = test_picture(40, 12);
  struct {
    wxBitmapType type;
    banner_format_t format;
  } kinds[] = {{wxBITMAP_TYPE_PNG, banner_format_t::png},
               {wxBITMAP_TYPE_JPEG, banner_format_t::jpeg},
               {wxBITMAP_TYPE_GIF, banner_format_t::gif}};
  for (const auto& k : kinds) {
    wxImage quantised = pic;
    const std::string bytes = encode(quantised, k.type);
    const banner_header_t h = read_banner_header(bytes);
    EXPECT_EQ(h.format, k.format) << int(k.type);
    EXPECT_EQ(h.width, 40);
    EXPECT_EQ(h.height, 12);
    wxImage out;
    ASSERT_TRUE(decode_banner(bytes, out)) << int(k.type);
    EXPECT_EQ(out.GetSize(), wxSize(40, 12));
  }
  // BMP, TIFF-like and text bodies are refused before any decoder runs.
  for (const std::string& other : {encode(pic, wxBITMAP_TYPE_BMP), std::string("II*\0", 4),
                                   std::string("<html>not found</html>"), std::string()}) {
    wxImage out;
    EXPECT_FALSE(banner_acceptable(other));
    EXPECT_FALSE(decode_banner(other, out));
    EXPECT_FALSE(out.IsOk());
  }
}

TEST(BannerPictures, DeclaredSizesAndByteCountAreCapped)
{
  // A PNG header declaring 30000 x 30000 (a decompression bomb) is refused
  // from its header alone; so are a zero side and a long thin strip.
  std::string png = encode(test_picture(8, 8), wxBITMAP_TYPE_PNG);
  auto with_size = [&png](uint32_t w, uint32_t h) {
    std::string b = png;
    for (int i = 0; i < 4; ++i) {
      b[size_t(16 + i)] = char(w >> (24 - 8 * i));
      b[size_t(20 + i)] = char(h >> (24 - 8 * i));
    }
    return b;
  };
  EXPECT_TRUE(banner_acceptable(with_size(8, 8)));
  EXPECT_FALSE(banner_acceptable(with_size(30000, 30000)));
  EXPECT_FALSE(banner_acceptable(with_size(0, 10)));
  EXPECT_FALSE(banner_acceptable(with_size(kBannerMaxSide + 1, 2)));
  EXPECT_FALSE(banner_acceptable(with_size(2048, 2048)));  // sides fit, pixels do not
  EXPECT_FALSE(banner_acceptable(with_size(0xFFFFFFFFu, 1)));
  // A header that says 8x8 over pixels of another size is not shown.
  std::string lying = encode(test_picture(9, 8), wxBITMAP_TYPE_PNG);
  lying[19] = 8;
  wxImage out;
  EXPECT_FALSE(decode_banner(lying, out));

  std::string big = png;
  big.resize(kBannerMaxBytes + 1, '\0');
  EXPECT_FALSE(banner_acceptable(big));

  // GIF: the first frame is the picture.
  EXPECT_TRUE(banner_acceptable(gif_with_frames(100, 50, 300)));
  EXPECT_FALSE(banner_acceptable(gif_with_frames(2000, 1000, 1)));
  EXPECT_FALSE(banner_acceptable(gif_with_frames(0, 10, 1)));
}

TEST(BannerPictures, TruncatedAndRandomBytesNeverReadPastTheEnd)
{
  // Every prefix of each format, then random bytes behind each signature:
  // under the address sanitizer a read past the end fails the test.
  std::vector<std::string> pictures;
  for (wxBitmapType t : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF})
    pictures.push_back(encode(test_picture(24, 10), t));
  pictures.push_back(gif_with_frames(20, 20, 2));
  for (const std::string& full : pictures) {
    for (size_t n = 0; n < full.size(); ++n) {
      const std::string part = full.substr(0, n);
      read_banner_header(part);
      wxImage out;
      if (n % 7 == 0 || n + 16 > full.size()) decode_banner(part, out);  // a cut JPEG may decode; nothing crashes
    }
  }
  std::mt19937 rng(1234);
  const std::string sigs[] = {"\x89PNG\r\n\x1a\n", "\xFF\xD8\xFF", "GIF89a"};
  for (int round = 0; round < 3000; ++round) {
    std::string b = sigs[round % 3];
    const size_t n = rng() % 64;
    for (size_t i = 0; i < n; ++i) b += char(rng() & 255);
    const banner_header_t h = read_banner_header(b);
    if (h.format != banner_format_t::unknown && banner_acceptable(b)) {
      EXPECT_GE(h.width, 1);
      EXPECT_GE(h.height, 1);
    }
  }
}
