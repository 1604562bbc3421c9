#!/usr/bin/env python3
"""Chat throughput of the installed client, through the development room over
TLS, under a virtual display: what a player's machine does when a table's
chat runs fast.

Each run starts the room and the client, logs in through the dialog and
opens the first Hold'em table ("Carpati 1") as client_idle.py does. Five
seconds after the table's snapshot the room sends LINES chat records
(record 49) to the table as fast as the client reads them: seated players
and observers, short table talk, the same phrases coming again as they do
at a table (with --unique every line differs). A last chat record without
its message ends the flood: the table window says so on its output once it
has handled every line before it.

Measured per run:
  - lines per CPU second: LINES / the CPU (user + system, every thread) the
    whole client process used from just before the flood to the table's
    last line;
  - lines per wall second over the same span;
  - GUI answers: _NET_WM_PING round trips to the table window every 50 ms
    during the flood (every 10 ms with --broadcasts; gui_ping.py): the
    longest, the 99th percentile, and
    pings not answered within 10 s. Goal: every answer within 50 ms.

    bench/client_chat.py INSTALL_DIR [OTHER_INSTALL_DIR] [--runs N] [--lines N] [--unique] [--broadcasts]
                         [--pace MS] [--seated] [--ping MS] [--floor IDLE_FLOOR]

With --pace the room pauses MS milliseconds after every line (a chat that
people type: each line comes alone and is drawn on its own).

With --seated every line comes from a seated player, so the table's default
filter (observers' chat hidden) shows every line. --ping MS sets the
interval of the GUI pings (default 50 ms, 10 ms with --broadcasts).

With --broadcasts the flood is the room's broadcasts to the open tables
(record 1117 with the table flags, "Admin" and a notice), which the lobby hands
to every table window: the longest ping answer is how long the burst
holds the GUI (goal: 100 ms for 5,000).

--floor IDLE_FLOOR names the idle_floor program of a benchmark build
(build/release/bench/idle_floor), the least a toolkit window costs: after
each client run it is pinged the same way for as long as the flood took,
and its CPU over that time is printed (floor_cpu_s), with the lines per
CPU second the client reaches net of it (net_lines_per_cpu_s). A GUI ping
wakes the program's main loop, and the floor shows what the pings alone
cost any toolkit program on this machine.

With two installed trees (say, before and after a change) the runs
alternate between them and the medians of each are printed with every
run's figures, and the machine's load average at the start and the end.
Without a DISPLAY the script runs itself again under xvfb-run. Goal: at
least 2,000 lines per CPU second."""

import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gui_ping import GuiPing, percentile  # noqa: E402
from installed_client import (Pointer, client_env, client_folder, cpu_seconds, installed_trees, log_in, start_client,  # noqa: E402
                              run_alternating, start_room, stop, take_flag, take_option, under_xvfb)
from client_idle import FIRST_TABLE_ID, open_first_table  # noqa: E402
from screen_frame import ScreenWatch  # noqa: E402

END_LINE = "table: chat record without its message dropped"

PHRASES = [
    "gl", "gl all", "nh", "ty", "wp", "lol", "gg", "vnh", "ty gl", "sick", "omg", "really?", "nice hand",
    "ugh", "how did you call that", "ship it", "one more", "brb", "back", "unlucky", "what a river",
    "I knew it", "fold pre next time", "ok", "2 outer again", "no way", "haha", "gl everyone",
    "thx", "yes", "no", "cya", "time bank pls", "who deals these cards", "great table", "nice call",
    "hello all", "good evening", "coffee time", "slowroll much?", "lucky", "whatever", ":)", ";)",
    "8-)", "that flop", "not again", "this is fun", "all in next hand", "tight table tonight",
]
OBSERVERS = ["Railbird", "Lurker77", "Zsofi", "Tudor", "Greta", "Bogdan"]


def snapshot_names(hex_payload):
    """The players seated in a record 1021 payload (317 bytes of table
    state, then 104 bytes a seat with the name first)."""
    raw = bytes.fromhex(hex_payload)
    seats = raw[226]
    names = []
    for i in range(seats):
        at = 317 + 104 * i
        name = raw[at:at + 20].split(b"\0", 1)[0].decode("cp1250", "replace")
        if name:
            names.append(name)
    return names


def escape_text(text):
    return text.replace("\\", "\\\\")


def chat_scenario(install, lines, unique, seed, broadcasts=False, pace=0, seated_only=False):
    """The room's lobby (every answer of lobby_room.txt) and then: the
    player logs in, asks for the first table, and five seconds after its
    snapshot the flood goes to that table."""
    with open(os.path.join(install, "devroom", "scenarios", "lobby_room.txt")) as f:
        room = f.read().splitlines()
    answers = [line for line in room if line.startswith(("reply", "greet"))]
    join = next(line for line in answers if line.startswith(f"reply 21 1 {FIRST_TABLE_ID} 1021"))
    seated = snapshot_names(join.split(": hex ", 1)[1].split()[0])
    senders = seated if seated_only else seated + OBSERVERS
    rnd = random.Random(seed)
    out = answers + [
        "wait_client 600000",
        "expect 20 600000",
        "expect 21 600000",
        "sleep 5000",
    ]
    for i in range(lines if broadcasts else 0):
        out.append(f"send 1117 {30 << 16} : text Admin\\\\Notice {i}: the tables close in five minutes")
    for i in range(0 if broadcasts else lines):
        text = rnd.choice(PHRASES)
        if unique:
            text = f"{text} #{i}"
        out.append(f"send 49 {FIRST_TABLE_ID} 0 : text {escape_text(rnd.choice(senders))}\\0{escape_text(text)}\\0")
        if pace > 0:
            out.append(f"sleep {pace}")
    out.append(f"send 49 {FIRST_TABLE_ID} 0 : text {senders[0]}")
    path = tempfile.mktemp(prefix="mv-chat-", suffix=".txt")
    with open(path, "w", encoding="cp1250") as f:
        f.write("\n".join(out) + "\n")
    return path


def table_window(watch, pid, deadline):
    """The table window: the client's newest painted top-level window."""
    while time.monotonic() < deadline:
        windows = watch.painted_windows({pid})
        if len(windows) >= 2:
            return windows[-1]
        time.sleep(0.1)
    raise SystemExit("the table window was not painted")


def floor_pinged(program, watch, interval_s, seconds):
    """The CPU the idle floor program uses over SECONDS while its window is
    pinged every INTERVAL_S, as the client's table window was."""
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        windows = []
        while not windows and time.monotonic() < deadline:
            time.sleep(0.2)
            windows = watch.painted_windows({proc.pid}, any_picture=True)
        if not windows:
            raise SystemExit(f"{program} showed no window")
        time.sleep(2.0)
        probe = GuiPing(windows[-1])
        cpu0 = cpu_seconds(proc.pid)
        probe.start(interval_s)
        time.sleep(seconds)
        cpu1 = cpu_seconds(proc.pid)
        probe.stop()
        probe.close()
        return cpu1 - cpu0
    finally:
        stop(proc)


def chat_run(install, lines, unique, watch, seed, broadcasts=False, pace=0, seated_only=False, ping_ms=0,
             floor=None):
    scenario = chat_scenario(install, lines, unique, seed, broadcasts, pace, seated_only)
    folder = client_folder(install, "chatter", "mv-chat")
    room, _ = start_room(install, scenario)
    client = None
    try:
        client, out = start_client(folder, client_env("mv-chat"))
        pointer = Pointer()
        log_in(out, pointer, "chatpass")
        time.sleep(2.0)
        open_first_table(install, out, pointer)
        opened = time.monotonic()
        window = table_window(watch, client.pid, opened + 20)
        probe = GuiPing(window)
        # The flood starts five seconds after the snapshot: the window is
        # open and idle when the count starts.
        if time.monotonic() > opened + 4.0:
            raise SystemExit("the table window took too long to paint")
        time.sleep(max(0.0, opened + 3.0 - time.monotonic()))
        cpu0, t0 = cpu_seconds(client.pid), time.monotonic()
        interval_s = ping_ms / 1000.0 if ping_ms > 0 else 0.01 if broadcasts else 0.05
        probe.start(interval_s)
        if not out.wait(END_LINE, 600):
            raise SystemExit("the table did not handle every line")
        cpu1, t1 = cpu_seconds(client.pid), time.monotonic()
        trips = probe.stop()
        probe.close()
        cpu = max(cpu1 - cpu0, 0.01)
        if client.poll() is not None:
            raise SystemExit("the client ended")
        out = {
            "lines_per_cpu_s": lines / cpu,
            "cpu_s": cpu,
            "lines_per_s": lines / max(t1 - t0, 0.001),
            "ping_max_ms": max(trips) if trips else float("nan"),
            "ping_p99_ms": percentile(trips, 99),
            "pings": float(len(trips)),
            "unanswered": float(probe.unanswered),
        }
        if floor:
            stop(client)
            client = None
            floor_cpu = floor_pinged(floor, watch, interval_s, t1 - t0)
            out["floor_cpu_s"] = floor_cpu
            out["net_lines_per_cpu_s"] = lines / max(cpu - floor_cpu, 0.01)
        return out
    finally:
        stop(client)
        stop(room)
        os.unlink(scenario)


def main():
    args = list(sys.argv[1:])
    unique, broadcasts = take_flag(args, "--unique"), take_flag(args, "--broadcasts")
    seated_only = take_flag(args, "--seated")
    pace = take_option(args, "--pace", 0)
    ping_ms = take_option(args, "--ping", 0)
    floor = take_option(args, "--floor", None, os.path.abspath)
    runs = take_option(args, "--runs", 5)
    lines = take_option(args, "--lines", 5000)
    installs = installed_trees(args)
    under_xvfb(__file__, [*installs, "--runs", str(runs), "--lines", str(lines)] + (["--unique"] if unique else [])
               + (["--broadcasts"] if broadcasts else []) + (["--seated"] if seated_only else [])
               + ["--pace", str(pace), "--ping", str(ping_ms)] + (["--floor", floor] if floor else []))
    if floor and not os.access(floor, os.X_OK):
        raise SystemExit(f"no idle floor program at {floor}")
    for install in installs:
        if not os.path.exists(os.path.join(install, "morvaskholdem")):
            raise SystemExit(f"no installed client in {install}")
    watch = ScreenWatch()
    run_alternating(installs, runs,
                    lambda install, run: chat_run(install, lines, unique, watch, seed=run, broadcasts=broadcasts,
                                                  pace=pace, seated_only=seated_only, ping_ms=ping_ms, floor=floor),
                    digits=2)


if __name__ == "__main__":
    main()
