// The development room's web site: which file answers a request, and that
// the shipped news and banners are what the lobby can show.
#include "lobby/lobby_news.h"
#include "morvask_gameserver/web_site.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk, which the codepage and picture decoding below
// rely on. A file that cannot be opened gives an empty string and no error, so the callers first
// assert that a path was found.
std::string read_file(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(DevRoomWebSite, RequestsMapToFilesOfTheFolderOnly)
{
  TempDir site;
  const std::string root = site.path() + "/web";
  site.write("web/news/news1_en.txt", "en");
  site.write("web/news/news1_de.txt", "de");
  site.write("web/news/bannerlist_en", "b.png");
  site.write("web/news/b.png", "png");
  site.write("web/news/sub dir/c.png", "png");
  // Beside the root, not below it, yet a real file: a lookup that followed "/../secret.txt" out of
  // the root would find it and fail the row that wants nothing.
  site.write("secret.txt", "outside");
  struct {
    const char* target;
    const char* want;  // below root; "" for none
  } cases[] = {
      {"/news/index.php?id=1&lang=de", "/news/news1_de.txt"},
      {"/news/index.php?lang=hu&id=1", "/news/news1_en.txt"},  // no Hungarian news: English
      {"/news/index.php?id=1&lang=../x", "/news/news1_en.txt"},
      {"/news/index.php?id=2&lang=en", ""},
      {"/news/index.php?id=1x&lang=en", ""},
      {"/news/index.php", ""},
      {"/news/bannerlist_bg", "/news/bannerlist_en"},
      {"/news/b.png", "/news/b.png"},
      {"/news/sub%20dir/c.png", "/news/sub dir/c.png"},
      {"/news/", ""},  // a folder
      {"/../secret.txt", ""},
      {"/news/%2e%2e/../secret.txt", ""},
      {"/news/..%2fsecret.txt", ""},
      {"/news/b.png%00.txt", ""},
      {"/news/%zz", ""},
      {"news/b.png", ""},
  };
  for (const auto& c : cases) {
    // An empty want stays an empty path and does not become the bare root, since "no file" is
    // reported as an empty string.
    const std::string want = *c.want ? root + c.want : std::string();
    EXPECT_EQ(web_site_file(root, c.target), want) << c.target;
  }
  EXPECT_EQ(web_site_content_type("x/b.png"), "image/png");
  EXPECT_EQ(web_site_content_type("news1_en.txt"), "text/plain; charset=utf-8");
}

// What the room ships is what the lobby shows: news with items in both
// boxes, and every banner of the list a picture the lobby accepts.
TEST(DevRoomWebSite, ShippedNewsAndBannersAreShowable)
{
  const std::string root = devroom_file("web");
  for (int box : {1, 2}) {
    const std::string file = web_site_file(root, "/news/index.php?id=" + std::to_string(box) + "&lang=en");
    ASSERT_FALSE(file.empty()) << box;
    const CList<news_item_t> items = parse_news(news_text_from_bytes(read_file(file), codepage_t::cp1250));
    EXPECT_GE(items.count(), 2) << box;
    for (auto* n = items.first(); n; n = n->next) EXPECT_FALSE(n->data.title.empty());
  }
  // The first test expects the English list in place of a missing one, so this can pass without a
  // Romanian list.
  const std::string list_file = web_site_file(root, "/news/bannerlist_ro");
  ASSERT_FALSE(list_file.empty());
  CBannerCursor cursor;
  banner_step_t step = banner_step_after_list(cursor, read_file(list_file));
  int banners = 0;
  // The cursor gives one entry per step. Any step that is not a banner request ends the loop, and
  // the check after it makes sure the end was the request for a new list.
  while (step.kind == banner_step_t::request_banner) {
    const std::string url(banner_url("https://127.0.0.1:8444/", step.entry).utf8_str());
    // Cuts off scheme, host and port to leave the request target. Without "/news/" in the address,
    // find returns npos and substr throws, which fails the test.
    const std::string file = web_site_file(root, url.substr(url.find("/news/")));
    ASSERT_FALSE(file.empty()) << step.entry;
    wxImage image;
    EXPECT_TRUE(decode_banner(read_file(file), image)) << step.entry;
    ++banners;
    step = next_banner_step(cursor);
  }
  EXPECT_EQ(step.kind, banner_step_t::request_list);
  EXPECT_GE(banners, 2);
}
