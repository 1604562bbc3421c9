#!/usr/bin/env python3
"""Notice floods through the installed client and the development room over
TLS, under a virtual display, with the client's main loop probed from
outside all the while.

Each run of a kind starts the room and the client, logs in through the
dialog (the lobby room's answers), and then the room sends 5,000 records of
the kind back to back (a table's kind after the room's snapshot of the table
"Carpati 1", which opens its window), and a ping (record 1141) after them.
Measured per run:

  - the main loop: _NET_WM_PING round trips to the lobby window every 10 ms
    (gui_ping.py) from the first record of the flood to a second after the
    client handled that ping (the box that gathers the flood comes up to
    half a second after the last record): the longest, and how many took
    longer than 100 ms;
  - how long the client took to handle the whole flood (to the ping).

    bench/client_flood.py INSTALL_DIR [OTHER_INSTALL_DIR] [--runs N] [--kinds A,B,...]

The kinds are those of the flood test (tests/client/notice_flood_gui_test.cpp);
--kinds picks some by name. With two installed trees the runs alternate
between them; the medians and ranges of each tree and kind are printed at
the end, with the machine's load at the start and at the end. A round trip
also holds the X server's and this script's own delays: on a loaded machine
compare the trees in the same run. Goal: no round trip over 100 ms during a
flood of any kind."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gui_ping import GuiPing  # noqa: E402
from installed_client import (Pointer, client_env, client_folder, log_in, start_client, start_room, stop,  # noqa: E402
                              installed_trees, run_alternating, take_option, under_xvfb)
from screen_frame import ScreenWatch  # noqa: E402

FLOOD = 5000
END_TAG = 4242  # word 1 of the ping after the flood
SCENARIOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs", "morvask_gameserver",
                         "scenarios")

# name, record, words 1.., payload (scenario syntax), table record
KINDS = [
    ("HighHand", 1093, [1, 0, 0x00880000, 10, 0], "", False),
    ("Bonus", 1145, [2500, 0, 2], "", False),
    ("PlayChipsAdded", 1061, [0, 0, 1000], "", False),
    ("PlayChipsRefused", 20055, [0, 0, 3, 1], "", False),
    ("TourneySeating", 1102, [0x1400, 0], "", False),
    ("ForgotPassword", 1083, [1], "", False),
    ("BountyWon", 1143, [0, 0, 5000], "text Bob\\n", False),
    ("VerifyEmail", 1082, [1], "", False),
    ("AccountDataError", 20053, [], "", False),
    ("DuplicateAccount", 1134, [1], "", False),
    ("ConfirmLeave", 1122, [1], "hex 0014000000000000", False),
    ("TableSeatRefused", 70, [0x110000, 0, -2], "", True),
    ("LoginRefused", 20047, [1], "", False),
    ("IPBlocked", 20061, [], "", False),
]


def flood_scenario(msg, words, payload, table):
    """The lobby room's answers, the login, then the flood and the ping."""
    with open(os.path.join(SCENARIOS, "lobby_room.txt")) as f:
        room = f.read().split("\n")
    lines = []
    snapshot = None
    for line in room:
        if line.startswith("wait_client"):
            break
        lines.append(line)
        if line.startswith("reply 21 "):
            # The answer to a join, sent as it stands: the table's snapshot.
            snapshot = "send " + line.split(" ", 4)[4]
    lines += ["wait_client 600000", "expect 20 600000", "expect 25 600000", "sleep 2000"]
    if table:
        lines += [snapshot, "sleep 3000"]
    record = "send %d %s" % (msg, " ".join(str(w) for w in words))
    if payload:
        record += " : " + payload
    lines += [record] * FLOOD
    lines.append("send 1141 %d" % END_TAG)
    path = tempfile.mktemp(prefix="mv-flood-", suffix=".txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def flood_run(install, kind, watch, pointer):
    name, msg, words, payload, table = kind
    scenario = flood_scenario(msg, words, payload, table)
    folder = client_folder(install, "ana", "mv-flood")
    room, room_lines = start_room(install, scenario)
    client = None
    probe = None
    try:
        client, out = start_client(folder, client_env("mv-flood"))
        log_in(out, pointer, "secret12")
        pointer.move(5, 5)
        lobby = None
        deadline = time.monotonic() + 20
        while lobby is None and time.monotonic() < deadline:
            windows = watch.painted_windows({client.pid})
            if len(windows) == 1:
                lobby = windows[0]
            time.sleep(0.05)
        if lobby is None:
            raise SystemExit("the lobby is not alone on the screen after the login")
        probe = GuiPing(lobby)
        probe.start(0.01)
        first = out.wait_prefix(f"lobby: record {msg}", 60)
        if not first:
            raise SystemExit(f"no record {msg} came")
        start = next(t for t, l in out.snapshot() if l.startswith(f"lobby: record {msg}"))
        # The ping after the flood: the room sees its echo (the link of a
        # kind that ends it does not come back: then the flood's last record
        # handled ends the run).
        end = None
        deadline = time.monotonic() + 300
        while end is None and time.monotonic() < deadline:
            if any(l.startswith("lobby: record 1141") for t, l in out.snapshot() if t >= start):
                end = next(t for t, l in out.snapshot() if t >= start and l.startswith("lobby: record 1141"))
                break
            if client.poll() is not None:
                raise SystemExit("the client ended")
            snap = out.snapshot()
            last = max((t for t, l in snap if l.startswith(f"lobby: record {msg}")), default=start)
            if time.monotonic() - last > 10.0:
                end = last  # nothing more comes: the link ended
                break
            time.sleep(0.05)
        if end is None:
            raise SystemExit("the flood was not handled in time")
        # The box that gathers the flood replaces the first one up to half a
        # second after the last record: the probe goes on a second more.
        time.sleep(max(0.0, end + 1.0 - time.monotonic()))
        trips = probe.stop()
        handled = sum(1 for _, l in out.snapshot() if l.startswith(f"lobby: record {msg}"))
        return {
            "ping_max_ms": max(trips) if trips else float("nan"),
            "pings_over_100ms": float(sum(1 for t in trips if t > 100.0)),
            "unanswered": float(probe.unanswered),
            "flood_s": end - start,
            "records": float(handled),
        }
    finally:
        if probe:
            probe.close()
        stop(client)
        stop(room)
        os.unlink(scenario)


def main():
    args = list(sys.argv[1:])
    runs = take_option(args, "--runs", 3)
    chosen = take_option(args, "--kinds", None, str)
    kinds = [k for k in KINDS if k[0] in chosen.split(",")] if chosen else KINDS
    installs = installed_trees(args)
    under_xvfb(__file__, [*installs, "--runs", str(runs)] + (["--kinds", chosen] if chosen else []))
    for install in installs:
        if not os.path.exists(os.path.join(install, "morvaskholdem")):
            raise SystemExit(f"no installed client in {install}")
    watch = ScreenWatch()
    pointer = Pointer()
    # Each kind's flood in both trees before the next kind.
    pairs = [(install, kind) for kind in kinds for install in installs]
    run_alternating(pairs, runs, lambda pair, run: flood_run(pair[0], pair[1], watch, pointer),
                    label=lambda pair: f"{pair[1][0]} {pair[0]}")


if __name__ == "__main__":
    main()
