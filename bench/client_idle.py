#!/usr/bin/env python3
"""Idle CPU and start-up of the installed client against the development
room, under a virtual display. Each run starts the room and the client and
measures:

  - start-up: exec to the first painted lobby frame, the CPU the client used
    up to then, its resident memory 10 s after the start;
  - idle CPU of the lobby logged out (client_start.txt: the room only keeps
    the link alive) over SECONDS;

In every run the room's web site serves the lobby's news and banners over
HTTPS, as LOCAL_TEST's site (the banner turns every 30 s: SECONDS should
span two turns at least; the default 65 s does);
  - idle CPU of the lobby logged in (lobby_room.txt, logged in through the
    dialog, the pointer resting on the table list) over SECONDS;
  - idle CPU with one table open (the same client afterwards: the first
    Hold'em table's row clicked and "Go to table"; the room answers with the
    table's snapshot, seven players seated and no hand running; the pointer
    resting on the table's felt, the lobby behind it) over SECONDS.

    bench/client_idle.py INSTALL_DIR [OTHER_INSTALL_DIR] [--runs N] [--seconds S] [--startup]
                         [--no-logged-out] [--floor IDLE_FLOOR]

--startup measures the start-up figures only (no idle periods), each start
on a display of its own (a fresh Xvfb). --no-logged-out leaves out the
logged-out idle period (start-up is still measured). --floor names the
idle_floor program of a benchmark build (build/release/bench/idle_floor):
a toolkit window that only repaints one digit's rectangle once a second,
the least any window with a running seconds clock costs; its idle CPU is
measured in the same alternation over SECONDS (idle_pct).

With two installed trees (say, before and after a change) the runs
alternate between them; the medians of each are printed with every run's
figures. When PokerTH is installed (`pokerth` on the PATH) its start-up is
measured in the same alternation (exec to its first painted window, its
splash, and to its start window; the CPU of its process tree up to the
first; RSS of the tree after 10 s), and then its idle CPU at its start
window over SECONDS (idle_pct); it is never required (/usr/games is
searched too). Without a DISPLAY the script runs itself again under
xvfb-run. The machine's load average is printed with every run. Goals:
idle CPU logged in and with a table open <= 0.15 % of a core and at most
3x PokerTH's idle; first frame and RSS no worse than PokerTH's."""

import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installed_client import (Pointer, client_env, client_folder, cpu_seconds, log_in, rss_mib,  # noqa: E402
                              installed_trees, screen_size, start_client, start_room, stop, take_flag, take_option,
                              under_xvfb)
from screen_frame import (FreshDisplay, ScreenWatch, process_tree, smaps_rollup, tree_cpu_seconds,  # noqa: E402
                          tree_rss_mib)

POKERTH = shutil.which("pokerth") or shutil.which("pokerth", path="/usr/games")

# The lobby's table list and its "Go to table" button, in the lobby's
# coordinates (skin/ini/lobby.ini): the first table row (under the list's
# header and the real-money heading) and the row height. The table opened is
# "Carpati 1", whichever row the sort gives it.
FIRST_TABLE_ROW = (70, 224)
ROW_HEIGHT = 15
GO_TO_TABLE = (747, 405)
FIRST_TABLE_ID = 0x110000


def task_run_ns(pid):
    """The nanoseconds each thread of the process tree has run, by thread."""
    out = {}
    for p in process_tree(pid):
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/schedstat") as f:
                    out[(p, int(t))] = int(f.read().split()[0])
            except OSError:
                pass
    return out


def idle_share(pid, seconds):
    """The process tree's CPU over SECONDS, in % of a core, from the
    scheduler's run time of each thread: the clock ticks of /proc/PID/stat
    come in 10 ms steps, a sixth of a 0.1 % figure over 65 s. A thread that
    ends meanwhile counts nothing."""
    before, t0 = task_run_ns(pid), time.monotonic()
    time.sleep(seconds)
    after, elapsed = task_run_ns(pid), time.monotonic() - t0
    return 100.0 * sum(v - before.get(k, 0) for k, v in after.items()) / 1e9 / elapsed


def startup(client, started, lines, watch):
    """The start-up figures of a client started at `started`."""
    frame = screen = None
    end = started + 30
    while time.monotonic() < end and (frame is None or screen is None):
        if frame is None and any(line == "lobby: first frame painted" for _, line in lines.snapshot()):
            frame = time.monotonic() - started
        if screen is None and watch.painted({client.pid}):
            screen = time.monotonic() - started
            cpu_frame = cpu_seconds(client.pid)  # as PokerTH's: when its frame is on the screen
        time.sleep(0.002)
    if frame is None or screen is None:
        raise SystemExit("the client painted no lobby frame")
    time.sleep(max(0.0, started + 10 - time.monotonic()))
    mem = smaps_rollup(client.pid)
    return {"first_frame_ms": 1000 * frame, "screen_frame_ms": 1000 * screen, "cpu_to_frame_ms": 1000 * cpu_frame,
            "rss_10s_mib": rss_mib(client.pid), "private_dirty_mib": mem.get("Private_Dirty", float("nan")),
            "anon_mib": mem.get("Anonymous", float("nan"))}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def lobby_origin(install):
    """Where the lobby stands on the screen: centred (no window manager), its
    size its backdrop's."""
    w, h = screen_size()
    # the backdrop is a JPEG; the overlay drawn over it has its size
    lw, lh = png_size(os.path.join(install, "gfx", "lobby_t.png"))
    return (w - lw) // 2, (h - lh) // 2


def logged_out_run(install, seconds, watch):
    folder = client_folder(install, "idle", "mv-idle")
    room, _ = start_room(install, "client_start.txt", web=True)
    client = None
    try:
        started = time.monotonic()
        client, lines = start_client(folder, client_env("mv-idle"))
        r = startup(client, started, lines, watch)
        if seconds <= 0:
            return r
        if not lines.wait("lobby: CONNECTED", 20):
            raise SystemExit("the client did not connect")
        time.sleep(1.0)
        r["idle_out_pct"] = idle_share(client.pid, seconds)
        return r
    finally:
        stop(client)
        stop(room)


def open_first_table(install, lines, pointer):
    """The player's way: a table row, then "Go to table"; the rows are tried
    from the top until the lobby asks for the first Hold'em table."""
    x0, y0 = lobby_origin(install)
    for row in range(8):
        mark = time.monotonic()
        pointer.click(x0 + FIRST_TABLE_ROW[0], y0 + FIRST_TABLE_ROW[1] + row * ROW_HEIGHT)
        time.sleep(1.0)
        pointer.click(x0 + GO_TO_TABLE[0], y0 + GO_TO_TABLE[1])
        asked = lines.wait_prefix("tableid=", 5, mark)
        if asked and int(asked.split("=", 1)[1], 16) == FIRST_TABLE_ID:
            break
    else:
        raise SystemExit("the lobby did not ask for the first table")
    if not lines.wait(f"lobby: table window {FIRST_TABLE_ID:X} opened", 20):
        raise SystemExit("the table window did not open")


def logged_in_run(install, seconds):
    folder = client_folder(install, "idle", "mv-idle")
    room, _ = start_room(install, "lobby_room.txt", web=True)
    client = None
    try:
        client, lines = start_client(folder, client_env("mv-idle"))
        pointer = Pointer()
        w, h = screen_size()
        log_in(lines, pointer, "idlepass")
        time.sleep(2.0)
        pointer.move(w // 2 - 300, h // 2 - 120)  # over the table list
        time.sleep(2.0)
        out = {"idle_in_pct": idle_share(client.pid, seconds)}
        open_first_table(install, lines, pointer)
        time.sleep(3.0)
        pointer.move(w // 2, h // 2)  # the table's felt (the window is centred)
        time.sleep(2.0)
        out["idle_table_pct"] = idle_share(client.pid, seconds)
        if client.poll() is not None:
            raise SystemExit("the client ended")
        return out
    finally:
        stop(client)
        stop(room)


def pokerth_run(watch, seconds=0.0):
    """PokerTH's start-up, seen on the screen as the client's: exec to its
    first painted top-level window (its splash) and to the second (its start
    window); the CPU of its process tree up to the first, RSS after 10 s."""
    home = tempfile.mkdtemp(prefix="mv-pokerth-")
    env = dict(os.environ, HOME=home)
    started = time.monotonic()
    proc = subprocess.Popen([POKERTH], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        frame = main_window = cpu_frame = None
        end = started + 30
        while time.monotonic() < end and proc.poll() is None and main_window is None:
            painted = watch.painted_windows({proc.pid})
            if painted and frame is None:
                frame = time.monotonic() - started
                cpu_frame = tree_cpu_seconds(proc.pid)
                first = painted[0]
            if frame is not None and any(w != first for w in painted):
                main_window = time.monotonic() - started
            time.sleep(0.002)
        if frame is None:
            return None
        time.sleep(max(0.0, started + 10 - time.monotonic()))
        mem = smaps_rollup(proc.pid)
        out = {"first_frame_ms": 1000 * frame, "start_window_ms": 1000 * (main_window or float("nan")),
               "cpu_to_frame_ms": 1000 * cpu_frame, "rss_10s_mib": tree_rss_mib(proc.pid),
               "private_dirty_mib": mem.get("Private_Dirty", float("nan")),
               "anon_mib": mem.get("Anonymous", float("nan"))}
        if seconds > 0:
            # Its start window, left alone: the reference for the idle figures.
            time.sleep(2.0)
            out["idle_pct"] = idle_share(proc.pid, seconds)
        return out
    finally:
        stop(proc)


def floor_run(program, seconds):
    """The idle floor program's CPU over SECONDS, once its window is up."""
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3.0)
        if proc.poll() is not None:
            raise SystemExit(f"{program} ended")
        return {"idle_pct": idle_share(proc.pid, seconds)}
    finally:
        stop(proc)


def main():
    args = list(sys.argv[1:])
    floor = take_option(args, "--floor", None, os.path.abspath)
    only_startup = take_flag(args, "--startup")
    skip_logged_out = take_flag(args, "--no-logged-out")
    runs = take_option(args, "--runs", 5)
    seconds = take_option(args, "--seconds", 65.0, float)
    installs = installed_trees(args)
    under_xvfb(__file__, [*installs, "--runs", str(runs), "--seconds", str(seconds)]
               + (["--startup"] if only_startup else []) + (["--no-logged-out"] if skip_logged_out else [])
               + (["--floor", floor] if floor else []))
    if floor and not os.access(floor, os.X_OK):
        raise SystemExit(f"no idle floor program at {floor}")
    with_floor = floor is not None and not only_startup
    for install in installs:
        if not os.path.exists(os.path.join(install, "morvaskholdem")):
            raise SystemExit(f"no installed client in {install}")
    with_pokerth = POKERTH is not None
    watch = ScreenWatch()
    results = {name: [] for name in installs + (["pokerth"] if with_pokerth else []) + (["floor"] if with_floor else [])}
    for run in range(runs):
        for install in installs:
            if only_startup:
                with FreshDisplay() as fresh:
                    r = logged_out_run(install, 0, fresh)
            else:
                r = logged_out_run(install, 0 if skip_logged_out else seconds, watch)
                r.update(logged_in_run(install, seconds))
            results[install].append(r)
            print(f"run {run + 1} {install}: " + ", ".join(f"{k} {v:.3f}" if "idle" in k else f"{k} {v:.2f}"
                                                       for k, v in r.items())
                  + f"; load {os.getloadavg()[0]:.1f}", flush=True)
        if with_pokerth:
            if only_startup:
                with FreshDisplay() as fresh:
                    r = pokerth_run(fresh)
            else:
                r = pokerth_run(watch, seconds)
            if r:
                results["pokerth"].append(r)
                print(f"run {run + 1} pokerth: " + ", ".join(f"{k} {v:.3f}" if "idle" in k else f"{k} {v:.2f}"
                                                             for k, v in r.items())
                      + f"; load {os.getloadavg()[0]:.1f}", flush=True)
        if with_floor:
            r = floor_run(floor, seconds)
            results["floor"].append(r)
            print(f"run {run + 1} idle floor: idle_pct {r['idle_pct']:.3f}; load {os.getloadavg()[0]:.1f}", flush=True)
    if not with_pokerth:
        print("PokerTH is not installed: its start-up is not measured")
    if with_floor:
        ref = statistics.median(r["idle_pct"] for r in results["floor"])
        for install in installs:
            for key in ("idle_in_pct", "idle_table_pct"):
                mine = statistics.median(r[key] for r in results[install])
                print(f"{install}: {key} median {mine:.3f} % against the idle floor {ref:.3f} %: "
                      f"{mine - ref:+.3f} % above it")
    reference = results.get("pokerth", [])
    if reference and "idle_pct" in reference[0] and not only_startup:
        ref = statistics.median(r["idle_pct"] for r in reference)
        for install in installs:
            for key in ("idle_in_pct", "idle_table_pct"):
                mine = statistics.median(r[key] for r in results[install])
                ratio = f"{mine / ref:.1f}x" if ref > 0 else "n/a"
                print(f"{install}: {key} median {mine:.3f} % against PokerTH idle {ref:.3f} %: {ratio}")
    for name, rs in results.items():
        if not rs:
            continue
        keys = rs[0].keys()
        print(f"median of {len(rs)} runs, {name}: " +
              ", ".join(f"{k} {statistics.median(r[k] for r in rs):.3f} "
                        f"[{min(r[k] for r in rs):.3f}-{max(r[k] for r in rs):.3f}]" for k in keys))


if __name__ == "__main__":
    main()
