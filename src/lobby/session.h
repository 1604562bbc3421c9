// The lobby's session logic: the login record, the keep-alive, the login
// state machine with its refusal rules, the enrolled-tourney answer and
// the close requests. Plain code behind a sender and a clock; the lobby
// window shows what it asks for.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Sends one client record (header, payload bytes).
class CLobbySender {
public:
  virtual void send(const tableEventIn& header, const std::vector<uint8_t>& payload) = 0;

protected:
  ~CLobbySender() = default;
};

// The client's protocol version.
inline constexpr int kProtocolMajor = 1;
inline constexpr int kProtocolMinor = 32;

// Payload of record 20: name, NUL, password, NUL, two 6-byte hardware
// addresses (`macs`, zero when the machine has none). Never logged.
std::vector<uint8_t> build_login_payload(const wxString& name, const wxString& password,
                                         const std::array<uint8_t, 12>& macs);

// The keep-alive of timer 12 (every second from the first connection). The
// silence counter is not its own: it is the transport's counter
// (connect_silence_counter), which the reader sets to 0 for every chunk it
// receives and the lobby for every record it dispatches; the tick counts it
// up and reads it. One counter, so what the reader resets is what the tick
// sees.
class CKeepAlive {
public:
  explicit CKeepAlive(std::atomic<int>& silence) : silence_count(silence) {}

  struct tick_t {
    bool send_keep_alive = false;  // send record 1092 (the send resets the countdown)
    bool drop = false;             // shut the connection down
    int silence = 0;               // the silence count the decision read (before its increase)
  };
  tick_t tick(bool connected);
  // Any record sent (connect_send calls it).
  void reset_idle_countdown() { idle_countdown = kIdleTicks; }
  // Any bytes received (the reader thread resets the same counter).
  void reset_silence_counter() { silence_count.store(0, std::memory_order_relaxed); }

  int idle() const { return idle_countdown; }
  int silence() const { return silence_count.load(std::memory_order_relaxed); }

  // The tick schedule: tick n falls at origin + n x period. A timer needs to
  // wake only for a tick that can decide something; the ticks in between
  // decide nothing, and the owner runs them (tick) when it wakes and before
  // it resets a counter (a record received or sent), so each sees the
  // counters it would have seen on time. Started once; ms are tick counts.
  void start_schedule(uint64_t now_ms, uint64_t period_ms);
  bool scheduled() const { return period != 0; }
  // Ticks fallen due by now that have not run yet.
  uint64_t due(uint64_t now_ms) const;
  // Runs the ticks fallen due by now in order, handing each result to
  // `on_tick`, and stops after the first one that sends or drops. The timer
  // is armed for that tick at the latest, so due ticks after it were missed
  // by a process that did not run (a stall, a timer served late), not
  // ticks the link went through: they are dropped, as a late timer fires
  // once, and are never counted as silence. Returns the ticks run.
  template <class OnTick>
  uint64_t run_due(uint64_t now_ms, bool connected, OnTick&& on_tick)
  {
    uint64_t run = 0;
    for (uint64_t n = due(now_ms); n > 0; --n) {
      const tick_t t = tick(connected);
      ++run;
      on_tick(t);
      if (t.send_keep_alive || t.drop) {
        skip_due(now_ms);
        break;
      }
    }
    return run;
  }
  // Drops the ticks fallen due by now without running them.
  void skip_due(uint64_t now_ms) { ticks_run += due(now_ms); }
  // A new link (the lobby's connected event): the ticks that fell due while
  // the link was down count nothing and are dropped, and its silence count
  // starts at 0 (the old link's count must not drop the new one).
  void start_link(uint64_t now_ms)
  {
    skip_due(now_ms);
    reset_silence_counter();
    link_open = true;
  }
  // The link is gone (the lobby's disconnected event) or being dropped (the
  // tick that drops it calls this): ticks count nothing until start_link,
  // even while the transport already reports the next link up before the
  // lobby has heard of it.
  void end_link() { link_open = false; }
  bool counting() const { return link_open; }
  // How many ticks from the last one run to the first that can send or
  // drop (1 or more), unless a counter is reset before (which only puts it
  // later).
  int ticks_to_decision() const;
  // Milliseconds from now until the tick `ticks` after the last one run (0
  // when it is due).
  uint64_t wait_ms(uint64_t now_ms, int ticks) const;

  static constexpr int kIdleTicks = 12;
  static constexpr int kDropAfter = 50;

private:
  int idle_countdown = kIdleTicks;
  std::atomic<int>& silence_count;
  uint64_t origin = 0, period = 0, ticks_run = 0;
  bool link_open = true;
};

// The keep-alive timer's period in milliseconds: 1000, or the value of
// MORVASK_KEEPALIVE_TICK_MS (20 to 1000) so that a test can run many ticks
// in a short time. Only ever shorter: the rule counts ticks, not seconds.
int keep_alive_period_ms();

// What a login refusal (record 20047) makes the lobby do.
struct login_refusal_t {
  bool retry_now = false;        // send the login again at once (reason 4 with retries left)
  uint64_t retry_at_ms = 0;      // reason 5: send it again at this tick (0: no)
  bool logged_out = false;       // the session ended: menus logged-out, title updated
  wxString message;              // the box text (catalog), empty for none
  bool show_box = false;         // an OK box captioned "Error"
  uint64_t owner_table_id = 0;   // the window over which the box goes (0: the lobby)
  bool clear_saved_password = false;
  bool reopen_login = false;     // post POKER_EVT_SHOW_LOGIN (with owner_table_id)
  bool rejoin_tables = false;    // the player was logged in before
  // A refusal while no login was running (the dialog a refusal reopened
  // is still coming, or the player is logged out): the lobby's menus,
  // title and money panel stay as they are.
  bool repeated = false;
};

// The login flow: dialog, request, reply, refusal, automatic re-login.
class CLoginSession {
public:
  enum class state_t {
    logged_out,      // no login running; the Login button or menu starts one
    dialog_open,     // the login dialog is shown (or its event is queued)
    request_sent,    // record 20 went out, the reply is due
    retry_waiting,   // refused with reason 5: the request goes out again at retry_at
    logged_in,       // record 1019 arrived and login_ok ran
  };

  CLoginSession(CLobbySender& sender, std::function<uint64_t()> clock_ms,
                std::function<std::array<uint8_t, 12>()> macs);

  // Record 18. Returns false on a version mismatch (the client must end).
  // `show_login` is set the first time a matching version arrives.
  bool on_version(int major, int minor, bool& show_login);
  // The dialog's OK: credentials taken and record 20 sent.
  void on_dialog_ok(const wxString& name, const wxString& password, uint64_t table_id);
  void on_dialog_closed();  // Cancel or one of the other end codes
  void on_dialog_shown() { state = state_t::dialog_open; }
  // POKER_EVT_CONNECTED: true when the stored credentials were sent again
  // (the player was logged in); false means re-join the windows as observer.
  bool on_connected();
  // Record 1019: `flags` the account flags, `server_name` text 9.
  // Returns whether the open windows must be re-joined (automatic re-login).
  bool on_login_ok(const wxString& server_name);
  login_refusal_t on_login_failed(int reason);
  // Timer: sends a pending reason-5 retry when it is due.
  void tick();
  // Record 1134 with word 1 = 1.
  void on_duplicate_account() { relogin_blocked = true; }
  // The Login button or menu.
  void request_login() { relogin_blocked = false; }
  // The exit: forget the credentials (the password is wiped).
  void wipe_credentials();

  state_t get_state() const { return state; }
  bool is_logged_in() const { return logged_in; }
  bool is_relogin_blocked() const { return relogin_blocked; }
  const wxString& login_name() const { return name; }
  bool has_password() const { return !password.empty(); }
  int retries_left() const { return login_retries; }

  static constexpr int kReason5MaxRetries = 8;
  static constexpr uint64_t kFirstBackoffMs = 1000;
  static constexpr uint64_t kMaxBackoffMs = 30000;

private:
  void send_login();

  CLobbySender& sender;
  std::function<uint64_t()> clock;
  std::function<std::array<uint8_t, 12>()> mac_source;
  state_t state = state_t::logged_out;
  bool logged_in = false;
  bool relogin_blocked = false;
  bool login_shown = false;
  int login_retries = 0;
  int busy_retries = 0;          // reason 5 retries since the last other answer
  uint64_t retry_at = 0;
  uint64_t login_table_id = 0;
  wxString name;
  wxString password;
};

// Text of the enrolled-tourney answer (record 1122 mode 1): the question
// with one link per tournament; empty when no tournament is listed.
wxString enrolled_tourneys_text(const std::vector<int64_t>& ids);
// Record 1122 mode 2: per entry, a tournament gets record 1075, a table
// (bit 63 set) is opened as it stands.
struct enrolled_action_t {
  bool to_my_table = false;  // else open_table
  uint64_t id = 0;
};
std::vector<enrolled_action_t> enrolled_tourneys_actions(const std::vector<int64_t>& ids);
// The ids of a record 1122 payload (whole 8-byte entries only).
std::vector<int64_t> parse_enrolled_ids(const void* payload, size_t size);

// A close request (close box, Exit): what the lobby does with it.
enum class close_action_t { ask_server, do_exit, nothing };
close_action_t close_request(int& close_tries, bool connected, bool logged_in);
// The player answered "No" to the seated player's question of the exit: the
// room has been asked about the tourneys already, so the next close request
// goes straight to the exit and asks the question again at once.
void close_declined_while_seated(int& close_tries);
// How long the exit waits for the room's answer to ask_server (1122 mode 1)
// before it goes on as when the room has nothing to confirm: a room that
// never answers must not keep the player in.
inline constexpr int kLeaveAnswerWaitMs = 4000;

// Client records of the session.
tableEventIn keep_alive_record();                    // 1092
tableEventIn login_ack_record();                     // 25
tableEventIn enrolled_tourneys_request(int mode);    // 1122, word 1 = mode (1 close, 2 login)
tableEventIn to_my_table_record(uint64_t tourney);   // 1075
tableEventIn ping_echo(const tableEventOut& ping);    // 1141 with the received words 1 and 2
// Record 1133: the date of birth and the phone, each NUL-terminated.
std::vector<uint8_t> date_of_birth_payload(const wxString& date, const wxString& phone);
// Record 1135: whether the new account flags ask for the connection to be shut.
inline bool account_flags_disconnect(uint32_t flags) { return (flags & 0x80) != 0; }

// The title of the lobby window.
wxString lobby_title(const wxString& product, bool logged_in, const wxString& login_name);
// The version mismatch text.
wxString version_mismatch_text(int server_major, int server_minor);
