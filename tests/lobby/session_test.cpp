#include "lobby/session.h"

#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct recording_sender : CLobbySender {
  struct sent_t {
    tableEventIn h;
    std::vector<uint8_t> payload;
  };
  void send(const tableEventIn& h, const std::vector<uint8_t>& p) override { sent.push_back({h, p}); }
  std::vector<sent_t> sent;
};

struct Login : testing::Test {
  recording_sender sender;
  uint64_t now = 1000;
  CLoginSession session{sender, [this] { return now; }, [] { return std::array<uint8_t, 12>{}; }};

  void log_in()
  {
    bool show = false;
    ASSERT_TRUE(session.on_version(1, 32, show));
    session.on_dialog_ok("alice", "secret12", 0);
    session.on_login_ok("Alice");
  }
};

}  // namespace

TEST(LoginPayload, GoldenBytes)
{
  std::array<uint8_t, 12> macs{};
  for (int i = 0; i < 12; ++i) macs[size_t(i)] = uint8_t(0xA0 + i);
  const auto p = build_login_payload("alice", "secret12", macs);
  ASSERT_EQ(p.size(), 27u);
  EXPECT_EQ(std::string(p.begin(), p.begin() + 15), std::string("alice\0secret12\0", 15));
  EXPECT_EQ(p[15], 0xA0);
  EXPECT_EQ(p[26], 0xAB);
  const auto none = build_login_payload("alice", "secret12", {});
  EXPECT_EQ(std::vector<uint8_t>(none.begin() + 15, none.end()), std::vector<uint8_t>(12, 0));
}

TEST(KeepAlive, IdleLinkSendsEveryTwelveTicks)
{
  std::atomic<int> silence{0};
  CKeepAlive k(silence);
  std::vector<int> sends;
  for (int t = 1; t <= 60; ++t) {
    if (t % 10 == 0) k.reset_silence_counter();
    auto r = k.tick(true);
    EXPECT_FALSE(r.drop);
    if (r.send_keep_alive) {
      sends.push_back(t);
      k.reset_idle_countdown();
    }
  }
  EXPECT_EQ(sends, (std::vector<int>{12, 24, 36, 48, 60}));
}

TEST(KeepAlive, SilenceSendsOnOddTicksAndDropsOnThe51st)
{
  std::atomic<int> silence{0};
  CKeepAlive k(silence);
  std::vector<int> sends;
  int drop_at = 0;
  for (int t = 1; t <= 51 && !drop_at; ++t) {
    auto r = k.tick(true);
    if (r.send_keep_alive) {
      sends.push_back(t);
      k.reset_idle_countdown();
    }
    if (r.drop) drop_at = t;
  }
  EXPECT_EQ(drop_at, 51);
  std::vector<int> expected = {12};
  for (int t = 13; t <= 49; t += 2) expected.push_back(t);
  expected.push_back(51);
  EXPECT_EQ(sends, expected);
}

TEST(KeepAlive, ReaderResetsOfTheSharedCounterKeepTheLinkUp)
{
  // The reader thread resets the transport's counter, never the keep-alive
  // itself: the tick must see those resets.
  std::atomic<int> silence{0};
  CKeepAlive k(silence);
  int sends = 0;
  for (int t = 1; t <= 600; ++t) {
    if (t % 6 == 0) silence.store(0);  // a record every six ticks
    const auto r = k.tick(true);
    ASSERT_FALSE(r.drop) << "tick " << t;
    EXPECT_LT(r.silence, 6);
    if (r.send_keep_alive) {
      ++sends;
      k.reset_idle_countdown();
    }
  }
  EXPECT_EQ(sends, 50);  // the idle rule alone: one every twelve ticks
}

// The lobby wakes only for ticks that can decide something and runs the
// ticks in between when it wakes or before it resets a counter. Over a
// timeline of records arriving and going out, that sends and drops on the
// very ticks that running every tick on time does.
TEST(KeepAlive, WakingOnlyForDecisionsDecidesOnTheSameTicks)
{
  constexpr uint64_t period = 1000;
  struct event_t {
    uint64_t at;        // ms after the start
    bool received;      // a record came (else one went out)
  };
  const std::vector<std::vector<event_t>> timelines = {
      {},                                                     // silent server: sends, then the drop
      {{500, true}, {6500, true}, {12500, true}, {18500, true}, {24500, true}},  // a record every 6 s
      {{3200, false}, {9100, false}, {30000, true}, {30100, false}},            // a few sends, one answer
      {{12999, true}, {13001, true}, {40000, false}, {70000, true}},            // around tick edges
  };
  for (size_t i = 0; i < timelines.size(); ++i) {
    const auto& events = timelines[i];
    // Every tick on time.
    std::vector<std::pair<uint64_t, int>> eager;  // (tick, 1 send / 2 drop)
    {
      std::atomic<int> silence{0};
      CKeepAlive k(silence);
      size_t e = 0;
      for (uint64_t t = 1; t <= 80 && (eager.empty() || eager.back().second != 2); ++t) {
        for (; e < events.size() && events[e].at < t * period; ++e) {
          if (events[e].received) k.reset_silence_counter();
          else k.reset_idle_countdown();
        }
        const auto r = k.tick(true);
        if (r.send_keep_alive) {
          eager.push_back({t, 1});
          k.reset_idle_countdown();
        }
        if (r.drop) eager.push_back({t, 2});
      }
    }
    // Woken only for decisions; the ticks in between run before a reset.
    std::vector<std::pair<uint64_t, int>> lazy;
    {
      std::atomic<int> silence{0};
      CKeepAlive k(silence);
      k.start_schedule(0, period);
      uint64_t ticks_run = 0, wakes = 0;
      auto run_due = [&](uint64_t now) {
        k.run_due(now, true, [&](const CKeepAlive::tick_t& r) {
          ++ticks_run;
          if (r.send_keep_alive) {
            lazy.push_back({ticks_run, 1});
            k.reset_idle_countdown();
          }
          if (r.drop) lazy.push_back({ticks_run, 2});
        });
      };
      size_t e = 0;
      uint64_t now = 0;
      while (ticks_run < 80 && (lazy.empty() || lazy.back().second != 2)) {
        const uint64_t wake = now + k.wait_ms(now, k.ticks_to_decision());
        if (e < events.size() && events[e].at < wake) {
          now = events[e].at;
          run_due(now);
          if (events[e].received) k.reset_silence_counter();
          else k.reset_idle_countdown();
          ++e;
          continue;
        }
        now = wake;
        ++wakes;
        run_due(now);
      }
      EXPECT_LT(wakes, ticks_run / 2) << "timeline " << i;
    }
    while (!lazy.empty() && lazy.back().first > 80) lazy.pop_back();
    EXPECT_EQ(lazy, eager) << "timeline " << i;
  }
}

namespace {

// Records what the ticks the lobby runs decide: the asks made by the
// silence rule (count above 11) and the drops; every ask restarts the idle
// countdown, as a sent keep-alive does.
struct tick_recorder
{
  explicit tick_recorder(CKeepAlive& keep_alive) : k(keep_alive) {}
  auto on_tick()
  {
    return [this](const CKeepAlive::tick_t& t) {
      if (t.send_keep_alive) {
        if (t.silence > 11) asked.push_back(t.silence);
        k.reset_idle_countdown();
      }
      if (t.drop) ++drops;
    };
  }
  CKeepAlive& k;
  std::vector<int> asked;
  int drops = 0;
};

}  // namespace

// The count is of ticks the lobby ran, not of time: a process that did not
// run for many ticks (a stall) runs at most up to the first tick that
// decides, and the ticks after it are dropped. A silent server is still
// dropped on the 51st tick run; a talking one never.
TEST(KeepAlive, AStallIsNotCountedAsSilence)
{
  constexpr uint64_t period = 100;
  for (const bool server_talks : {true, false}) {
    SCOPED_TRACE(server_talks ? "the server talks" : "the server is silent");
    std::atomic<int> silence{0};
    CKeepAlive k(silence);
    k.start_schedule(0, period);
    tick_recorder rec(k);
    std::vector<int>& asked = rec.asked;
    int& drops = rec.drops;
    auto on_tick = rec.on_tick();
    uint64_t run = 0;
    uint64_t now = 0;
    // Stalls of 200 ticks, each ended by a wake; the reader (not stalled)
    // resets the count while the server talks.
    for (int stall = 0; stall < 5; ++stall) {
      now += 200 * period;
      if (server_talks) silence.store(0);
      const uint64_t n = k.run_due(now, true, on_tick);
      EXPECT_LE(n, uint64_t(CKeepAlive::kIdleTicks));
      EXPECT_EQ(k.due(now), 0u);
    }
    EXPECT_EQ(drops, 0);
    EXPECT_LE(k.silence(), server_talks ? CKeepAlive::kIdleTicks : 5 * CKeepAlive::kIdleTicks);
    // Then ticks on time, the timer armed for each decision.
    while (drops == 0 && run < 200) {
      if (server_talks && run % 3 == 0) silence.store(0);
      now += k.wait_ms(now, k.ticks_to_decision());
      run += k.run_due(now, true, on_tick);
    }
    if (server_talks) {
      EXPECT_EQ(drops, 0);
      EXPECT_TRUE(asked.empty());
    } else {
      EXPECT_EQ(drops, 1);
      std::vector<int> expected;
      for (int s = 12; s <= 50; s += 2) expected.push_back(s);
      EXPECT_EQ(asked, expected);
    }
  }
}

// A new link starts with a fresh count: neither the ticks that fell due
// while the link was down nor the old link's silence drop it, also when
// the transport reports the new link up before the lobby has heard of it.
TEST(KeepAlive, ANewLinkStartsWithAFreshCount)
{
  constexpr uint64_t period = 100;
  std::atomic<int> silence{0};
  CKeepAlive k(silence);
  k.start_schedule(0, period);
  tick_recorder rec(k);
  std::vector<int>& asked = rec.asked;
  int& drops = rec.drops;
  auto on_tick = rec.on_tick();
  uint64_t now = 0;
  while (drops == 0) {
    now += k.wait_ms(now, k.ticks_to_decision());
    k.run_due(now, true, on_tick);
  }
  EXPECT_EQ(k.silence(), CKeepAlive::kDropAfter + 1);
  EXPECT_FALSE(k.counting());
  // The transport reconnects (connected again) before the lobby's connected
  // event: the due ticks count nothing.
  now += 30 * period;
  k.run_due(now, true, on_tick);
  EXPECT_EQ(drops, 1);
  // The lobby's disconnected and connected events, the reconnect slow.
  k.end_link();
  now += 40 * period;
  k.start_link(now);
  EXPECT_EQ(k.silence(), 0);
  EXPECT_EQ(k.due(now), 0u);
  asked.clear();
  // The new link, silent again, is dropped 51 ticks later, after its own asks.
  int ticks = 0;
  while (drops == 1 && ticks < 200) {
    now += period;
    ticks += int(k.run_due(now, true, on_tick));
  }
  EXPECT_EQ(ticks, CKeepAlive::kDropAfter + 1);
  EXPECT_EQ(drops, 2);
  std::vector<int> expected;
  for (int s = 12; s <= 50; s += 2) expected.push_back(s);
  EXPECT_EQ(asked, expected);
}

TEST(KeepAlive, NotConnectedFreezesTheCounters)
{
  std::atomic<int> silence{0};
  CKeepAlive k(silence);
  k.tick(true);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(k.tick(false).send_keep_alive);
  EXPECT_EQ(k.idle(), 11);
  EXPECT_EQ(k.silence(), 1);
}

TEST_F(Login, FirstVersionOpensTheDialogOnce)
{
  bool show = false;
  EXPECT_FALSE(session.on_version(1, 31, show));
  EXPECT_FALSE(show);
  EXPECT_TRUE(session.on_version(1, 32, show));
  EXPECT_TRUE(show);
  EXPECT_TRUE(session.on_version(1, 32, show));
  EXPECT_FALSE(show);
  EXPECT_EQ(version_mismatch_text(1, 31).Find("(1.32)") != wxNOT_FOUND, true);
}

TEST_F(Login, ReconnectSendsTheSameCredentials)
{
  log_in();
  EXPECT_EQ(session.login_name(), "Alice");
  sender.sent.clear();
  EXPECT_TRUE(session.on_connected());
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0].h.w[0], MSG_LOGIN);
  EXPECT_EQ(sender.sent[0].payload.size(), 5u + 8u + 14u);
  EXPECT_EQ(session.get_state(), CLoginSession::state_t::request_sent);
  EXPECT_TRUE(session.on_login_ok("Alice"));  // re-join the windows
  session.wipe_credentials();
  EXPECT_FALSE(session.has_password());
  EXPECT_FALSE(session.on_connected());
}

TEST_F(Login, RefusalMatrix)
{
  struct row_t {
    int reason;
    const char* text_start;
    bool clear_password;
  };
  const row_t rows[] = {
      {0, "Unknown error", false}, {1, "Login failed.", true},        {2, "Your account has been blocked", false},
      {3, "You cannot log in", true}, {4, "A player is already", false}, {7, "Unknown error", false},
      {-1, "Unknown error", false},
  };
  for (const auto& r : rows) {
    recording_sender s;
    CLoginSession fresh{s, [] { return uint64_t(0); }, {}};
    bool show = false;
    fresh.on_version(1, 32, show);
    fresh.on_dialog_ok("bob", "pw", 77);
    fresh.on_login_ok("bob");
    const login_refusal_t out = fresh.on_login_failed(r.reason);
    EXPECT_TRUE(out.message.StartsWith(r.text_start)) << r.reason << " " << out.message;
    // The long refusal is one paragraph: the box wraps it, and a break of
    // its own after the box's wrap left a stub line.
    if (r.reason == 1) {
      EXPECT_FALSE(out.message.Contains("\n")) << out.message;
    }
    EXPECT_EQ(out.clear_saved_password, r.clear_password) << r.reason;
    EXPECT_TRUE(out.show_box);
    EXPECT_EQ(out.owner_table_id, 77u);
    EXPECT_TRUE(out.rejoin_tables);
    EXPECT_EQ(out.reopen_login, r.reason != 2);
    EXPECT_FALSE(fresh.is_logged_in());
    EXPECT_TRUE(fresh.login_name().empty());
    // After reason 2 nothing shows until the player asks to log in. A
    // refusal while the reopened dialog is still coming asks for no second
    // dialog; once the player closed it, the next one reopens it.
    const login_refusal_t next = fresh.on_login_failed(1);
    EXPECT_EQ(next.show_box, r.reason != 2);
    EXPECT_FALSE(next.reopen_login);
    EXPECT_TRUE(next.repeated);
    EXPECT_FALSE(out.repeated);
    EXPECT_FALSE(next.rejoin_tables);
    EXPECT_EQ(next.owner_table_id, 0u);
    fresh.on_dialog_closed();
    EXPECT_EQ(fresh.on_login_failed(1).reopen_login, r.reason != 2);
    fresh.request_login();
    EXPECT_TRUE(fresh.on_login_failed(1).show_box);
  }
}

TEST_F(Login, ReasonFourRetriesAfterAReconnectOnly)
{
  log_in();
  session.on_connected();
  sender.sent.clear();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(session.on_login_failed(4).retry_now);
  EXPECT_EQ(sender.sent.size(), 5u);
  const auto out = session.on_login_failed(4);
  EXPECT_FALSE(out.retry_now);
  EXPECT_TRUE(out.show_box);
}

TEST_F(Login, ReasonFiveBacksOffAndGivesUp)
{
  session.on_dialog_ok("alice", "pw", 0);
  sender.sent.clear();
  std::vector<uint64_t> waits;
  for (int i = 0; i < CLoginSession::kReason5MaxRetries; ++i) {
    const auto out = session.on_login_failed(5);
    ASSERT_NE(out.retry_at_ms, 0u);
    waits.push_back(out.retry_at_ms - now);
    session.tick();
    EXPECT_EQ(sender.sent.size(), size_t(i));  // not yet due
    now = out.retry_at_ms;
    session.tick();
    EXPECT_EQ(sender.sent.size(), size_t(i + 1));
  }
  EXPECT_EQ(waits, (std::vector<uint64_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
  const auto out = session.on_login_failed(5);
  EXPECT_EQ(out.retry_at_ms, 0u);
  EXPECT_TRUE(out.message.StartsWith("Unknown error"));
  EXPECT_TRUE(out.reopen_login);
}

TEST(EnrolledTourneys, TextAndActions)
{
  const int64_t t1 = int64_t(5) << 10, t2 = int64_t(6) << 10;
  const int64_t table = int64_t(0x8000000000000123ull);
  EXPECT_TRUE(enrolled_tourneys_text({table}).empty());
  const wxString one = enrolled_tourneys_text({t1, table});
  EXPECT_NE(one.Find("following tourney:"), wxNOT_FOUND);
  EXPECT_NE(one.Find("[l|name=#T5|href=trny:5|color=#ffffff|bold=1]"), wxNOT_FOUND);
  EXPECT_TRUE(one.EndsWith("Are you sure you want to leave?"));
  EXPECT_NE(enrolled_tourneys_text({t1, t2}).Find("following tourneys:"), wxNOT_FOUND);

  const auto actions = enrolled_tourneys_actions({t1, table});
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_TRUE(actions[0].to_my_table);
  EXPECT_FALSE(actions[1].to_my_table);
  EXPECT_EQ(actions[1].id, uint64_t(table));  // bit 63 kept as the server sent it

  const uint8_t bytes[20] = {1};
  EXPECT_EQ(parse_enrolled_ids(bytes, sizeof bytes).size(), 2u);
  EXPECT_TRUE(parse_enrolled_ids(nullptr, 0).empty());
}

TEST(CloseRequests, AskOnceThenExitOnTheFourth)
{
  int tries = 0;
  EXPECT_EQ(close_request(tries, true, true), close_action_t::ask_server);
  EXPECT_EQ(close_request(tries, true, true), close_action_t::nothing);
  EXPECT_EQ(close_request(tries, true, true), close_action_t::nothing);
  EXPECT_EQ(close_request(tries, true, true), close_action_t::do_exit);
  int fresh = 0;
  EXPECT_EQ(close_request(fresh, false, true), close_action_t::do_exit);
  EXPECT_EQ(lobby_title("Morvask Hold'em", false, ""), "Morvask Hold'em Lobby");
  EXPECT_EQ(lobby_title("Morvask Hold'em", true, "ann"), "Morvask Hold'em Lobby: logged in as ann");
}

// "No" to the seated player's question of the exit: the next request asks
// it again at once, however many came before, and so on after each "No".
TEST(CloseRequests, NoWhileSeatedLetsTheNextExitAskAgainAtOnce)
{
  for (int before : {1, 2, 3, 7}) {
    SCOPED_TRACE(before);
    int tries = before;
    for (int no = 0; no < 2; ++no) {
      close_declined_while_seated(tries);
      EXPECT_EQ(close_request(tries, true, true), close_action_t::do_exit);
    }
  }
}

TEST(SessionRecords, HeadersAndPayloads)
{
  EXPECT_EQ(keep_alive_record().w[0], MSG_KEEP_ALIVE);
  EXPECT_EQ(login_ack_record().w[1], 0);
  EXPECT_EQ(enrolled_tourneys_request(2).w[1], 2);
  EXPECT_EQ(to_my_table_record(uint64_t(3) << 40).id(), uint64_t(3) << 40);
  tableEventOut ping;
  ping.w[0] = MSG_PING;
  ping.w[1] = 7;
  ping.w[2] = -8;
  ping.w[3] = 9;
  const tableEventIn echo = ping_echo(ping);
  EXPECT_EQ(echo.w[0], MSG_PING);
  EXPECT_EQ(echo.w[1], 7);
  EXPECT_EQ(echo.w[2], -8);
  EXPECT_EQ(echo.w[3], 0);
  EXPECT_EQ(date_of_birth_payload("1990-01-01", "07").size(), 14u);
  EXPECT_TRUE(account_flags_disconnect(0x80 | 0x20));
  EXPECT_FALSE(account_flags_disconnect(0x40));
}
