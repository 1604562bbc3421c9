#include "lobby/player_pictures.h"

#include "net/msg_ids.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

tableEventOut answer(int msg, std::initializer_list<int32_t> words)
{
  tableEventOut h{};
  h.w[0] = msg;
  int i = 1;
  for (int32_t w : words) h.w[i++] = w;
  return h;
}

std::vector<uint8_t> zlib_bytes(const std::vector<uint8_t>& data)
{
  uLongf n = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(n);
  EXPECT_EQ(compress2(out.data(), &n, data.data(), uLong(data.size()), 9), Z_OK);
  out.resize(n);
  return out;
}

wxImage test_picture(int w, int h)
{
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetRGB(x, y, uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y));
  return image;
}

TEST(PictureCache, FileNameHoldsPictureIdThenUserIdInUpperCaseHex)
{
  EXPECT_EQ(picture_cache_name(7, 255), "imgs/00000007_000000FF.img");
  EXPECT_EQ(picture_cache_name(-1, 0xABCDEF), "imgs/FFFFFFFF_00ABCDEF.img");
}

// A 2500-byte picture comes in three parts asked at offsets 0, 1024 and
// 2048; a second request for the same player while it is queued adds
// nothing, and only the first player is ever asked.
TEST(PictureDownloads, PictureArrivesInPartsOneRequestAtATime)
{
  CPictureDownloads d;
  EXPECT_TRUE(d.queue(255));
  EXPECT_FALSE(d.queue(255));
  EXPECT_TRUE(d.queue(300));
  ASSERT_EQ(d.entries().size(), 2u);

  auto r = d.tick();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->w[0], MSG_USER_IMAGE_INFO);
  EXPECT_EQ(r->w[1], 255);
  EXPECT_FALSE(d.tick()) << "one request outstanding";

  d.on_size(answer(MSG_USER_IMAGE_INFO, {255, 2500, 0, 7}));
  std::vector<uint8_t> picture(2500);
  std::iota(picture.begin(), picture.end(), uint8_t(0));
  std::optional<CPictureDownloads::completed_t> done;
  for (int32_t offset : {0, 1024, 2048}) {
    r = d.tick();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->w[0], MSG_USER_IMAGE_DATA);
    EXPECT_EQ(r->w[1], 255);
    EXPECT_EQ(r->w[2], offset);
    EXPECT_EQ(r->w[3], 1024);
    const size_t n = std::min<size_t>(1024, picture.size() - size_t(offset));
    EXPECT_FALSE(done);
    done = d.on_part(answer(MSG_USER_IMAGE_DATA, {255, 0}), picture.data() + offset, n);
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(done->user_id, 255);
  EXPECT_EQ(done->picture_id, 7);
  EXPECT_EQ(done->bytes, picture);
  // The next player's turn.
  r = d.tick();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->w[0], MSG_USER_IMAGE_INFO);
  EXPECT_EQ(r->w[1], 300);
}

// The lobby's timer has something to do only while a request can go: with
// one outstanding it stands still, and the answer starts it again.
TEST(PictureDownloads, TicksAreNeededOnlyWhileARequestCanGo)
{
  CPictureDownloads d;
  EXPECT_FALSE(d.ready());
  d.queue(255);
  d.queue(300);
  EXPECT_TRUE(d.ready());
  ASSERT_TRUE(d.tick());
  EXPECT_FALSE(d.ready()) << "the server has not answered";
  d.on_size(answer(MSG_USER_IMAGE_INFO, {300, 100, 0, 1}));
  EXPECT_FALSE(d.ready()) << "an answer for another player changes nothing";
  d.on_size(answer(MSG_USER_IMAGE_INFO, {255, 0, 1, 0}));
  EXPECT_TRUE(d.ready()) << "refused: the next player can be asked";
  ASSERT_TRUE(d.tick());
  EXPECT_FALSE(d.ready());
  d.clear();
  EXPECT_FALSE(d.ready());
}

// The requests' pace by the clock, whatever the timer does: the first a
// second after the first player is queued, each next one a second after the
// previous one at the earliest, at once when the answer came later than that.
TEST(PicturePace, ASecondFromThePreviousRequestByTheClock)
{
  uint64_t now = 5000;
  CPictureFetcher f([&] { return now; });
  EXPECT_FALSE(f.next_wake_ms()) << "nothing queued";
  f.queue(255);
  f.queue(300);
  EXPECT_EQ(f.next_wake_ms(), 1000u);
  now = 5400;
  EXPECT_FALSE(f.on_timer()) << "a timer that fires early sends nothing";
  EXPECT_EQ(f.next_wake_ms(), 600u);
  now = 6000;
  auto r = f.on_timer();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->w[0], MSG_USER_IMAGE_INFO);
  EXPECT_FALSE(f.next_wake_ms()) << "waiting for the answer";
  EXPECT_FALSE(f.on_timer());

  // A quick answer: the next request a second after the previous one, not
  // at the next second of an older beat.
  now = 6100;
  f.on_size(answer(MSG_USER_IMAGE_INFO, {255, 2000, 0, 7}));
  EXPECT_EQ(f.next_wake_ms(), 900u);
  now = 6999;
  EXPECT_FALSE(f.on_timer());
  now = 7000;
  r = f.on_timer();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->w[0], MSG_USER_IMAGE_DATA);
  EXPECT_EQ(r->w[2], 0);

  // A late answer (or a late main loop): the request goes at once.
  now = 9500;
  const std::vector<uint8_t> part(1024, 1);
  EXPECT_FALSE(f.on_part(answer(MSG_USER_IMAGE_DATA, {255, 0}), part.data(), part.size()));
  EXPECT_EQ(f.next_wake_ms(), 0u);
  r = f.on_timer();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->w[2], 1024);
  EXPECT_EQ(f.next_wake_ms(), std::nullopt);

  // The connection drops; a player queued later starts a new second.
  f.clear();
  now = 9600;
  f.queue(400);
  EXPECT_EQ(f.next_wake_ms(), 1000u);
}

// A run with many players, their pictures of one to five parts, a server
// that answers at once or late and refuses some, and a timer that fires
// early or late by up to most of a second: every request goes at least a
// second after the one before it by the clock, and every picture arrives.
TEST(PicturePace, ManyPlayersRequestsStayASecondApart)
{
  std::mt19937 rng(20240611);
  uint64_t now = 100000;
  CPictureFetcher f([&] { return now; });

  // The lobby's timer as CLobbyPictures drives it: a one-shot set for the
  // wake the fetcher asks for, left alone while it runs. (A plain number,
  // 0 while the timer is off: GCC 12 at -O3 takes a std::optional here for
  // uninitialized.)
  uint64_t timer_at = 0;
  auto wake_when_due = [&] {
    const auto wait = f.next_wake_ms();
    if (!wait) {
      timer_at = 0;
      return;
    }
    if (timer_at) return;
    // The toolkit's timer drifts either way; a busy main loop adds more.
    const int64_t jitter = std::uniform_int_distribution<int64_t>(-400, 900)(rng);
    timer_at = uint64_t(std::max<int64_t>(int64_t(now) + 1, int64_t(now + std::max<uint64_t>(*wait, 1)) + jitter));
  };

  constexpr int kPlayers = 40;
  std::map<int32_t, int32_t> sizes;  // by user id; 0: refused
  for (int32_t user = 1; user <= kPlayers; ++user)
    sizes[user] = user % 7 == 0 ? 0 : std::uniform_int_distribution<int32_t>(1, 5 * 1024)(rng);
  // Seats ask for the pictures over the first minute, some more than once.
  std::multimap<uint64_t, int32_t> asks;
  for (int32_t user = 1; user <= kPlayers; ++user)
    for (int i = 0; i < 1 + user % 3; ++i) asks.emplace(now + std::uniform_int_distribution<uint64_t>(0, 60000)(rng), user);

  std::optional<std::pair<uint64_t, tableEventIn>> pending;  // the server's next answer: when, to what
  std::vector<uint64_t> sent_at;
  std::set<int32_t> arrived;
  while (!asks.empty() || pending || timer_at) {
    // The next thing that happens.
    uint64_t next = UINT64_MAX;
    if (!asks.empty()) next = std::min(next, asks.begin()->first);
    if (pending) next = std::min(next, pending->first);
    if (timer_at) next = std::min(next, timer_at);
    ASSERT_GE(next, now);
    now = next;
    if (!asks.empty() && asks.begin()->first == now) {
      f.queue(asks.begin()->second);
      asks.erase(asks.begin());
      wake_when_due();
    } else if (pending && pending->first == now) {
      const tableEventIn request = pending->second;
      pending.reset();
      const int32_t user = request.w[1];
      const int32_t size = sizes.at(user);
      if (request.w[0] == MSG_USER_IMAGE_INFO) {
        f.on_size(answer(MSG_USER_IMAGE_INFO, {user, size, size == 0 ? 1 : 0, 3}));
      } else {
        const int32_t offset = request.w[2];
        const std::vector<uint8_t> part(size_t(std::min(request.w[3], size - offset)), uint8_t(user));
        if (f.on_part(answer(MSG_USER_IMAGE_DATA, {user, 0}), part.data(), part.size())) arrived.insert(user);
      }
      wake_when_due();
    } else {
      timer_at = 0;
      if (const auto request = f.on_timer()) {
        ASSERT_FALSE(pending) << "a second request while one is outstanding";
        sent_at.push_back(now);
        // Answers come at once, within the second, or seconds later.
        const uint64_t delay = std::uniform_int_distribution<uint64_t>(0, 3)(rng) == 0
                                   ? std::uniform_int_distribution<uint64_t>(1000, 3000)(rng)
                                   : std::uniform_int_distribution<uint64_t>(0, 300)(rng);
        pending.emplace(now + delay, *request);
      }
      wake_when_due();
    }
  }

  ASSERT_GT(sent_at.size(), size_t(2 * kPlayers));
  for (size_t i = 1; i < sent_at.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(sent_at[i] - sent_at[i - 1], 1000u);
  }
  for (const auto& [user, size] : sizes)
    EXPECT_EQ(arrived.count(user), size > 0 ? 1u : 0u) << "the picture of " << user;
  EXPECT_TRUE(f.downloads().empty());
}

// Size answers that no picture can have are refusals: the entry goes and
// the next player is asked at the next tick.
TEST(PictureDownloads, RefusedOrImpossibleSizesDropTheEntry)
{
  struct case_t {
    int32_t size, refused;
  } cases[] = {{-1, 0}, {0, 0}, {65537, 0}, {1000000, 0}, {INT32_MAX, 0}, {100, 1}};
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.size);
    CPictureDownloads d;
    d.queue(1);
    d.queue(2);
    d.tick();
    d.on_size(answer(MSG_USER_IMAGE_INFO, {1, c.size, c.refused, 3}));
    ASSERT_EQ(d.entries().size(), 1u);
    const auto r = d.tick();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->w[1], 2);
  }
  // The largest allowed size is taken.
  CPictureDownloads d;
  d.queue(1);
  d.tick();
  d.on_size(answer(MSG_USER_IMAGE_INFO, {1, 65536, 0, 3}));
  ASSERT_EQ(d.entries().size(), 1u);
  EXPECT_EQ(d.entries().front().buffer.size(), 65536u);
}

TEST(PictureDownloads, HostilePartsNeitherOverrunNorLoop)
{
  // A part longer than what is missing fills the picture and no more.
  CPictureDownloads d;
  d.queue(5);
  d.tick();
  d.on_size(answer(MSG_USER_IMAGE_INFO, {5, 10, 0, 1}));
  d.tick();
  const std::vector<uint8_t> big(3000, 0xAB);
  auto done = d.on_part(answer(MSG_USER_IMAGE_DATA, {5, 0}), big.data(), big.size());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->bytes, std::vector<uint8_t>(10, 0xAB));

  // Empty parts: asked again, then given up.
  d.queue(6);
  d.tick();
  d.on_size(answer(MSG_USER_IMAGE_INFO, {6, 10, 0, 1}));
  for (int i = 0; i < kMaxEmptyParts; ++i) {
    ASSERT_EQ(d.entries().size(), 1u);
    ASSERT_TRUE(d.tick());
    EXPECT_FALSE(d.on_part(answer(MSG_USER_IMAGE_DATA, {6, 0}), nullptr, 0));
  }
  EXPECT_TRUE(d.empty());

  // A refused part, a part before the size and answers for unknown users.
  d.queue(7);
  d.queue(8);
  d.on_part(answer(MSG_USER_IMAGE_DATA, {99, 0}), big.data(), 5);
  d.on_size(answer(MSG_USER_IMAGE_INFO, {99, 10, 0, 1}));
  EXPECT_EQ(d.entries().size(), 2u);
  d.on_part(answer(MSG_USER_IMAGE_DATA, {7, 0}), big.data(), 5);
  d.on_size(answer(MSG_USER_IMAGE_INFO, {8, 10, 0, 1}));
  d.on_part(answer(MSG_USER_IMAGE_DATA, {8, 1}), big.data(), 5);
  EXPECT_TRUE(d.empty());
}

TEST(PictureUpload, SizeLimitIsInclusive)
{
  CPictureUpload up;
  auto step = up.start(std::vector<uint8_t>(kMaxUploadSize, 1));
  ASSERT_TRUE(step.send);
  EXPECT_EQ(step.send->w[0], MSG_STORE_IMAGE_REQUEST);
  EXPECT_EQ(step.send->w[1], 20480);
  EXPECT_TRUE(up.in_progress());

  CPictureUpload refused;
  step = refused.start(std::vector<uint8_t>(kMaxUploadSize + 1, 1));
  EXPECT_FALSE(step.send);
  EXPECT_EQ(step.text, "Please choose another image!");
  EXPECT_EQ(step.caption, "Error");
  EXPECT_FALSE(refused.in_progress());
  EXPECT_FALSE(refused.start({}).send);
}

// 1500 bytes go as 1024 and 476 after the statuses 0 and 4; the final 1085
// has no payload; status 5 ends it with the approval box.
TEST(PictureUpload, ChunksFollowTheServerAnswers)
{
  std::vector<uint8_t> bytes(1500);
  std::iota(bytes.begin(), bytes.end(), uint8_t(3));
  CPictureUpload up;
  EXPECT_EQ(up.start(bytes).send->w[1], 1500);
  auto step = up.on_answer(answer(MSG_STORE_IMAGE_REQUEST, {0}));
  ASSERT_TRUE(step.send);
  EXPECT_EQ(step.send->w[0], MSG_STORE_IMAGE_DATA);
  EXPECT_EQ(step.payload, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1024));
  step = up.on_answer(answer(MSG_STORE_IMAGE_DATA, {4}));
  EXPECT_EQ(step.payload, std::vector<uint8_t>(bytes.begin() + 1024, bytes.end()));
  step = up.on_answer(answer(MSG_STORE_IMAGE_DATA, {4}));
  ASSERT_TRUE(step.send);
  EXPECT_TRUE(step.payload.empty());
  step = up.on_answer(answer(MSG_STORE_IMAGE_DATA, {5}));
  EXPECT_FALSE(step.send);
  EXPECT_FALSE(step.error);
  EXPECT_EQ(step.caption, "Information");
  EXPECT_TRUE(step.text.StartsWith("Your image has been uploaded successfully."));
  EXPECT_FALSE(up.in_progress());
  // Nothing in progress: answers are ignored.
  step = up.on_answer(answer(MSG_STORE_IMAGE_REQUEST, {0}));
  EXPECT_FALSE(step.send);
  EXPECT_TRUE(step.text.empty());
}

TEST(PictureUpload, EveryOtherAnswerEndsTheUpload)
{
  struct case_t {
    int msg, status;
    const char* text;
  } cases[] = {
      {MSG_STORE_IMAGE_REQUEST, 1, "Image upload failed!"},
      {MSG_STORE_IMAGE_REQUEST, 2, "You must be logged in in order to upload images!"},
      {MSG_STORE_IMAGE_REQUEST, 4, "/center/Your rights of uploading image have been revoked!\nPlease contact support!"},
      {MSG_STORE_IMAGE_REQUEST, 3, ""},
      {MSG_STORE_IMAGE_DATA, 1,
       "Uploading your image has failed!\nThis might be because you have already another pending image."},
      {MSG_STORE_IMAGE_DATA, 0, ""},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.status);
    CPictureUpload up;
    up.start(std::vector<uint8_t>(10, 1));
    const auto step = up.on_answer(answer(c.msg, {c.status}));
    EXPECT_FALSE(step.send);
    EXPECT_EQ(step.text, c.text);
    EXPECT_FALSE(up.in_progress());
  }
}

// The upload's bytes (BMP, gzip level 9) decode back to the picture, and
// so do the zlib streams the server may send.
TEST(PictureDecoding, GzipAndZlibStreamsOfABmpDecode)
{
  const wxImage picture = test_picture(40, 30);
  const std::vector<uint8_t> bmp = picture_to_bmp(picture);
  ASSERT_FALSE(bmp.empty());
  EXPECT_TRUE(bmp_header_ok(bmp));
  const std::vector<uint8_t> gz = gzip_bytes(bmp);
  ASSERT_GE(gz.size(), 2u);
  EXPECT_EQ(gz[0], 0x1f);
  EXPECT_EQ(gz[1], 0x8b);
  for (const auto& stream : {gz, zlib_bytes(bmp)}) {
    wxImage out;
    ASSERT_TRUE(decode_picture(stream.data(), stream.size(), out));
    ASSERT_EQ(out.GetSize(), picture.GetSize());
    EXPECT_EQ(out.GetRed(39, 29), picture.GetRed(39, 29));
    EXPECT_EQ(out.GetBlue(17, 3), picture.GetBlue(17, 3));
  }
  // Cut streams, junk and nothing fail without an image.
  wxImage out;
  EXPECT_FALSE(decode_picture(gz.data(), gz.size() / 2, out));
  EXPECT_FALSE(decode_picture(bmp.data(), bmp.size(), out));
  EXPECT_FALSE(decode_picture(nullptr, 0, out));
  EXPECT_FALSE(out.IsOk());
}

TEST(PictureDecoding, InflationIsCapped)
{
  const std::vector<uint8_t> zeros(kMaxInflatedPicture + 1, 0);
  const std::vector<uint8_t> bomb = gzip_bytes(zeros);
  EXPECT_LT(bomb.size(), 10000u);
  EXPECT_FALSE(inflate_picture(bomb.data(), bomb.size()));
  const auto fits = inflate_picture(bomb.data(), bomb.size(), zeros.size());
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->size(), zeros.size());
}

TEST(PictureDecoding, BmpHeadersAreCheckedBeforeDecoding)
{
  const std::vector<uint8_t> good = picture_to_bmp(test_picture(8, 8));
  ASSERT_TRUE(bmp_header_ok(good));
  auto with = [&](size_t off, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    for (uint8_t v : bytes) b[off++] = v;
    return b;
  };
  struct case_t {
    const char* what;
    std::vector<uint8_t> bmp;
  } cases[] = {
      {"magic", with(0, {'X', 'M'})},
      {"width 0", with(18, {0, 0, 0, 0})},
      {"width 2000", with(18, {0xD0, 0x07, 0, 0})},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"height 5000 top-down", with(22, {0x78, 0xEC, 0xFF, 0xFF})},
      {"bits 7", with(28, {7, 0})},
      {"pixels past the end", with(10, {0xF0, 0xFF, 0, 0})},
      {"rows missing", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
  };
  for (const case_t& c : cases) EXPECT_FALSE(bmp_header_ok(c.bmp)) << c.what;
  // A top-down picture (negative height) is fine.
  EXPECT_TRUE(bmp_header_ok(with(22, {0xF8, 0xFF, 0xFF, 0xFF})));
}

// A downloaded picture is written to its cache file (the folder made
// private when missing) and loads from there; loading it deletes the
// player's previous picture. Empty or damaged files ask for a download, an
// unreadable one does not.
TEST(PictureStore, DownloadedPictureIsCachedAndReplacesThePreviousOne)
{
  TempDir dir;
  CPictureStore store(dir.path());
  wxImage image;
  EXPECT_EQ(store.load(7, 255, image), CPictureStore::lookup_t::missing);

  const std::vector<uint8_t> bytes = gzip_bytes(picture_to_bmp(test_picture(20, 10)));
  ASSERT_TRUE(store.store({255, 7, bytes}));
  struct stat st {};
  ASSERT_EQ(stat((dir.path() + "/imgs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(dir.read("imgs/00000007_000000FF.img"), std::string(bytes.begin(), bytes.end()));
  dir.write("imgs/00000006_000000FF.img", "old");
  dir.write("imgs/00000005_000000FF.img", "older");

  ASSERT_EQ(store.load(7, 255, image), CPictureStore::lookup_t::loaded);
  EXPECT_EQ(image.GetSize(), wxSize(20, 10));
  EXPECT_FALSE(std::filesystem::exists(dir.file("imgs/00000006_000000FF.img")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("imgs/00000005_000000FF.img")));
  // Kept in memory: the file is not read again.
  std::filesystem::remove(dir.file("imgs/00000007_000000FF.img"));
  EXPECT_EQ(store.load(7, 255, image), CPictureStore::lookup_t::loaded);

  dir.write("imgs/00000001_00000002.img", "");
  EXPECT_EQ(store.load(1, 2, image), CPictureStore::lookup_t::missing);
  dir.write("imgs/00000001_00000003.img", "junk that is no stream");
  EXPECT_EQ(store.load(1, 3, image), CPictureStore::lookup_t::missing);
  std::filesystem::create_directory(dir.file("imgs/00000001_00000004.img"));
  EXPECT_EQ(store.load(1, 4, image), CPictureStore::lookup_t::unreadable);
}

}  // namespace
