// The image button's input rules without a window: the input table with
// click counts, radio groups, auto-repeat on an injected clock, disabling.
#include "controls/button_logic.h"
#include "controls/button_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A host with a fake clock: the repeat timer fires when advance() passes it.
struct FakeHost : CButtonHost {
  int clicks = 0;
  bool captured = false;
  int capture_calls = 0, release_calls = 0;
  // Fake milliseconds; due is the time of the next tick, and -1 means that no timer runs.
  long long now = 0, due = -1;
  int interval = 0;
  bool one_shot = true;
  // Set by Button's constructor; advance_to() calls through it, so it must be set before a timer
  // can fire.
  ButtonLogic* logic = nullptr;
  std::vector<long long> click_times;

  void post_click() override
  {
    ++clicks;
    click_times.push_back(now);
  }
  void start_repeat(int ms, bool os) override
  {
    interval = ms;
    one_shot = os;
    due = now + ms;
  }
  void stop_repeat() override { due = -1; }
  void capture_mouse() override
  {
    // Only a change from free to captured is counted, so repeated calls while the mouse is held
    // add nothing. release_mouse() counts in the same way.
    if (!captured) ++capture_calls;
    captured = true;
  }
  void release_mouse() override
  {
    if (captured) ++release_calls;
    captured = false;
  }
  void state_changed() override {}
  // Jumps from tick to tick rather than straight to t, so each click is stamped with the time its
  // tick was due. The next due time is set before timer() runs, because timer() may stop or
  // restart the repeat and its choice must stand. A repeating timer needs an interval above 0, or
  // the loop would not end.
  void advance_to(long long t)
  {
    while (due >= 0 && due <= t) {
      now = due;
      if (one_shot)
        due = -1;
      else
        due = now + interval;
      logic->timer();
    }
    now = t;
  }
};

// Ties one logic to its own fake host. The host must stay declared before the logic: members are
// built in order and destroyed in reverse, so the host exists for as long as the logic can call
// it.
struct Button {
  FakeHost host;
  ButtonLogic logic{host};
  explicit Button(int kind = BUTTON_PUSH, int repeat = 0)
  {
    host.logic = &logic;
    logic.set_kind(kind);
    logic.set_repeat(repeat);
  }
};

using step = std::string;  // m=move on shape, t=move on transparent, o=move outside, l=leave,
                           // d/D=down on shape/transparent, u=up, k/K=space down/up, x=capture lost

void run(ButtonLogic& b, const std::string& steps)
{
  for (char c : steps) {
    switch (c) {
      case 'm': b.motion(button_hit::shape); break;
      case 't': b.motion(button_hit::transparent); break;
      case 'o': b.motion(button_hit::outside); break;
      case 'l': b.leave(); break;
      case 'd': b.left_down(button_hit::shape); break;
      case 'D': b.left_down(button_hit::transparent); break;
      case 'u': b.left_up(); break;
      case 'k': b.space_down(); break;
      case 'K': b.space_up(); break;
      case 'x': b.capture_lost(); break;
    }
  }
}

TEST(ButtonLogic, InputTableWithClickCounts)
{
  struct row_t {
    const char* name;
    int kind;
    const char* steps;
    int clicks;
    bool checked;
    // The state expected after the last step, not during the press.
    int state;
  } rows[] = {
      {"press and release on the shape", BUTTON_PUSH, "mdu", 1, false, BS_HOVER},
      {"press without motion first", BUTTON_PUSH, "du", 1, false, BS_HOVER},
      {"press on a transparent pixel", BUTTON_PUSH, "tDu", 0, false, BS_NORMAL},
      {"press, off, back, release", BUTTON_PUSH, "mdlmu", 1, false, BS_HOVER},
      {"press, off, release", BUTTON_PUSH, "mdlu", 0, false, BS_NORMAL},
      {"press, onto a transparent pixel, release", BUTTON_PUSH, "mdtu", 0, false, BS_NORMAL},
      {"space down and up", BUTTON_PUSH, "kK", 1, false, BS_NORMAL},
      {"capture lost mid-press", BUTTON_PUSH, "mdxu", 0, false, BS_NORMAL},
      {"check box released in hover", BUTTON_CHECK, "mdu", 1, true, BS_HOVER},
      {"check box twice", BUTTON_CHECK, "mdumdu", 2, false, BS_HOVER},
      {"check box without motion first", BUTTON_CHECK, "du", 1, true, BS_HOVER},
      {"check box released after leaving", BUTTON_CHECK, "mdlu", 0, false, BS_HOVER},
      {"check box by space", BUTTON_CHECK, "kK", 1, true, BS_NORMAL},
      {"radio button", BUTTON_RADIO, "mdu", 1, true, BS_HOVER},
      {"radio button clicked twice stays checked", BUTTON_RADIO, "mdumdu", 2, true, BS_HOVER},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.name);
    // A new button for each row, so no click, check or hover carries over.
    Button b(r.kind);
    run(b.logic, r.steps);
    EXPECT_EQ(b.host.clicks, r.clicks);
    EXPECT_EQ(b.logic.checked(), r.checked);
    EXPECT_EQ(b.logic.state(), r.state);
    // The fake's flag falls only in release_mouse(). In the row where the capture is lost, it is
    // therefore the final release of the button that clears it, as the loss itself releases
    // nothing.
    EXPECT_FALSE(b.host.captured);
    EXPECT_FALSE(b.logic.mouse_down());
  }
}

TEST(ButtonLogic, OnlyPushButtonsPressedOnTheShapeTakeTheMouse)
{
  Button push;
  run(push.logic, "md");
  EXPECT_TRUE(push.host.captured);
  EXPECT_EQ(push.logic.state(), BS_PRESSED);
  run(push.logic, "x");  // the toolkit took it: we release nothing
  EXPECT_EQ(push.host.release_calls, 0);
  Button check(BUTTON_CHECK);
  run(check.logic, "md");
  EXPECT_FALSE(check.host.captured);
  Button transparent;
  run(transparent.logic, "D");
  EXPECT_FALSE(transparent.host.captured);
  // The press is remembered even though it took no capture and will not count as a click.
  EXPECT_TRUE(transparent.logic.mouse_down());
}

TEST(ButtonLogic, RadioGroupOfThree)
{
  Button a(BUTTON_RADIO), b(BUTTON_RADIO), c(BUTTON_RADIO);
  link_radio_logic({&a.logic, &b.logic, &c.logic});
  // Linking makes each button a peer of the others but not of itself, so three buttons give two
  // peers.
  EXPECT_EQ(a.logic.radio_peers().size(), 2u);
  a.logic.set_checked(true, true);
  run(b.logic, "mdu");
  EXPECT_FALSE(a.logic.checked());
  EXPECT_TRUE(b.logic.checked());
  EXPECT_FALSE(c.logic.checked());
  EXPECT_EQ(b.host.clicks, 1);
  // a was checked by set_checked() above, so the zero also shows that checking a button from code
  // posts no click.
  EXPECT_EQ(a.host.clicks, 0);  // unchecking a peer sends nothing
  run(b.logic, "mdu");
  EXPECT_TRUE(b.logic.checked());
  EXPECT_EQ(b.host.clicks, 2);
  // peers: no push buttons, no duplicates, none absent
  Button push;
  EXPECT_FALSE(a.logic.add_radio_peer(&push.logic));
  EXPECT_FALSE(a.logic.add_radio_peer(nullptr));
  // b became a peer through the linking, so adding it again is refused; the result tells whether
  // the list changed.
  EXPECT_FALSE(a.logic.add_radio_peer(&b.logic));
  EXPECT_TRUE(a.logic.remove_radio_peer(&b.logic));
  EXPECT_FALSE(a.logic.remove_radio_peer(&b.logic));
  EXPECT_FALSE(push.logic.set_checked(true, true));
  {
    // The inner block ends d's life while a still lists it, so d's destruction has to take it out
    // of a's peers. What remains is c, since b was removed above. A pointer left behind would be
    // followed when a is checked below.
    Button d(BUTTON_RADIO);
    EXPECT_TRUE(a.logic.add_radio_peer(&d.logic));
  }  // d gone: a keeps no pointer to it
  EXPECT_EQ(a.logic.radio_peers().size(), 1u);
  a.logic.set_checked(true, true);
  EXPECT_FALSE(c.logic.checked());
}

TEST(ButtonLogic, AutoRepeatOnAnInjectedClock)
{
  Button b(BUTTON_PUSH, 100);
  run(b.logic, "md");
  // The first repeat click comes 1000 ms plus one interval after the press, then one follows each
  // interval: 1100, 1200, 1300. The next would be at 1400, past the 1350 reached here, and the
  // release adds the fourth click.
  b.host.advance_to(1350);
  EXPECT_EQ(b.host.click_times, (std::vector<long long>{1100, 1200, 1300}));
  run(b.logic, "u");
  EXPECT_EQ(b.host.clicks, 4);
  EXPECT_EQ(b.host.due, -1);
  b.host.advance_to(5000);
  EXPECT_EQ(b.host.clicks, 4);
}

TEST(ButtonLogic, DisablingAHeldButtonEndsTheRepeatAndThePress)
{
  Button b(BUTTON_PUSH, 100);
  run(b.logic, "md");
  b.host.advance_to(1150);
  EXPECT_EQ(b.host.clicks, 1);
  EXPECT_TRUE(b.logic.enable(false));
  // The second call changes nothing and says so by returning false.
  EXPECT_FALSE(b.logic.enable(false));
  EXPECT_EQ(b.logic.state(), BS_DISABLED);
  EXPECT_FALSE(b.host.captured);
  EXPECT_FALSE(b.logic.mouse_down());
  b.host.advance_to(3000);
  b.logic.timer();  // a tick already queued sends nothing either
  run(b.logic, "u");
  EXPECT_EQ(b.host.clicks, 1);
  // enabled again: normal, and it works
  EXPECT_TRUE(b.logic.enable(true));
  EXPECT_EQ(b.logic.state(), BS_NORMAL);
  // The clock stands still during these steps, so the one new click comes from the release and not
  // from the repeat.
  run(b.logic, "mdu");
  EXPECT_EQ(b.host.clicks, 2);
  // hiding a held button: the same
  run(b.logic, "md");
  b.logic.shown(false);
  // The press was made at 3000, so a repeat still running would have clicked many times by 10000.
  b.host.advance_to(10000);
  EXPECT_FALSE(b.host.captured);
  EXPECT_EQ(b.host.clicks, 2);
}

TEST(ButtonLogic, SpaceRepeatsAndDisabledButtonsIgnoreInput)
{
  Button b(BUTTON_PUSH, 200);
  run(b.logic, "k");
  b.host.advance_to(1650);
  run(b.logic, "K");
  EXPECT_EQ(b.host.clicks, 4);  // 1200, 1400, 1600 and the release
  b.logic.enable(false);
  // Both ways of clicking are tried, mouse and space, and neither may click or change the state
  // while the button is disabled.
  run(b.logic, "mdukK");
  EXPECT_EQ(b.host.clicks, 4);
  EXPECT_EQ(b.logic.state(), BS_DISABLED);
}

TEST(ButtonStyle, RecordsAndFrames)
{
  // An empty record gives the defaults, which also stand for fields that a record leaves out.
  button_style_t d = parse_button_style("");
  EXPECT_EQ(d.file, "lobbybuttons.png");
  EXPECT_EQ(d.bounds, wxRect(1, 1, 1, 1));
  EXPECT_EQ(d.press_offset, wxPoint(1, 1));
  EXPECT_EQ(d.size1, 10);
  button_style_t s = parse_button_style(
      "file=a.png;bounds=4,5;repeat=100;color=10,20,30;flags=2;size1=12;file=b.png; size2a=20;press_offset=-2,3");
  EXPECT_EQ(s.file, "a.png");  // first match wins
  EXPECT_EQ(s.bounds, wxRect(4, 5, 5, 5));  // a missing comma repeats the number before
  EXPECT_EQ(s.repeat, 100);
  EXPECT_EQ(s.color, wxColour(10, 20, 30));
  EXPECT_EQ(s.flags, 2);
  EXPECT_EQ(s.size1, 12);
  EXPECT_EQ(s.size2a, 10);  // " size2a" is another field: no trimming
  EXPECT_EQ(s.press_offset, wxPoint(-2, 3));
  // Values out of range are brought to the nearest limit instead of being refused: the size stops
  // at 512, and the negative repeat and x become 0. The size given would not even fit an int, so
  // it must be limited before it is narrowed.
  button_style_t h = parse_button_style("size1=999999999999;repeat=-5;bounds=-3,99999999");
  EXPECT_EQ(h.size1, 512);
  EXPECT_EQ(h.repeat, 0);
  EXPECT_EQ(h.bounds.x, 0);
  EXPECT_EQ(button_style_prefix(BUTTON_PUSH), "btn_button_");
  EXPECT_EQ(button_style_prefix(BUTTON_CHECK), "btn_check_");
  // With both kinds set, radio wins over check.
  EXPECT_EQ(button_style_prefix(BUTTON_RADIO | BUTTON_CHECK), "btn_radio_");
  std::vector<int> push, check;
  for (int i = 0; i < 5; ++i) {
    push.push_back(button_frame_order(BUTTON_PUSH, i));
    check.push_back(button_frame_order(BUTTON_CHECK, i));
  }
  EXPECT_EQ(push, (std::vector<int>{0, 1, 2, 3, 4}));
  // Check boxes swap frames 1 and 3; the others keep their places.
  EXPECT_EQ(check, (std::vector<int>{0, 3, 2, 1, 4}));
  // Multiplies before dividing, so the pixels left over are spread along the strip: 503 * 3 / 5 is
  // 301, where three whole widths of 100 would give 300. The width itself is 503 / 5, cut to 100.
  EXPECT_EQ(strip_frame_x(503, 3), 301);
  EXPECT_EQ(strip_frame_w(503), 100);
}

}  // namespace
