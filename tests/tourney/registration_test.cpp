/*
 * Tests what the main button of a tourney window shows and does, whether a player's balance covers
 * the entry, the text of the confirmation box, and the records for registering. main_button_rule
 * takes one of four rules, because the same user and state can give different buttons when the
 * window opens, after a login, after a registration answer and on a state line. Its result pairs a
 * label with a visibility, and the two are decided separately. The click, balance and text
 * functions work from a tourney_info_t, whose counts apply_register_ok keeps up to date.
 */
#include "tourney/registration.h"

#include "net/msg_ids.h"
#include "support/language_fixture.h"

#include <gtest/gtest.h>

namespace {

using Registration = LanguageTest;

using L = button_label_t;
using S = button_shown_t;
using R = main_button_rule_t;

// still_in defaults to true, so a case about a player who is out must pass false explicitly.
main_button_t rule(R r, bool logged_in, bool registered, int32_t state, uint32_t flags = 0, bool still_in = true)
{
  return main_button_rule(r, {logged_in, registered, state, flags, still_in});
}

TEST_F(Registration, WindowInitialisationRule)
{
  // For a registered user states 2 and 3 offer to unregister and those from 4 on lead to the
  // table, except 8, which hides the button just as 0 and 1 do.
  for (int32_t state = 0; state <= 9; ++state) {
    SCOPED_TRACE(state);
    main_button_t reg = rule(R::window_init, true, true, state);
    if (state >= 4 && state != 8)
      EXPECT_EQ(reg, (main_button_t{L::to_my_table, S::shown}));
    else if (state == 2 || state == 3)
      EXPECT_EQ(reg, (main_button_t{L::unregister, S::shown}));
    else
      EXPECT_EQ(reg, (main_button_t{L::unchanged, S::hidden}));
    // Without a login this rule gives the default main_button_t in each state; the state-line rule
    // is the one that offers L::login.
    EXPECT_EQ(rule(R::window_init, false, false, state), main_button_t{});
    main_button_t in = rule(R::window_init, true, false, state);
    if (state == 2 || state == 3)
      EXPECT_EQ(in, (main_button_t{L::register_, S::shown}));
    else
      EXPECT_EQ(in, (main_button_t{L::unchanged, S::hidden}));
  }
  // The flags hide the button but leave its label set, so the label alone does not tell whether
  // the action is open.
  EXPECT_EQ(rule(R::window_init, true, true, 2, TFLAG_NO_UNREGISTER), (main_button_t{L::unregister, S::hidden}));
  EXPECT_EQ(rule(R::window_init, true, false, 3, TFLAG_REG_CLOSED), (main_button_t{L::register_, S::hidden}));
}

TEST_F(Registration, LoginRegisterAndStateLineRules)
{
  // At login a registered user is split at state 4 alone: 0 and 1 offer to unregister and 8 counts
  // as a table state, though window opening hides the button in all three. The table button is
  // shown only to a player who is still in.
  for (int32_t state = 0; state <= 9; ++state) {
    SCOPED_TRACE(state);
    // Login.
    EXPECT_EQ(rule(R::login_ok, true, true, state, 0, false),
              (state < 4 ? main_button_t{L::unregister, S::shown} : main_button_t{L::to_my_table, S::hidden}));
    // TFLAG_NO_UNREGISTER hides the button below state 4 and has no effect on the table button
    // from 4 on.
    EXPECT_EQ(rule(R::login_ok, true, true, state, TFLAG_NO_UNREGISTER, true),
              (state < 4 ? main_button_t{L::unregister, S::hidden} : main_button_t{L::to_my_table, S::shown}));
    EXPECT_EQ(rule(R::login_ok, true, false, state, TFLAG_REG_CLOSED),
              (state == 2 || state == 3 ? main_button_t{L::register_, S::hidden} : main_button_t{L::unchanged, S::hidden}));
    // The server's answer to a registration change.
    EXPECT_EQ(rule(R::register_ok, true, true, state, 0, false),
              (state < 4 ? main_button_t{L::unregister, S::shown} : main_button_t{L::to_my_table, S::shown}));
    // After a server answer, states 0 and 1 offer to register as well, which the login rule does
    // not do. The table button above is shown even with still_in false.
    EXPECT_EQ(rule(R::register_ok, true, false, state),
              (state < 4 ? main_button_t{L::register_, S::shown} : main_button_t{L::unchanged, S::hidden}));
  }

  // The state-line rule.
  struct Case {
    int32_t state;
    bool logged_in, registered, still_in;
    uint32_t flags;
    main_button_t want;
  };
  // still_in does not matter in state 4 but hides the table button in state 6. A user who is not
  // logged in gets the login label in each case here, shown in 0, 2 and 7 and hidden in 4 and 9.
  // An empty want is the default main_button_t.
  const Case cases[] = {
      {0, false, false, false, 0, {L::login, S::shown}},
      {1, true, false, false, 0, {}},
      {2, false, false, false, 0, {L::login, S::shown}},
      {2, true, false, false, 0, {L::register_, S::shown}},
      {3, true, false, false, TFLAG_REG_CLOSED, {L::register_, S::hidden}},
      {3, true, true, false, 0, {L::unregister, S::shown}},
      {2, true, true, false, TFLAG_NO_UNREGISTER, {L::unregister, S::hidden}},
      {4, true, true, false, 0, {L::to_my_table, S::shown}},
      {4, true, false, false, 0, {L::unchanged, S::hidden}},
      {4, false, false, false, 0, {L::login, S::hidden}},
      {5, true, true, true, 0, {L::to_my_table, S::shown}},
      {6, true, true, false, 0, {L::to_my_table, S::hidden}},
      {7, true, false, false, 0, {}},
      {7, false, true, true, 0, {L::login, S::shown}},
      {8, true, true, true, 0, {L::unchanged, S::hidden}},
      {9, false, false, false, 0, {L::login, S::hidden}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.logged_in << c.registered << c.still_in);
    EXPECT_EQ(rule(R::state_line, c.logged_in, c.registered, c.state, c.flags, c.still_in), c.want);
  }
  EXPECT_EQ(main_button_label(L::to_my_table), "To my table");
  EXPECT_EQ(main_button_label(L::unchanged), "");
}

TEST_F(Registration, ClickDecisions)
{
  tourney_info_t info;
  info.state = 3;
  // The arguments after the tourney are logged_in and registered. The missing login is answered
  // first, before any question about registering.
  EXPECT_EQ(register_click(info, false, false), register_click_t::show_login);
  EXPECT_EQ(register_click(info, true, true), register_click_t::ask_unregister);
  EXPECT_EQ(register_click(info, true, false), register_click_t::ask_register);
  // The same registered user who was asked to unregister in state 3 is taken to the table in state
  // 5.
  info.state = 5;
  EXPECT_EQ(register_click(info, true, true), register_click_t::to_my_table);
  EXPECT_TRUE(unregister_question().EndsWith("Do you want to unregister?"));
}

TEST_F(Registration, BalanceAndConfirmationText)
{
  tourney_info_t info;
  info.state = 2;
  info.buyin = 1000;
  info.fee = 100;
  // The order is real money, tourney money, points. The first two are added up: 800 + 300 = 1100,
  // exactly buy-in plus fee.
  balances_t b{800, 300, 0};
  EXPECT_TRUE(balance_enough(info, b));  // equality suffices
  registration_box_t box = registration_text(info, b, "Morvask Points");
  EXPECT_EQ(box.style, 1034);
  EXPECT_TRUE(box.can_register);
  EXPECT_EQ(box.text, wxString::FromUTF8("Available balance:\nReal money account: [b€8]\nTourney money: [b€3]\n \n"
                                         "/center/Buyin: [b€10] + [b€1]\n \nDo you want to register?"));

  // At 1099 the entry is one short. The box then explains instead of asking, and its style changes
  // together with can_register.
  b.tourney_money = 299;
  EXPECT_FALSE(balance_enough(info, b));
  box = registration_text(info, b, "Morvask Points");
  EXPECT_EQ(box.style, 516);
  EXPECT_FALSE(box.can_register);
  EXPECT_TRUE(box.text.EndsWith("You don't have enough balance\nto register for this tourney!\n \n")) << box.text;

  // Sums past 32 bits do not wrap into "enough".
  info.buyin = INT32_MAX;
  // The cost is 2 x 2147483647 = 4294967294. A balance one below it must fail and an equal one
  // must pass, so both sums need more than 32 bits.
  info.fee = INT32_MAX;
  EXPECT_FALSE(balance_enough(info, {INT32_MAX, INT32_MAX - 1, 0}));
  EXPECT_TRUE(balance_enough(info, {INT32_MAX, INT32_MAX, 0}));

  // A points tourney counts and shows only the points.
  info.buyin = 300;
  info.fee = 0;
  info.flags = TFLAG_BUYIN_POINTS;
  EXPECT_TRUE(balance_enough(info, {0, 0, 300}));
  // Plenty of money does not make up for one missing point.
  EXPECT_FALSE(balance_enough(info, {100000, 100000, 299}));
  box = registration_text(info, {0, 0, 500}, "Morvask Points");
  EXPECT_EQ(box.text, "Available balance:\nMorvask Points: [b500 MPs]\n \n/center/Buyin: [b300 MPs] + [b0 MPs]\n \n"
                      "Do you want to register?");

  // A freeroll without unregistering.
  info = {};
  // The fresh tourney has no buy-in and no fee, so an empty balance is enough and the box still
  // asks. The flag adds the note below the question.
  info.flags = TFLAG_NO_UNREGISTER;
  box = registration_text(info, {0, 0, 0}, "Morvask Points");
  EXPECT_EQ(box.style, 1034);
  EXPECT_TRUE(box.text.EndsWith("This is a freeroll tourney\n \nDo you want to register?\n \n"
                                "Please note that unregistering is NOT allowed!"))
      << box.text;
}

TEST_F(Registration, RecordsSent)
{
  tableEventIn r = register_request(5120);
  EXPECT_EQ(r.w[0], MSG_TOURNEY_REGISTER);
  // The request carries the whole id, not the shortened number (5120 >> 10 = 5) that links show.
  EXPECT_EQ(r.id(), 5120u);
  EXPECT_EQ(r.w[3] | r.w[4] | r.w[5], 0);
  // The text is sent as single bytes with a closing zero, so an empty password is one zero byte
  // rather than an empty payload.
  EXPECT_EQ(register_payload("pw"), (std::vector<uint8_t>{'p', 'w', 0}));
  EXPECT_EQ(register_payload(""), (std::vector<uint8_t>{0}));
  // The length argument keeps the zero inside the wxString. The payload ends there, so nothing can
  // follow the terminator.
  EXPECT_EQ(register_payload(wxString("a\0b", 3)), (std::vector<uint8_t>{'a', 0}));
  EXPECT_EQ(register_payload(wxString::FromUTF8("ő")), (std::vector<uint8_t>{0xf5, 0}));  // code page 1250
  EXPECT_EQ(unregister_request(5120).w[0], MSG_TOURNEY_UNREGISTER);
  EXPECT_EQ(to_my_table_request(5120).w[0], MSG_TO_MY_TABLE);
  EXPECT_EQ(to_my_table_request(5120).id(), 5120u);

  tourney_info_t info;
  info.registered = 10;
  info.remaining = 10;
  tableEventOut ok;
  // w[3] holds the new status, 1 for registered and 0 for not, and the call returns it. The bool
  // is the status before the answer. The counts move only when the two differ: 10 to 11, then 11
  // again, then back to 10.
  ok.w[3] = 1;
  EXPECT_TRUE(apply_register_ok(info, false, ok));
  EXPECT_EQ(info.registered, 11);
  EXPECT_EQ(info.remaining, 11);
  // A repeated answer leaves the counts alone.
  EXPECT_TRUE(apply_register_ok(info, true, ok));
  EXPECT_EQ(info.registered, 11);
  ok.w[3] = 0;
  EXPECT_FALSE(apply_register_ok(info, true, ok));
  EXPECT_EQ(info.registered, 10);
  EXPECT_EQ(info.remaining, 10);
}

TEST_F(Registration, TranslatedInEveryLanguage)
{
  tourney_info_t info;
  info.buyin = 100;
  // English is left out because the checks compare against the English texts: a missing
  // translation that falls back to them fails.
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    EXPECT_NE(main_button_label(L::register_), "Register");
    EXPECT_NE(main_button_label(L::to_my_table), "To my table");
    EXPECT_FALSE(registration_text(info, {}, "P").text.StartsWith("Available balance"));
  }
}

}  // namespace
