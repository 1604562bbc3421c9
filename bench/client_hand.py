#!/usr/bin/env python3
"""A table opened and a hand played through the installed client and the
development room over TLS, under a virtual display, with the client's main
loop probed from outside all the while.

Each run starts the room and the client (not logged in: the player
watches). The room sends the snapshot of the six-seat table "Oak" (Alice
and Bob seated), which opens the table window; three seconds later one hand
of NL Hold'em 5/10 is played out (blinds, hole cards, a call, every street
checked, both hands shown, the pot awarded, the hand's end) with a few chat
lines, as fast as the client takes the records. A last chat record without
its message tells, once the table has handled it, that every record before
it was handled (animations included: they hold the table's records back).

Measured per run:
  - first frame: from the client's reading the snapshot (its "lobby: record
    1021" line) to the table window on the screen with its picture;
  - the main loop while the table opens: _NET_WM_PING round trips to the
    lobby window every 10 ms from before the snapshot to the first frame
    (gui_ping.py; the lobby and the table share the main loop): the longest;
  - the main loop during the hand: round trips every 10 ms to the table
    window from one second after its first frame to the end of the hand:
    the longest, and how many took longer than 16 ms;
  - the CPU of the whole client process over the hand (every thread);
  - the main thread's CPU while the table opens: from 2.2 s after the link
    (the lobby idle, the snapshot due 0.3 s later) to the first frame, in
    milliseconds from the scheduler's own count (a figure the X server's
    and this script's delays do not touch).

With --snapshots N the room plays no hand: once the table is on the screen
it sends N more snapshots of the table, 700 ms apart, its seat count
changing between nine and six each time (as a table changed by the room
comes back after a re-join), so the shown window is built again for a new
background and seat places N times. The main loop is probed every 5 ms
from one second after the first frame to the last record, and the figures
of the hand are those of this stretch: the longest round trip (the longest
stall of a rebuild), how many took longer than 16 ms, and the CPU.

With --resizes N the room plays no hand either: once the table is on the
screen the player drags its resize grip N times (XTest), to 640 pixels wide
and back to 800 in turn, 1.2 s apart; each release lays the table out again
at its new scale. The figures are those of --snapshots for this stretch.

    bench/client_hand.py INSTALL_DIR [OTHER_INSTALL_DIR] [--runs N] [--snapshots N | --resizes N]

With two installed trees the runs alternate between them; the medians and
ranges of each are printed after every run's figures, with the machine's
load at the start and at the end. A round trip also holds the X server's
and this script's own delays: on a loaded machine compare the trees in the
same run. Goals: first frame within 50 ms of the join, no main-loop stall
over 16 ms after the first frame."""

import ctypes
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs", "morvask_gameserver",
                                "scenarios"))
from gui_ping import GuiPing  # noqa: E402
from installed_client import (Pointer, client_env, client_folder, cpu_seconds, installed_trees,  # noqa: E402
                              run_alternating, start_client, start_room, stop, take_option, under_xvfb)
from screen_frame import ScreenWatch, _XWindowAttributes  # noqa: E402
import table_games  # noqa: E402
from table_games import TABLE, cards, packed, seat, table_state  # noqa: E402

END_LINE = "table: chat record without its message dropped"


class Hand:
    def __init__(self):
        self.lines = []

    def send(self, msg, words, payload=None):
        line = "send %d %d 0" % (msg, TABLE)
        if words:
            line += " " + " ".join(str(w) for w in words)
        if payload:
            line += " : " + payload
        self.lines.append(line)

    def chat(self, name, text):
        self.send(49, [], "text %s\\0%s\\0" % (name, text))

    def round_checked(self, pot):
        self.send(1044, [1, 0, 0, 0, 10])
        self.send(1047, [1])
        self.send(1044, [0, 0, 0, 0, 10])
        self.send(1047, [0])
        self.send(45, [0, 1], "hex " + pot.to_bytes(4, "little").hex())


def snapshot(seats):
    """The snapshot of "Oak" with Alice and Bob seated, at a table of `seats`."""
    state = bytearray(table_state(1, 1, 0x40))
    state[226] = seats
    return bytes(state) + seat(b"Alice", 1000) + seat(b"Bob", 1000, 8) + seat() * (seats - 2)


RESIZE_PERIOD_S = 1.2


def hand_scenario(snapshots=0, resizes=0):
    # As client_start.txt: no version record (so no login dialog), the
    # keep-alives answered.
    h = Hand()
    h.lines += ["reply 1092 0 0 1092", "wait_client 600000", "sleep 2500"]
    h.send(1021, [], "hex " + snapshot(6).hex())
    h.lines.append("sleep 3000")
    if resizes:
        # The player drags the grip meanwhile.
        h.lines.append("sleep %d" % int((resizes * RESIZE_PERIOD_S + 1.0) * 1000))
        return write_scenario(h)
    if snapshots:
        # The shown table built again for another seat count, each time.
        for i in range(snapshots):
            h.send(1021, [], "hex " + snapshot(9 if i % 2 == 0 else 6).hex())
            h.lines.append("sleep 700")
        return write_scenario(h)
    h.send(1030, [101, 100, 0, 3])
    h.send(1055, [0, 5])
    h.send(1056, [1, 10])
    h.send(1031, [packed([])])
    h.chat("Alice", "gl")
    h.send(1044, [0, 0, 10, 10, 10])
    h.send(1048, [0, 5])
    h.send(1044, [1, 0, 10, 10, 10])
    h.send(1047, [1])
    h.send(45, [0, 1], "hex " + (20).to_bytes(4, "little").hex())
    for msg, shown in ((1034, "Ks 9h 4c"), (1035, "3s"), (1036, "Jd")):
        h.send(msg, [packed(cards(shown))])
        h.round_checked(20)
    h.chat("Bob", "nice")
    h.send(46, [1, packed(cards("Ah Ad")), packed([])])
    h.send(46, [0, packed(cards("7c 2d")), packed([])])
    h.send(48, [1, "0x000000"], "hex " + (1).to_bytes(4, "little").hex() + (20).to_bytes(4, "little").hex())
    h.chat("Alice", "nh")
    h.send(1043, [])
    return write_scenario(h)


def write_scenario(h):
    h.send(49, [], "text Bob")  # no message: the table says it dropped it
    path = tempfile.mktemp(prefix="mv-hand-", suffix=".txt")
    with open(path, "w") as f:
        f.write("\n".join(h.lines) + "\n")
    return path


def main_thread_cpu_ms(pid):
    """The CPU time the process's main thread has run, in milliseconds."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e6


def wait_windows(watch, pid, count, deadline, poll=0.002):
    """The client's painted top-level windows once there are `count`."""
    while time.monotonic() < deadline:
        windows = watch.painted_windows({pid})
        if len(windows) >= count:
            return windows, time.monotonic()
        time.sleep(poll)
    raise SystemExit(f"the client painted {count} window(s) late")


def window_rect(watch, window):
    """Where a top-level window lies on the screen (no window manager: a
    child of the root) and its size."""
    attrs = _XWindowAttributes()
    if not watch.x.XGetWindowAttributes(watch.display, window, ctypes.byref(attrs)):
        raise SystemExit("the table window went")
    return attrs.x, attrs.y, attrs.width, attrs.height


def drag_grips(watch, table, pointer, resizes, start):
    """Drags the table's resize grip `resizes` times, to 640 pixels wide and
    back to 800 in turn, one drag every RESIZE_PERIOD_S from `start`."""
    for i in range(resizes):
        time.sleep(max(0.0, start + i * RESIZE_PERIOD_S - time.monotonic()))
        x, y, w, h = window_rect(watch, table)
        to = 640 if i % 2 == 0 else 800
        corner = (x + w - 3, y + h - 3)
        pointer.move(*corner)
        time.sleep(0.05)
        pointer.xtst.XTestFakeButtonEvent(pointer.display, 1, 1, 0)
        pointer.x11.XFlush(pointer.display)
        for k in range(1, 5):
            time.sleep(0.03)
            pointer.move(corner[0] + (to - w) * k // 4, corner[1] + (to * h // w - h) * k // 4)
        time.sleep(0.05)
        pointer.xtst.XTestFakeButtonEvent(pointer.display, 1, 0, 0)
        pointer.x11.XFlush(pointer.display)
        pointer.move(x + 5, y - 20 if y > 40 else y + h + 20)  # away from the window


def hand_run(install, watch, snapshots=0, resizes=0):
    scenario = hand_scenario(snapshots, resizes)
    folder = client_folder(install, "watcher", "mv-hand")
    room, _ = start_room(install, scenario)
    client = None
    try:
        client, out = start_client(folder, client_env("mv-hand"))
        started = time.monotonic()
        (lobby, *_), _ = wait_windows(watch, client.pid, 1, started + 30, 0.05)
        open_probe = GuiPing(lobby)
        open_probe.start(0.01)
        if not out.wait_prefix("lobby: CONNECTED", 30):
            raise SystemExit("the client did not connect")
        linked = next(t for t, l in out.snapshot() if l.startswith("lobby: CONNECTED"))
        time.sleep(max(0.0, linked + 2.2 - time.monotonic()))
        open_cpu0 = main_thread_cpu_ms(client.pid)
        # The snapshot comes 2.5 s after the link. Looked for often: the
        # window is looked for only once it came, and a frame that showed
        # meanwhile would count as late as that.
        line = out.wait_prefix("lobby: record 1021", 30, poll=0.001)
        if not line:
            raise SystemExit("no snapshot came")
        joined = next(t for t, l in out.snapshot() if l.startswith("lobby: record 1021"))
        windows, framed = wait_windows(watch, client.pid, 2, joined + 20)
        open_cpu1 = main_thread_cpu_ms(client.pid)
        opening = open_probe.stop()
        open_probe.close()
        table = next(w for w in windows if w != lobby)
        time.sleep(1.0)
        probe = GuiPing(table)
        probe.start(0.005 if snapshots or resizes else 0.01)
        time.sleep(max(0.0, joined + 2.0 - time.monotonic()))
        cpu0 = cpu_seconds(client.pid)
        if resizes:
            drag_grips(watch, table, Pointer(), resizes, joined + 3.0)
        if not out.wait(END_LINE, 120):
            raise SystemExit("the hand did not end")
        cpu1 = cpu_seconds(client.pid)
        trips = probe.stop()
        probe.close()
        if client.poll() is not None:
            raise SystemExit("the client ended")
        # The client names each building step of a table window that took
        # over 10 ms on its own.
        for _, l in out.snapshot():
            if l.startswith("table: opening step"):
                print(f"  {l.strip()}", flush=True)
        if snapshots or resizes:
            what = "snapshots" if snapshots else "resizes"
            return {
                "first_frame_ms": (framed - joined) * 1000.0,
                f"{what}_ping_max_ms": max(trips) if trips else float("nan"),
                f"{what}_pings_over_16ms": float(sum(1 for t in trips if t > 16.0)),
                f"{what}_pings": float(len(trips)),
                f"{what}_cpu_s": cpu1 - cpu0,
            }
        return {
            "first_frame_ms": (framed - joined) * 1000.0,
            "open_ping_max_ms": max(opening) if opening else float("nan"),
            "open_cpu_ms": open_cpu1 - open_cpu0,
            "hand_ping_max_ms": max(trips) if trips else float("nan"),
            "hand_pings_over_16ms": float(sum(1 for t in trips if t > 16.0)),
            "hand_pings": float(len(trips)),
            "hand_cpu_s": cpu1 - cpu0,
        }
    finally:
        stop(client)
        stop(room)
        os.unlink(scenario)


def main():
    args = list(sys.argv[1:])
    runs = take_option(args, "--runs", 5)
    snapshots = take_option(args, "--snapshots", 0)
    resizes = take_option(args, "--resizes", 0)
    if snapshots and resizes:
        raise SystemExit("--snapshots or --resizes, not both")
    installs = installed_trees(args)
    under_xvfb(__file__, [*installs, "--runs", str(runs), "--snapshots", str(snapshots), "--resizes", str(resizes)])
    for install in installs:
        if not os.path.exists(os.path.join(install, "morvaskholdem")):
            raise SystemExit(f"no installed client in {install}")
    watch = ScreenWatch()
    run_alternating(installs, runs, lambda install, run: hand_run(install, watch, snapshots, resizes))


if __name__ == "__main__":
    main()
