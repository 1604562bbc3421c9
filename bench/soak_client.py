#!/usr/bin/env python3
"""Soak run of the installed client against the development room: starts
the room (lobby_room.txt, --stay) and the client (LOCAL_TEST) from an
installed tree under a virtual display, logs in through the dialog, keeps
the lobby the active window for the first half of the run and moves the
pointer off it for the second half, and reports at the end:

  - drops (the link went down) and reconnects,
  - client records the room received per minute (all, and by record id),
  - keep-alive records sent,
  - resident memory after the first minute and at the end (and the highest),
  - CPU: the share of one core over the whole run and over its last minute.

    bench/soak_client.py [INSTALL_DIR] [--minutes N] [--log FILE]

INSTALL_DIR defaults to dist/ (what tools/run-client installs); N to 10.
--log writes the client's and the room's output, with times, to FILE.
Without a DISPLAY the script runs itself again under xvfb-run. Not part of
the test suite. Goals: 0 drops, flat RSS, idle CPU under 0.5 % of a core."""

import collections
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installed_client import (Pointer, client_env, client_folder, cpu_seconds, log_in, rss_mib,  # noqa: E402
                              screen_size, start_client, start_room, stop, under_xvfb)


def soak(install, minutes, log_path=None):
    folder = client_folder(install, "soak", "mv-soak")
    room, room_lines = start_room(install, "lobby_room.txt")
    client = None
    try:
        client, lines = start_client(folder, client_env("mv-soak"))
        pointer = Pointer()
        w, h = screen_size()
        log_in(lines, pointer, "soakpass")
        # The pointer over the lobby's table list, clear of the boxes that
        # open in the middle: the lobby is the active window.
        time.sleep(1.0)
        pointer.move(w // 2 - 300, h // 2 - 120)
        started = time.monotonic()
        cpu_start = cpu_seconds(client.pid)
        end = started + minutes * 60
        half = started + minutes * 30
        rss_first = None
        rss_high = 0.0
        cpu_mark = None
        moved_off = False
        while time.monotonic() < end:
            time.sleep(1.0)
            now = time.monotonic()
            if client.poll() is not None:
                raise SystemExit(f"the client ended after {now - started:.0f} s")
            rss = rss_mib(client.pid)
            rss_high = max(rss_high, rss)
            if rss_first is None and now - started >= 60:
                rss_first = rss
            if not moved_off and now >= half:
                pointer.move(w - 5, h - 5)  # off the lobby: it is no longer the active window
                pointer.unfocus()
                moved_off = True
            if cpu_mark is None and now >= end - 60:
                cpu_mark = (now, cpu_seconds(client.pid))
        now = time.monotonic()
        cpu_end = cpu_seconds(client.pid)
        rss_end = rss_mib(client.pid)
        out = [line for t, line in lines.snapshot() if t >= started]
        drops = sum(1 for line in out if line == "lobby: DISCONNECTED")
        reconnects = sum(1 for line in out if line == "lobby: CONNECTED")
        silent = sum(1 for line in out if line == "lobby: the server is silent; dropping the link")
        keep_alives = sum(1 for line in out if line.startswith("lobby: keep-alive sent"))
        per_minute = collections.Counter()
        by_id = collections.Counter()
        for t, line in room_lines.snapshot():
            m = re.match(r"client record (-?\d+)", line)
            if m and t >= started:
                per_minute[int((t - started) // 60)] += 1
                by_id[int(m.group(1)) & 0x7FFFFFFF] += 1
        minutes_run = (now - started) / 60.0
        print(f"soak of {minutes_run:.1f} minutes (lobby active for the first half, inactive for the second)")
        print(f"drops: {drops} (silence drops: {silent}), reconnects: {reconnects}")
        print("client records per minute: " + ", ".join(str(per_minute[m]) for m in range(int(minutes_run + 0.999))))
        print("client records by id: " + ", ".join(f"{k}: {v}" for k, v in sorted(by_id.items())))
        print(f"keep-alive records sent: {keep_alives}")
        print(f"RSS after the first minute {rss_first or float('nan'):.1f} MiB, at the end {rss_end:.1f} MiB, "
              f"highest {rss_high:.1f} MiB")
        print(f"CPU over the run {100.0 * (cpu_end - cpu_start) / (now - started):.2f} % of a core, over the last "
              f"minute {100.0 * (cpu_end - cpu_mark[1]) / (now - cpu_mark[0]):.2f} %")
    finally:
        if log_path:
            zero = started if "started" in locals() else 0.0
            with open(log_path, "w") as f:
                for who, source in (("client", locals().get("lines")), ("room", room_lines)):
                    for t, line in (source.snapshot() if source else []):
                        f.write(f"{t - zero:9.3f} {who}: {line}\n")
        stop(client)
        stop(room)


def main():
    args = list(sys.argv[1:])
    minutes = 10.0
    if "--minutes" in args:
        i = args.index("--minutes")
        minutes = float(args[i + 1])
        del args[i:i + 2]
    log_path = None
    if "--log" in args:
        i = args.index("--log")
        log_path = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    install = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), "..", "dist"))
    under_xvfb(__file__, [install, "--minutes", str(minutes)] + (["--log", log_path] if log_path else []))
    if not os.path.exists(os.path.join(install, "morvaskholdem")):
        raise SystemExit(f"no installed client in {install} (run tools/run-client first)")
    soak(install, minutes, log_path)


if __name__ == "__main__":
    main()
