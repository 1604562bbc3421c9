#!/usr/bin/env python3
"""Start-up benchmark of the installed client: starts the development room
and the client (LOCAL_TEST) from an installed tree under a virtual display and
reports the time to the first painted lobby frame, the resident memory after
10 s idle and the idle CPU share over those 10 s.

    bench/client_start.py [INSTALL_DIR] [--runs N]

INSTALL_DIR defaults to dist/ (what tools/run-client installs). Without a
DISPLAY the script runs itself again under xvfb-run. Goals: first frame
under 0.7 s, under 128 MiB resident, under 0.5 % of one core idle."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installed_client import PORT, cpu_seconds, rss_mib  # noqa: E402

IDLE_SECONDS = 10.0


def wait_line(proc, text, timeout, seen=None):
    """Reads output lines until `text` has been seen (also earlier, when
    `seen` holds the lines read before)."""
    seen = set() if seen is None else seen
    end = time.monotonic() + timeout
    while text not in seen and time.monotonic() < end:
        line = proc.stdout.readline()
        if not line:
            if proc.poll() is not None:
                return False
            continue
        seen.add(line.rstrip("\n"))
    return text in seen


def one_run(install):
    runtime = tempfile.mkdtemp(prefix="mv-bench-")
    env = dict(os.environ, LOCAL_TEST="1", XDG_RUNTIME_DIR=runtime, GDK_BACKEND="x11",
               GDK_SCALE="1", NO_AT_BRIDGE="1")
    room = subprocess.Popen(["./morvask_gameserver", "--port", PORT, "--stay", "client_start.txt"],
                            cwd=install, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if not wait_line(room, f"listening on 127.0.0.1:{PORT}", 10):
            raise SystemExit("the development room did not start")
        started = time.monotonic()
        client = subprocess.Popen(["./morvaskholdem"], cwd=install, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        try:
            seen = set()
            if not wait_line(client, "lobby: first frame painted", 30, seen):
                raise SystemExit("the client painted no lobby frame")
            first_frame = time.monotonic() - started
            if not wait_line(client, "lobby: CONNECTED", 30, seen):
                raise SystemExit("the client did not connect")
            # Drain the rest of the output in the background so the client
            # never blocks on a full pipe while idle.
            drain = subprocess.Popen(["cat"], stdin=client.stdout, stdout=subprocess.DEVNULL)
            cpu0, t0 = cpu_seconds(client.pid), time.monotonic()
            time.sleep(IDLE_SECONDS)
            cpu1, t1 = cpu_seconds(client.pid), time.monotonic()
            rss = rss_mib(client.pid)
            idle_cpu = 100.0 * (cpu1 - cpu0) / (t1 - t0)
        finally:
            client.terminate()
            client.wait(timeout=30)
            if "drain" in locals():
                drain.wait(timeout=5)
        return first_frame, rss, idle_cpu
    finally:
        room.terminate()
        room.wait(timeout=10)


def main():
    args = [a for a in sys.argv[1:]]
    runs = 3
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    install = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), "..", "dist"))
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                               os.path.abspath(__file__), install, "--runs", str(runs)])
    if not os.path.exists(os.path.join(install, "morvaskholdem")):
        raise SystemExit(f"no installed client in {install} (run tools/run-client first)")
    results = [one_run(install) for _ in range(runs)]
    for i, (frame, rss, cpu) in enumerate(results, 1):
        print(f"run {i}: first lobby frame {frame:.3f} s, RSS after {IDLE_SECONDS:.0f} s idle "
              f"{rss:.1f} MiB, idle CPU {cpu:.2f} % of a core")
    best = min(r[0] for r in results)
    worst_rss = max(r[1] for r in results)
    worst_cpu = max(r[2] for r in results)
    print(f"best first frame {best:.3f} s (goal < 0.7 s), highest RSS {worst_rss:.1f} MiB (goal < 128), "
          f"highest idle CPU {worst_cpu:.2f} % (goal < 0.5)")


if __name__ == "__main__":
    main()
