#include "net/msg_ids.h"

namespace {
// Ids that the whole program agrees on, and the notification codes.
static_assert(MSG_VERSION == 18 && MSG_LOGIN == 20 && MSG_JOIN_TABLE == 21);
static_assert(MSG_JOIN_OK == 1021 && MSG_YOUR_TURN == 1045 && MSG_KEEP_ALIVE == 1092);
static_assert(MSG_SHOW_MUCK == 43 && MSG_TRANSFER_LOOKUP == 68 && MSG_TRANSFER == 69);
static_assert(MSG_LOGIN_FAILED == 20047 && MSG_IP_BLOCKED == 20061);
static_assert(POKER_EVT_MODAL_DONE == 1 && POKER_EVT_SHOW_LOGIN == 2 && POKER_EVT_CONNECTED == 3);
static_assert(POKER_EVT_KEY == kPokerEventCodeCount);

}  // namespace
