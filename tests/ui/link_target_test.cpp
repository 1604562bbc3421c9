/*
 * Drives handle_target and hand_history_address with fakes in place of the lobby, the window and
 * the URL launcher, then checks what was recorded. The fixture installs a recording launcher
 * before a test and removes it afterwards, so no browser is started. Most tests go through follow,
 * which captures standard output, so that both the action taken and the debug line can be
 * compared.
 */
#include "ui/link_target.h"

#include "platform/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class fake_lobby : public CLinkServices {
public:
  void open_table(uint64_t id) override { opened.push_back(id); }
  bool is_logged_in() const override { return logged_in; }
  int32_t get_user_id() const override { return 4711; }
  uint64_t get_session_id() const override { return 0xFEDCBA9876543210ull; }

  bool logged_in = false;
  std::vector<uint64_t> opened;
};

class fake_window : public CEventPoster {
public:
  void post_event(const wxPokerEvent& e) override { posted.push_back({e.get_code(), e.get_value()}); }
  std::vector<std::pair<int, int>> posted;
};

const wxString backend = "https://backend.example.test/backend/index.php";
// The top bit of this id is set, so an address built through a signed 64-bit type would show a
// negative number and fail the comparison.
const std::string session = "18364758544493064720";  // 0xFEDCBA9876543210

class LinkTarget : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The lambda holds a pointer to this fixture, so it must not outlive it; TearDown replaces it
    // with nullptr. Returning true reports a successful launch.
    set_url_launcher([this](const std::string& url) {
      urls.push_back(url);
      return true;
    });
  }
  void TearDown() override { set_url_launcher(nullptr); }

  // Follows the target and returns the debug output it wrote.
  std::string follow(const char* target, CLinkServices* services)
  {
    ::testing::internal::CaptureStdout();
    handle_target(wxString::FromUTF8(target), services, window, backend);
    return ::testing::internal::GetCapturedStdout();
  }

  fake_lobby lobby;
  fake_window window;
  std::vector<std::string> urls;
};

// Table ids are shifted left by 10 bits: 42 becomes 42 * 1024 = 43008. The two prefixes read
// numbers differently: trny: skips leading blanks and wraps at 64 bits, while sbcmd: gives 0 after
// a blank and stops at the largest int. The lobby is logged out here, so opening a table needs no
// login.
TEST_F(LinkTarget, TargetTable)
{
  struct {
    const char* target;
    std::vector<uint64_t> opened;
    std::vector<std::pair<int, int>> posted;
    std::vector<std::string> urls;
  } cases[] = {
      {"trny:  42", {43008}, {}, {}},
      {"trny:42abc", {43008}, {}, {}},
      {"trny:", {0}, {}, {}},
      {"trny:x42", {0}, {}, {}},
      {"trny:18446744073709551617", {1 << 10}, {}, {}},  // 2^64 + 1 wraps to 1
      {"xtrny:1", {}, {}, {}},
      {"TRNY:1", {}, {}, {}},
      {"sbcmd:", {}, {{POKER_EVT_SBCMD, 0}}, {}},
      {"sbcmd:2", {}, {{POKER_EVT_SBCMD, 2}}, {}},
      {"sbcmd:1x", {}, {{POKER_EVT_SBCMD, 1}}, {}},
      {"sbcmd: 2", {}, {{POKER_EVT_SBCMD, 0}}, {}},
      {"sbcmd:99999999999999999999999", {}, {{POKER_EVT_SBCMD, 2147483647}}, {}},
      {"https://example.test/a?b=c", {}, {}, {"https://example.test/a?b=c"}},
      {"http://example.test/", {}, {}, {"http://example.test/"}},
      {"HTTP://example.test/", {}, {}, {}},
      {"ftp://example.test/", {}, {}, {}},
      {"javascript:alert(1)", {}, {}, {}},
      {"see trny:5", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // One fixture serves the whole table, so the records of the previous row have to go first.
    lobby.opened.clear();
    window.posted.clear();
    urls.clear();
    std::string out = follow(c.target, &lobby);
    EXPECT_EQ(out, "handle_target(): '" + std::string(c.target) + "'\n");
    EXPECT_EQ(lobby.opened, c.opened);
    EXPECT_EQ(window.posted, c.posted);
    EXPECT_EQ(urls, c.urls);
  }
}

TEST_F(LinkTarget, HandLinkNeedsLoginAndDigitsAndNeverShowsTheAddress)
{
  EXPECT_EQ(follow("hand:123", &lobby), "handle_target(): 'hand:123'\n");
  EXPECT_TRUE(urls.empty());

  lobby.logged_in = true;
  std::string out = follow("hand:123", &lobby);
  // Stops the test here if nothing was launched, since urls[0] would then read past the end.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "https://backend.example.test/backend/index.php?uid=4711&sessid=" + session +
                         "&get=handhistory&handid=123");
  EXPECT_EQ(out.find(session), std::string::npos);
  EXPECT_EQ(out.find("uid="), std::string::npos);

  // Anything but digits could add parameters to the address.
  for (const char* bad : {"hand:", "hand:1&uid=5", "hand:12 ", "hand: 12", "hand:1%26uid=5", "hand:١٢"}) {
    SCOPED_TRACE(bad);
    urls.clear();
    out = follow(bad, &lobby);
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(out.find(session), std::string::npos);
  }

  // A back-end address open_url would refuse is not handed to it (it would
  // print the whole address).
  urls.clear();
  ::testing::internal::CaptureStdout();
  // Calls handle_target directly because follow fixes the back-end address. The lobby is still
  // logged in and the number is valid, so the address without a scheme is what stops the launch.
  handle_target("hand:5", &lobby, window, "backend/index.php");
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(urls.empty());
  EXPECT_EQ(out.find(session), std::string::npos);
}

// A null lobby drops trny: and hand: links without a crash, while sbcmd: still reaches the window
// and web addresses still reach the launcher.
TEST_F(LinkTarget, WithoutALobbyOnlyCommandsAndAddressesWork)
{
  follow("trny:5", nullptr);
  follow("hand:5", nullptr);
  follow("sbcmd:3", nullptr);
  follow("https://example.test/", nullptr);
  EXPECT_TRUE(lobby.opened.empty());
  EXPECT_EQ(window.posted, (std::vector<std::pair<int, int>>{{POKER_EVT_SBCMD, 3}}));
  EXPECT_EQ(urls, std::vector<std::string>{"https://example.test/"});
}

// The user id is written signed, and a single 0 is a valid hand number. An empty or partly numeric
// one gives an empty string instead of an address.
TEST(HandHistoryAddress, DigitsOnly)
{
  EXPECT_EQ(hand_history_address("https://b/backend/index.php", -1, 0, "0"),
            "https://b/backend/index.php?uid=-1&sessid=0&get=handhistory&handid=0");
  EXPECT_EQ(hand_history_address("https://b", 1, 2, ""), "");
  EXPECT_EQ(hand_history_address("https://b", 1, 2, "12a"), "");
}

}  // namespace
