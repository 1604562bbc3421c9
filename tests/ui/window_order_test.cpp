// The order of windows, modality and the keyboard, without a display: each
// case is a run of steps (windows coming, raised, turned to, answered) and
// what the windows must look like after it.
#include "ui/window_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Windows are named; their keys are the names' addresses.
class WindowOrder : public testing::Test {
protected:
  using key_t = CWindowOrder::key_t;

  key_t k(const std::string& name)
  {
    auto it = m_names.find(name);
    if (it == m_names.end()) it = m_names.emplace(name, std::make_unique<std::string>(name)).first;
    return it->second.get();
  }
  std::string name(key_t key) const { return key ? *static_cast<const std::string*>(key) : "-"; }
  std::string names(const std::vector<key_t>& keys) const
  {
    std::string out;
    for (key_t key : keys) {
      if (!out.empty()) out += ' ';
      out += name(key);
    }
    return out;
  }

  CWindowOrder::effects_t frame(const std::string& n) { return o.shown(k(n), window_kind_t::frame, nullptr, cause_t::player, false); }
  CWindowOrder::effects_t dialog(const std::string& n, const std::string& parent, cause_t c)
  {
    return o.shown(k(n), window_kind_t::dialog, k(parent), c, true);
  }
  CWindowOrder::effects_t box(const std::string& n, const std::string& parent, cause_t c)
  {
    return o.shown(k(n), window_kind_t::box, k(parent), c, true);
  }
  std::string stacking() const { return names(o.stacking()); }
  std::string keyboard() const { return name(o.keyboard()); }

  CWindowOrder o;

private:
  std::map<std::string, std::unique_ptr<std::string>> m_names;
};

TEST_F(WindowOrder, BoxStaysInSightOverEveryWindowOpenedOrRaisedAfterIt)
{
  frame("lobby");
  frame("oak");
  o.activated(k("oak"));
  // A broadcast of the room over the lobby while the player sits at Oak.
  auto fx = box("broadcast", "lobby", cause_t::room);
  EXPECT_EQ(stacking(), "lobby oak broadcast");
  EXPECT_EQ(keyboard(), "oak") << "a record never moves the keyboard";
  EXPECT_EQ(names(fx.disable), "lobby");
  // The player clicks the table (the window manager raises it over the box).
  fx = o.activated(k("oak"));
  EXPECT_EQ(stacking(), "lobby oak broadcast");
  EXPECT_EQ(names(fx.raise), "broadcast") << "the box goes back over the table";
  // A table the room opens afterwards, and one the player raises, stay under it.
  o.shown(k("pine"), window_kind_t::frame, nullptr, cause_t::room, false);
  EXPECT_EQ(stacking(), "lobby oak pine broadcast");
  fx = o.raised(k("lobby"), cause_t::player);
  EXPECT_EQ(stacking(), "oak pine lobby broadcast");
  EXPECT_EQ(names(fx.raise), "lobby broadcast");
  EXPECT_EQ(keyboard(), "oak") << "the lobby is disabled: it cannot take the keyboard";
}

TEST_F(WindowOrder, BoxStaysInSightWhenAnotherIsAnswered)
{
  // Two and three stacked boxes answered lower first and upper first.
  struct step_t {
    std::vector<std::string> answers;
    std::string stacking_after;
    bool lobby_enabled;
  };
  const step_t cases[] = {
      {{"first"}, "lobby oak second third", false},
      {{"third"}, "lobby oak first second", false},
      {{"second", "first"}, "lobby oak third", false},
      {{"first", "second", "third"}, "lobby oak", true},
      {{"third", "second", "first"}, "lobby oak", true},
  };
  for (const step_t& c : cases) {
    o.clear();
    frame("lobby");
    frame("oak");
    o.activated(k("oak"));
    box("first", "lobby", cause_t::room);
    box("second", "lobby", cause_t::room);
    box("third", "lobby", cause_t::room);
    CWindowOrder::effects_t fx;
    for (const std::string& a : c.answers) {
      o.activated(k(a));
      fx = o.gone(k(a));
    }
    EXPECT_EQ(stacking(), c.stacking_after) << c.answers.front();
    EXPECT_EQ(o.enabled(k("lobby")), c.lobby_enabled) << c.answers.front();
    // Whatever took the keyboard back, the boxes left go back over it.
    std::vector<std::string> boxes_left;
    for (const char* b : {"first", "second", "third"})
      if (o.on_screen(k(b))) boxes_left.push_back(b);
    std::string expected_raise;
    for (const std::string& b : boxes_left) expected_raise += (expected_raise.empty() ? "" : " ") + b;
    EXPECT_EQ(names(fx.raise), expected_raise) << c.answers.front();
    // The keyboard never goes to a window that cannot take input.
    EXPECT_TRUE(o.enabled(o.keyboard())) << keyboard();
  }
}

TEST_F(WindowOrder, MenuOpenWhenABoxComesTheWindowIsToldFirst)
{
  frame("lobby");
  o.activated(k("lobby"));
  // The lobby's menu is open when the room's box comes: the lobby is among
  // the windows the box disables, which close their menus first.
  const auto fx = box("jackpot", "lobby", cause_t::room);
  EXPECT_EQ(names(fx.disable), "lobby");
  EXPECT_EQ(fx.keyboard, nullptr) << "a record never moves the keyboard, even from the window it disables";
  // The player turns to the box and answers it: the keyboard goes back.
  o.activated(k("jackpot"));
  const auto answered = o.gone(k("jackpot"));
  EXPECT_EQ(names(answered.enable), "lobby");
  EXPECT_EQ(name(answered.keyboard), "lobby");
}

TEST_F(WindowOrder, KeysStayWithTheDialogWhenTheRoomsBoxComes)
{
  frame("lobby");
  dialog("find player", "lobby", cause_t::player);
  EXPECT_EQ(keyboard(), "find player");
  const auto fx = box("bonus", "lobby", cause_t::room);
  EXPECT_EQ(keyboard(), "find player");
  EXPECT_EQ(fx.keyboard, nullptr);
  EXPECT_TRUE(fx.disable.empty()) << names(fx.disable);
  EXPECT_TRUE(o.enabled(k("find player")));
  EXPECT_EQ(stacking(), "lobby find player bonus");
  // The player answers the dialog: the box stays, the lobby stays disabled
  // by it, the keyboard goes to the box.
  auto gone = o.gone(k("find player"));
  EXPECT_FALSE(o.enabled(k("lobby")));
  EXPECT_EQ(name(gone.keyboard), "bonus");
  gone = o.gone(k("bonus"));
  EXPECT_EQ(names(gone.enable), "lobby");
  EXPECT_EQ(name(gone.keyboard), "lobby");

  // A buy-in over a table: a box of the room over the same table leaves it
  // enabled and with the keyboard.
  frame("oak");
  dialog("buy-in", "oak", cause_t::player);
  box("seat offer", "oak", cause_t::room);
  EXPECT_TRUE(o.enabled(k("buy-in")));
  EXPECT_EQ(keyboard(), "buy-in");
  // A dialog the player opens does disable the older dialog of its window.
  dialog("confirm", "oak", cause_t::player);
  EXPECT_FALSE(o.enabled(k("buy-in")));
  o.gone(k("confirm"));
  EXPECT_TRUE(o.enabled(k("buy-in")));
  EXPECT_EQ(keyboard(), "buy-in");
}

TEST_F(WindowOrder, CashierKeepsItsKeysUnderTheRoomsBox)
{
  // A box modal to the window it belongs to: the room's disables no dialog
  // (the player may be typing in it), only a frame; the player's own box
  // disables what it belongs to and takes the keyboard.
  struct case_t {
    const char* name;
    const char* owner;  // the cashier (no loop), the buy-in (modal) or the table
    cause_t cause;
    bool owner_enabled;
    const char* keyboard;  // while the box is up
  };
  const case_t cases[] = {
      {"the room's bonus over the cashier", "cashier", cause_t::room, true, "cashier"},
      {"the room's box over a modal buy-in", "buy-in", cause_t::room, true, "buy-in"},
      {"the room's box over the table", "oak", cause_t::room, false, "cashier"},
      {"the player's box over the cashier", "cashier", cause_t::player, false, "box"},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.name);
    o.clear();
    frame("lobby");
    frame("oak");
    o.shown(k("cashier"), window_kind_t::dialog, k("lobby"), cause_t::player, false);
    o.activated(k("cashier"));
    if (std::string(c.owner) == "buy-in") dialog("buy-in", "oak", cause_t::player);
    const std::string typing = keyboard();
    const auto fx = box("box", c.owner, c.cause);
    EXPECT_EQ(o.enabled(k(c.owner)), c.owner_enabled);
    EXPECT_EQ(names(fx.disable), c.owner_enabled ? "" : c.owner);
    EXPECT_EQ(keyboard(), std::string(c.keyboard) == "cashier" ? typing : c.keyboard);
    EXPECT_EQ(o.stacking().back(), k("box")) << "the box is in sight: " << stacking();
    // Answered: the owner takes input, the keyboard is where the player typed.
    const auto gone = o.gone(k("box"));
    EXPECT_TRUE(o.enabled(k(c.owner)));
    EXPECT_EQ(names(gone.enable), c.owner_enabled ? "" : c.owner);
    EXPECT_EQ(keyboard(), c.cause == cause_t::room ? typing : c.owner);
  }
}

TEST_F(WindowOrder, AnswerActsAtOnceTheWindowTakesInputWithItsLastBox)
{
  frame("lobby");
  frame("oak");
  frame("pine");
  o.activated(k("pine"));
  // A seat offer over Oak, then a notice over the lobby; the offer is
  // answered first.
  box("offer", "oak", cause_t::room);
  box("notice", "lobby", cause_t::room);
  o.activated(k("offer"));
  auto fx = o.gone(k("offer"));
  EXPECT_EQ(names(fx.enable), "oak") << "Oak takes input as its last box is answered";
  EXPECT_FALSE(o.enabled(k("lobby")));
  EXPECT_EQ(name(fx.keyboard), "pine") << "back where the player typed before turning to the offer";
  // Seat offers with "Yes" to the first: the table the Yes opened comes
  // under the boxes still open.
  box("offer 2", "lobby", cause_t::room);
  fx = o.shown(k("elm"), window_kind_t::frame, nullptr, cause_t::player, false);
  EXPECT_EQ(names(fx.raise), "elm notice offer 2");
  dialog("buy-in", "elm", cause_t::player);
  EXPECT_EQ(stacking(), "lobby oak pine elm buy-in notice offer 2");
  EXPECT_EQ(keyboard(), "buy-in") << "the buy-in after the player's Yes takes the keyboard";
}

TEST_F(WindowOrder, LoginTakesTheKeyboardAndTheRefusalToo)
{
  frame("lobby");
  // The login dialog at start (the player started the program) takes the
  // keyboard.
  auto fx = dialog("login", "lobby", cause_t::player);
  EXPECT_EQ(name(fx.keyboard), "login");
  // The refusal answers the player's login: it takes the keyboard, and the
  // login dialog after it does as well.
  o.gone(k("login"));
  fx = box("refused", "lobby", cause_t::player);
  EXPECT_EQ(name(fx.keyboard), "refused");
  fx = o.gone(k("refused"));
  EXPECT_EQ(name(fx.keyboard), "lobby");
  fx = dialog("login", "lobby", cause_t::player);
  EXPECT_EQ(name(fx.keyboard), "login");
}

TEST_F(WindowOrder, SeatOfferRaisesItsTableWithoutTheKeyboard)
{
  frame("lobby");
  frame("oak");
  frame("pine");
  o.activated(k("pine"));
  auto fx = o.raised(k("oak"), cause_t::room);
  EXPECT_EQ(stacking(), "lobby pine oak");
  EXPECT_EQ(fx.keyboard, nullptr);
  EXPECT_EQ(keyboard(), "pine");
  // The player's "Yes" opens a buy-in over Oak: Oak comes up with it.
  fx = dialog("buy-in", "oak", cause_t::player);
  EXPECT_EQ(stacking(), "lobby pine oak buy-in");
  o.gone(k("buy-in"));
  // The player raises it (a click on its row): the keyboard goes with it.
  fx = o.raised(k("pine"), cause_t::player);
  EXPECT_EQ(name(fx.keyboard), "pine");
  // Raising a window raises its dialogs with it, under the boxes.
  dialog("notes", "oak", cause_t::player);
  box("broadcast", "lobby", cause_t::room);
  fx = o.raised(k("oak"), cause_t::room);
  EXPECT_EQ(stacking(), "lobby pine oak notes broadcast");
  EXPECT_EQ(names(fx.raise), "oak notes broadcast");
}

TEST_F(WindowOrder, GoneWindowsLeaveNoTrace)
{
  frame("lobby");
  frame("oak");
  dialog("buy-in", "oak", cause_t::player);
  box("notice", "oak", cause_t::room);
  // The table closes with its dialogs and boxes.
  o.gone(k("notice"));
  o.gone(k("buy-in"));
  const auto fx = o.gone(k("oak"));
  EXPECT_EQ(stacking(), "lobby");
  EXPECT_EQ(name(fx.keyboard), "lobby");
  EXPECT_TRUE(o.enabled(k("lobby")));
  // Unknown windows are ignored.
  EXPECT_TRUE(o.gone(k("tool tip")).raise.empty());
  EXPECT_TRUE(o.activated(k("tool tip")).raise.empty());
}

TEST_F(WindowOrder, RoomsWindowsStayUnderThePlayersDialogs)
{
  // What the room opens or raises while the player types in Find Player
  // (the lobby came up with it), with a table open under a dialog of the
  // room's (its offer).
  struct case_t {
    const char* name;
    bool raise;  // the room raises `window` (else it opens it)
    const char* window;
    const char* stacking;
    const char* raised;
  };
  const case_t cases[] = {
      {"tournament window opened", false, "tourney", "oak offer lobby tourney find player jackpot",
       "tourney find player jackpot"},
      {"table raised at its turn", true, "oak", "lobby oak offer find player jackpot", "oak offer find player jackpot"},
      {"lobby raised", true, "lobby", "oak offer lobby find player jackpot", "lobby find player jackpot"},
  };
  for (const case_t& c : cases) {
    o.clear();
    frame("lobby");
    frame("oak");
    dialog("offer", "oak", cause_t::room);
    dialog("find player", "lobby", cause_t::player);
    box("jackpot", "lobby", cause_t::room);
    const auto fx = c.raise ? o.raised(k(c.window), cause_t::room)
                            : o.shown(k(c.window), window_kind_t::frame, nullptr, cause_t::room, false);
    EXPECT_EQ(stacking(), c.stacking) << c.name;
    EXPECT_EQ(names(fx.raise), c.raised) << c.name;
    EXPECT_EQ(keyboard(), "find player") << c.name;
    EXPECT_EQ(fx.keyboard, nullptr) << c.name;
  }
  // The player raises the table: it comes over the dialog.
  const auto fx = o.raised(k("oak"), cause_t::player);
  EXPECT_EQ(stacking(), "lobby find player oak offer jackpot");
  EXPECT_EQ(names(fx.raise), "oak offer jackpot");
  // A frame of the player's opens on top.
  o.activated(k("find player"));
  o.shown(k("cashier"), window_kind_t::frame, nullptr, cause_t::player, false);
  EXPECT_EQ(stacking(), "lobby oak offer find player cashier jackpot");
}

TEST_F(WindowOrder, RoomsBoxesMoveOffADialogThePlayerOpens)
{
  frame("lobby");
  frame("carpati");
  box("seat offer", "lobby", cause_t::room);
  box("jackpot", "carpati", cause_t::room);
  // The player's Yes opens the buy-in: the room's boxes are placed again,
  // in the order they came; it lies under them.
  auto fx = dialog("buy-in", "carpati", cause_t::player);
  EXPECT_EQ(names(fx.place), "seat offer jackpot");
  EXPECT_EQ(stacking(), "lobby carpati buy-in seat offer jackpot");
  EXPECT_EQ(keyboard(), "buy-in");
  // A box of the player's own act belongs over its dialog: it stays.
  fx = box("too little", "buy-in", cause_t::player);
  EXPECT_TRUE(fx.place.empty());
  fx = dialog("cashier", "lobby", cause_t::player);
  EXPECT_EQ(names(fx.place), "seat offer jackpot");
  // A window of the room moves no box.
  EXPECT_TRUE(dialog("progress", "lobby", cause_t::room).place.empty());
  EXPECT_TRUE(o.shown(k("tourney"), window_kind_t::frame, nullptr, cause_t::room, false).place.empty());
}

TEST_F(WindowOrder, WindowWithABoxIsNotMinimised)
{
  frame("lobby");
  frame("oak");
  dialog("cashier", "lobby", cause_t::player);
  EXPECT_TRUE(o.may_minimise(k("lobby")));
  // A box over the lobby, or over a dialog of it, stays on the screen
  // with it.
  box("broadcast", "lobby", cause_t::room);
  EXPECT_FALSE(o.may_minimise(k("lobby")));
  EXPECT_TRUE(o.may_minimise(k("oak")));
  o.gone(k("broadcast"));
  box("refused", "cashier", cause_t::player);
  EXPECT_FALSE(o.may_minimise(k("lobby")));
  o.gone(k("refused"));
  EXPECT_TRUE(o.may_minimise(k("lobby")));
}

}  // namespace

namespace {

// Alice types at Oak when the room offers her a seat at Carpati over the
// lobby; she turns to the offer, answers Yes, and the buy-in opens over
// Carpati. Once she has bought in, Carpati keeps the keyboard: it does not
// go back to Oak (which a window manager, or the X server's focus without
// one, would raise over the table she just bought into).
TEST_F(WindowOrder, ThePlayersDialogLeavesTheKeyboardWithItsWindow)
{
  frame("lobby");
  frame("oak");
  frame("carpati");
  o.activated(k("oak"));
  box("offer", "lobby", cause_t::room);
  o.activated(k("offer"));
  dialog("buy-in", "carpati", cause_t::player);
  EXPECT_EQ(keyboard(), "buy-in");
  o.gone(k("offer"));
  const CWindowOrder::effects_t fx = o.gone(k("buy-in"));
  EXPECT_EQ(name(fx.keyboard), "carpati");
  EXPECT_EQ(keyboard(), "carpati");
  EXPECT_EQ(stacking(), "lobby oak carpati");
}

}  // namespace

// The player's transfer dialog over the cashier (a dialog of the player's
// too): when the box of its own request is answered, the dialog is raised
// again without the keyboard. It stays over the cashier it belongs to, where
// the player clicks its buttons next; a table the room raises still goes
// under both.
TEST_F(WindowOrder, ADialogRaisedAgainStaysOverTheDialogItBelongsTo)
{
  frame("lobby");
  frame("oak");
  dialog("cashier", "lobby", cause_t::player);
  dialog("transfer", "cashier", cause_t::player);
  box("error", "transfer", cause_t::player);
  o.gone(k("error"));
  o.raised(k("transfer"), cause_t::room);
  EXPECT_EQ(stacking(), "oak lobby cashier transfer");
  EXPECT_EQ(keyboard(), "transfer");
  o.raised(k("oak"), cause_t::room);
  EXPECT_EQ(stacking(), "lobby oak cashier transfer");
}
