/*
 * Runs the lobby's connection from login to exit. CKeepAlive turns elapsed time into numbered
 * ticks and lets two counters, one for idle sending and one for silence, decide when to send or
 * drop. CLoginSession keeps the credentials and a state that the dialog, the server's replies and
 * a timer move along, and it sends each login itself. The other functions hold no state: they
 * build records and texts, parse the enrolled ids, and count close requests in a variable of the
 * caller.
 */
#include "lobby/session.h"

#include "common/debug.h"
#include "net/msg_ids.h"
#include "net/payload.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

std::vector<uint8_t> build_login_payload(const wxString& name, const wxString& password,
                                         const std::array<uint8_t, 12>& macs)
{
  CRecordWriter w;
  w.append_text(name);
  w.append_text(password);
  w.append_bytes(macs.data(), macs.size());
  return w.data();
}

CKeepAlive::tick_t CKeepAlive::tick(bool connected)
{
  tick_t out;
  // Counted even when the link is down, since due compares this number with the ticks the clock
  // has passed; otherwise the same tick would stay due.
  ++ticks_run;
  if (!connected || !link_open) return out;
  --idle_countdown;
  // One atomic step: a reset by the reader between reading and counting is
  // never lost, it only lands one tick late.
  const int silence = silence_count.fetch_add(1, std::memory_order_relaxed);
  out.silence = silence;
  // With no record sent, the twelfth counted tick brings the countdown from 12 to 0 and sends. The
  // silence rule sends on counts of 12, 14, 16 and so on, even if other records keep the countdown
  // up.
  if (idle_countdown <= 0 || (silence > 11 && silence % 2 == 0)) out.send_keep_alive = true;
  // Reading 50 makes 51 and drops the link. end_link then stops the counting, so the drop is
  // reported once until start_link.
  if (silence + 1 > kDropAfter) {
    out.drop = true;
    end_link();
  }
  return out;
}

void CKeepAlive::start_schedule(uint64_t now_ms, uint64_t period_ms)
{
  // A second start is ignored, because a moved origin would no longer fit ticks_run. A period of 0
  // means no schedule and would be a divisor in due.
  if (period != 0 || period_ms == 0) return;
  origin = now_ms;
  period = period_ms;
}

uint64_t CKeepAlive::due(uint64_t now_ms) const
{
  if (period == 0 || now_ms < origin) return 0;
  // With origin 5000, period 1000 and now 8500, three ticks have fallen; if one has run, two are
  // due.
  const uint64_t fallen = (now_ms - origin) / period;
  return fallen > ticks_run ? fallen - ticks_run : 0;
}

int CKeepAlive::ticks_to_decision() const
{
  // The idle rule decides on the tick that brings the countdown to 0; the
  // silence rule on the first tick that reads an even count above 11 (the
  // drop, at a count of 50, comes on such a tick too). Tick j from here
  // reads the count now + j - 1.
  const int by_idle = std::max(idle_countdown, 1);
  // A count of 5 gives v = 12 and 8 ticks, the eighth reading 12. A count of 13 gives v = 14 and 2
  // ticks. The nearer of the two rules wins.
  const int s = std::max(silence(), 0);
  int v = std::max(s, 12);
  if (v % 2 != 0) ++v;
  return std::min(by_idle, v - s + 1);
}

uint64_t CKeepAlive::wait_ms(uint64_t now_ms, int ticks) const
{
  if (period == 0) return 0;
  // Measured from the origin and not from now, so a late wake-up does not shift the ticks after
  // it.
  const uint64_t at = origin + (ticks_run + uint64_t(std::max(ticks, 1))) * period;
  return at > now_ms ? at - now_ms : 0;
}

int keep_alive_period_ms()
{
  const char* text = std::getenv("MORVASK_KEEPALIVE_TICK_MS");
  if (!text || !*text) return 1000;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  // Trailing characters such as in "50x" fail the first test; text without digits stops strtol at
  // its start and fails there too.
  if (*end != '\0' || ms < 20 || ms > 1000) return 1000;
  return int(ms);
}

CLoginSession::CLoginSession(CLobbySender& s, std::function<uint64_t()> clock_ms,
                             std::function<std::array<uint8_t, 12>()> macs)
    : sender(s), clock(std::move(clock_ms)), mac_source(std::move(macs))
{
}

bool CLoginSession::on_version(int major, int minor, bool& show_login)
{
  show_login = false;
  if (major != kProtocolMajor || minor != kProtocolMinor) return false;
  // Later matching versions still return true but leave show_login false, so the dialog is asked
  // for once.
  if (!login_shown) {
    login_shown = true;
    show_login = true;
    state = state_t::dialog_open;
  }
  return true;
}

void CLoginSession::send_login()
{
  tableEventIn h;
  h.w[0] = MSG_LOGIN;
  sender.send(h, build_login_payload(name, password, mac_source ? mac_source() : std::array<uint8_t, 12>{}));
  state = state_t::request_sent;
}

void CLoginSession::on_dialog_ok(const wxString& n, const wxString& p, uint64_t table_id)
{
  name = n;
  password = p;
  login_table_id = table_id;
  busy_retries = 0;
  send_login();
}

void CLoginSession::on_dialog_closed()
{
  login_table_id = 0;
  // Only an open dialog is undone; a request already sent or a retry waiting keeps its state.
  if (state == state_t::dialog_open) state = logged_in ? state_t::logged_in : state_t::logged_out;
}

bool CLoginSession::on_connected()
{
  if (!logged_in) return false;
  // These retries serve reason 4 during an automatic re-login. A first login from the dialog has
  // none, so the same refusal goes straight to the message.
  login_retries = 5;
  busy_retries = 0;
  send_login();
  return true;
}

bool CLoginSession::on_login_ok(const wxString& server_name)
{
  const bool relogin = logged_in;
  if (!server_name.empty()) name = server_name;
  logged_in = true;
  busy_retries = 0;
  state = state_t::logged_in;
  return relogin;
}

void CLoginSession::tick()
{
  // send_login moves the state to request_sent, so later ticks do not repeat the retry.
  if (state == state_t::retry_waiting && clock() >= retry_at) send_login();
}

login_refusal_t CLoginSession::on_login_failed(int reason)
{
  login_refusal_t out;
  // The eight waits are 1000, 2000, 4000, 8000 and 16000 ms, then 30000 three times, as 32000 and
  // above are capped. A ninth refusal in a row falls through to the default message.
  if (reason == 5 && busy_retries < kReason5MaxRetries) {
    // The server is busy: ask again later, waiting longer each time.
    const uint64_t wait = std::min(kMaxBackoffMs, kFirstBackoffMs << busy_retries);
    ++busy_retries;
    retry_at = clock() + wait;
    state = state_t::retry_waiting;
    out.retry_at_ms = retry_at;
    return out;
  }
  if (reason == 4 && login_retries > 0) {
    --login_retries;
    send_login();
    out.retry_now = true;
    return out;
  }
  busy_retries = 0;
  // The login dialog is on the screen or on its way, and no request waits
  // for an answer: a refusal now asks for no second dialog (a room that
  // repeats its refusal gets one dialog, and its boxes are gathered).
  const bool dialog_coming = state == state_t::dialog_open;
  // Nor does it change what the lobby shows when no login was running.
  const bool none_running = dialog_coming || state == state_t::logged_out;
  // Read before logged_in is cleared; rejoin_tables and repeated below depend on the old value.
  const bool was_logged_in = logged_in;
  logged_in = false;
  name.clear();
  state = state_t::logged_out;
  out.logged_out = true;
  debug_print("login failed(): reason: %d, disable_relogin=%d\n", reason, int(relogin_blocked));
  switch (reason) {
    case 1:
      out.message = _("Login failed. Note that passwords and player names are case-sensitive, and make sure that "
                      "your email address has been verified.");
      out.clear_saved_password = true;
      break;
    case 2: out.message = _("Your account has been blocked.\nPlease contact support!"); break;
    case 3:
      out.message = _("You cannot log in from a different skin!");
      out.clear_saved_password = true;
      break;
    case 4: out.message = _("A player is already logged in with the same account."); break;
    default:
      // Reason 0, an unknown reason, or a server that stayed busy.
      if (reason != 0) debug_print("login error: %d\n", reason);
      out.message = _("Unknown error. Please contact technical support!");
      break;
  }
  // The order matters for reason 2: show_box is taken before the block is set, so the player sees
  // the message, and reopen_login after it, so no new dialog follows.
  out.show_box = !relogin_blocked;
  out.owner_table_id = login_table_id;
  if (reason == 2) relogin_blocked = true;
  out.reopen_login = !relogin_blocked && !dialog_coming;
  if (out.reopen_login || dialog_coming) state = state_t::dialog_open;
  login_table_id = 0;
  out.rejoin_tables = was_logged_in;
  out.repeated = none_running && !was_logged_in;
  return out;
}

void CLoginSession::wipe_credentials()
{
  // Overwrite the characters before letting the buffer go.
  for (size_t i = 0; i < password.length(); ++i) password[i] = ' ';
  password.clear();
  password.Shrink();
  logged_in = false;
  name.clear();
  state = state_t::logged_out;
}

namespace {

wxString escape_link_value(const wxString& v)
{
  wxString out = v;
  out.Replace("|", "\\|");
  return out;
}

wxString tourney_link(uint64_t number, const wxString& color)
{
  const wxString num = wxString::Format("%" PRIu64, number);
  return wxString::Format("[l%cname=%s%chref=%s%ccolor=%s%cbold=%s]", '|', escape_link_value("#T" + num), '|',
                          escape_link_value("trny:" + num), '|', escape_link_value(color), '|', "1");
}

}  // namespace

std::vector<int64_t> parse_enrolled_ids(const void* payload, size_t size)
{
  std::vector<int64_t> ids;
  if (!payload) return ids;
  CPayloadReader r(payload, size);
  ids.reserve(size / 8);
  // A payload of 20 bytes gives the entries at 0 and 8; the 4 bytes left over are ignored.
  for (size_t off = 0; r.has(off, 8); off += 8) ids.push_back(r.i64(off));
  return ids;
}

wxString enrolled_tourneys_text(const std::vector<int64_t>& ids)
{
  std::vector<uint64_t> tourneys;
  for (int64_t id : ids)
    if (id >= 0) tourneys.push_back(uint64_t(id) >> 10);
  if (tourneys.empty()) return wxString();
  wxString text = tourneys.size() == 1 ? _("\n/center/You are enrolled in the following tourney:\n \n")
                                       : _("\n/center/You are enrolled in the following tourneys:\n \n");
  for (uint64_t t : tourneys) text += tourney_link(t, "#ffffff") + "\n";
  // Drops the newline after the last link, as the next text brings its own.
  text.RemoveLast();
  text += _(" \nIf you're not there while the tourney is running, your hands are folded\nand your blinds are "
            "posted.\n \n");
  text += _("Are you sure you want to leave?");
  return text;
}

std::vector<enrolled_action_t> enrolled_tourneys_actions(const std::vector<int64_t>& ids)
{
  std::vector<enrolled_action_t> out;
  out.reserve(ids.size());
  for (int64_t id : ids) out.push_back({id >= 0, uint64_t(id)});
  return out;
}

namespace {
// Close requests of a connected, logged-in player: the first asks the room,
// the next ones up to this count wait for its answer.
constexpr int kCloseTriesBeforeExit = 3;
}  // namespace

close_action_t close_request(int& close_tries, bool connected, bool logged_in)
{
  // For a connected, logged-in player the count before the increase decides: 0 asks the server, 1
  // and 2 do nothing, 3 exits. Without a connection or login the first request exits.
  const int tries = close_tries++;
  if (tries == 0 && connected && logged_in) return close_action_t::ask_server;
  if (tries >= kCloseTriesBeforeExit || !connected || !logged_in) return close_action_t::do_exit;
  return close_action_t::nothing;
}

// The maximum only raises the count, so a player already past the limit is not set back.
void close_declined_while_seated(int& close_tries) { close_tries = std::max(close_tries, kCloseTriesBeforeExit); }

wxString lobby_title(const wxString& product, bool logged_in, const wxString& login_name)
{
  if (logged_in) return wxString::Format(_("%1$s Lobby: logged in as %2$s"), product, login_name);
  return wxString::Format(_("%s Lobby"), product);
}

wxString version_mismatch_text(int server_major, int server_minor)
{
  // Numbered placeholders let a translation swap the two versions.
  return wxString::Format(
      _("/center/Your software version (%1$s) does not match the server's version (%2$s)\nPlease upgrade your "
        "software!"),
      wxString::Format("%d.%d", kProtocolMajor, kProtocolMinor), wxString::Format("%d.%d", server_major, server_minor));
}

namespace {
tableEventIn client_record(int msg)
{
  tableEventIn h;
  h.w[0] = msg;
  return h;
}
}  // namespace

tableEventIn keep_alive_record() { return client_record(MSG_KEEP_ALIVE); }
tableEventIn login_ack_record() { return client_record(MSG_LOGIN_ACK); }

tableEventIn enrolled_tourneys_request(int mode)
{
  tableEventIn h = client_record(MSG_ENROLLED_TOURNEYS);
  h.w[1] = mode;
  return h;
}

tableEventIn to_my_table_record(uint64_t tourney)
{
  tableEventIn h = client_record(MSG_TO_MY_TABLE);
  h.set_id(tourney);
  return h;
}

tableEventIn ping_echo(const tableEventOut& ping)
{
  tableEventIn h = client_record(MSG_PING);
  h.w[1] = ping.w[1];
  h.w[2] = ping.w[2];
  return h;
}

std::vector<uint8_t> date_of_birth_payload(const wxString& date, const wxString& phone)
{
  CRecordWriter w;
  w.append_text(date);
  w.append_text(phone);
  return w.data();
}
