#!/usr/bin/env python3
"""Idle CPU and start-up of the installed client against the development
room, under a virtual display. Each run starts the room and the client and
measures:

  - start-up: exec to the first painted lobby frame, the CPU the client used
    up to then, its resident memory 10 s after the start;
  - idle CPU of the lobby logged out (client_start.txt: the room only keeps
    the link alive) over SECONDS;
  - idle CPU of the lobby logged in (lobby_room.txt, logged in through the
    dialog, the pointer resting on the table list) over SECONDS.

    bench/client_idle.py INSTALL_DIR [OTHER_INSTALL_DIR] [--runs N] [--seconds S]

With two installed trees (say, before and after a change) the runs
alternate between them; the medians of each are printed with every run's
figures. When PokerTH is installed (`pokerth` on the PATH) its start-up is
measured in the same alternation (exec to its first mapped window, CPU up
to then, RSS after 10 s); it is never required. Without a DISPLAY the
script runs itself again under xvfb-run. Goals: idle CPU <= 0.3 % of a
core; first frame and RSS no worse than PokerTH's."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from soak_client import PORT, Lines, Pointer, cpu_seconds, rss_mib, screen_size  # noqa: E402


def client_env(runtime, home):
    return dict(os.environ, LOCAL_TEST="1", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=home, GDK_BACKEND="x11",
                GDK_SCALE="1", NO_AT_BRIDGE="1")


def client_folder(install):
    """A folder of the client's own (settings, crash log), the installed
    files linked in."""
    folder = tempfile.mkdtemp(prefix="mv-idle-client-")
    for entry in os.listdir(install):
        if entry not in ("settings.ini", "morvask.log"):
            os.symlink(os.path.join(install, entry), os.path.join(folder, entry))
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write("[registry]\nlast_loginname=idle\n")
    return folder


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def idle_share(pid, seconds):
    cpu0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - cpu0) / (time.monotonic() - t0)


def logged_out_run(install, seconds):
    runtime, home = tempfile.mkdtemp(prefix="mv-idle-"), tempfile.mkdtemp(prefix="mv-idle-data-")
    folder = client_folder(install)
    room = subprocess.Popen(["./morvask_gameserver", "--port", PORT, "--stay", "client_start.txt"], cwd=install,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    room_lines = Lines(room.stdout)
    client = None
    try:
        if not room_lines.wait(f"listening on 127.0.0.1:{PORT}", 10):
            raise SystemExit("the development room did not start")
        started = time.monotonic()
        client = subprocess.Popen(["./morvaskholdem"], cwd=folder, env=client_env(runtime, home),
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        lines = Lines(client.stdout)
        frame = None
        end = started + 30
        while time.monotonic() < end:
            if any(line == "lobby: first frame painted" for _, line in lines.snapshot()):
                frame = time.monotonic() - started
                break
            time.sleep(0.002)
        if frame is None:
            raise SystemExit("the client painted no lobby frame")
        cpu_frame = cpu_seconds(client.pid)
        time.sleep(max(0.0, started + 10 - time.monotonic()))
        rss = rss_mib(client.pid)
        if not lines.wait("lobby: CONNECTED", 20):
            raise SystemExit("the client did not connect")
        time.sleep(1.0)
        return {"first_frame_ms": 1000 * frame, "cpu_to_frame_ms": 1000 * cpu_frame, "rss_10s_mib": rss,
                "idle_out_pct": idle_share(client.pid, seconds)}
    finally:
        stop(client)
        stop(room)


def logged_in_run(install, seconds):
    runtime, home = tempfile.mkdtemp(prefix="mv-idle-"), tempfile.mkdtemp(prefix="mv-idle-data-")
    folder = client_folder(install)
    room = subprocess.Popen(["./morvask_gameserver", "--port", PORT, "--stay", "lobby_room.txt"], cwd=install,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    room_lines = Lines(room.stdout)
    client = None
    try:
        if not room_lines.wait(f"listening on 127.0.0.1:{PORT}", 10):
            raise SystemExit("the development room did not start")
        client = subprocess.Popen(["./morvaskholdem"], cwd=folder, env=client_env(runtime, home),
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        lines = Lines(client.stdout)
        if not lines.wait("lobby: login dialog", 60):
            raise SystemExit("the client showed no login dialog")
        pointer = Pointer()
        w, h = screen_size()
        for _ in range(3):
            time.sleep(2.0)
            pointer.move(w // 2, h // 2)  # the dialog sits in the middle; the focus follows the pointer
            time.sleep(1.0)
            pointer.type("idlepass")
            pointer.key("Return")
            if lines.wait("login_ok()", 20):
                break
        else:
            raise SystemExit("the login did not complete")
        time.sleep(2.0)
        pointer.move(w // 2 - 300, h // 2 - 120)  # over the table list
        time.sleep(2.0)
        return {"idle_in_pct": idle_share(client.pid, seconds)}
    finally:
        stop(client)
        stop(room)


def pokerth_run():
    """PokerTH's start-up: exec to its first mapped top-level window."""
    home = tempfile.mkdtemp(prefix="mv-pokerth-")
    env = dict(os.environ, HOME=home)
    started = time.monotonic()
    proc = subprocess.Popen(["pokerth"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        frame = None
        end = started + 30
        while time.monotonic() < end and proc.poll() is None:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                                 capture_output=True, text=True).stdout if shutil.which("xdotool") else ""
            if out.strip():
                frame = time.monotonic() - started
                break
            time.sleep(0.005)
        if frame is None:
            return None
        cpu_frame = cpu_seconds(proc.pid)
        time.sleep(max(0.0, started + 10 - time.monotonic()))
        return {"first_frame_ms": 1000 * frame, "cpu_to_frame_ms": 1000 * cpu_frame, "rss_10s_mib": rss_mib(proc.pid)}
    finally:
        stop(proc)


def main():
    args = list(sys.argv[1:])
    runs, seconds = 5, 60.0
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    if "--seconds" in args:
        i = args.index("--seconds")
        seconds = float(args[i + 1])
        del args[i:i + 2]
    installs = [os.path.abspath(a) for a in args] or [os.path.join(os.path.dirname(__file__), "..", "dist")]
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                               os.path.abspath(__file__), *installs, "--runs", str(runs), "--seconds", str(seconds)])
    for install in installs:
        if not os.path.exists(os.path.join(install, "morvaskholdem")):
            raise SystemExit(f"no installed client in {install}")
    with_pokerth = shutil.which("pokerth") is not None and shutil.which("xdotool") is not None
    results = {name: [] for name in installs + (["pokerth"] if with_pokerth else [])}
    for run in range(runs):
        for install in installs:
            r = logged_out_run(install, seconds)
            r.update(logged_in_run(install, seconds))
            results[install].append(r)
            print(f"run {run + 1} {install}: " + ", ".join(f"{k} {v:.2f}" for k, v in r.items()), flush=True)
        if with_pokerth:
            r = pokerth_run()
            if r:
                results["pokerth"].append(r)
                print(f"run {run + 1} pokerth: " + ", ".join(f"{k} {v:.2f}" for k, v in r.items()), flush=True)
    if not with_pokerth:
        print("PokerTH (or xdotool) is not installed: its start-up is not measured")
    for name, rs in results.items():
        if not rs:
            continue
        keys = rs[0].keys()
        print(f"median of {len(rs)} runs, {name}: " +
              ", ".join(f"{k} {statistics.median(r[k] for r in rs):.2f} "
                        f"[{min(r[k] for r in rs):.2f}-{max(r[k] for r in rs):.2f}]" for k in keys))


if __name__ == "__main__":
    main()
