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
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

PORT = "34445"


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


class Lines:
    """Every line a process writes, with the time it was read."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def snapshot(self):
        with self.lock:
            return list(self.lines)

    def wait(self, text, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(line == text for _, line in self.snapshot()):
                return True
            time.sleep(0.1)
        return False


class Pointer:
    """Pointer moves and typed text through the X test extension."""

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("cannot open the display")

    def unfocus(self):
        """Focus back to following the pointer (a window that took the focus
        itself keeps it otherwise: there is no window manager)."""
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x11.XSetInputFocus(self.display, 1, 1, 0)  # PointerRoot, RevertToPointerRoot, CurrentTime
        self.x11.XFlush(self.display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def key(self, keysym_name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(keysym_name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)

    def type(self, text):
        for ch in text:
            self.key(ch)


def screen_size():
    out = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout if has("xdpyinfo") else ""
    m = re.search(r"dimensions:\s+(\d+)x(\d+)", out)
    return (int(m.group(1)), int(m.group(2))) if m else (1280, 1024)


def has(program):
    return any(os.access(os.path.join(d, program), os.X_OK) for d in os.environ.get("PATH", "").split(":"))


def soak(install, minutes, log_path=None):
    runtime = tempfile.mkdtemp(prefix="mv-soak-")
    home = tempfile.mkdtemp(prefix="mv-soak-data-")
    folder = tempfile.mkdtemp(prefix="mv-soak-client-")
    # A folder of its own (settings, crash log), the installed files linked in.
    for entry in os.listdir(install):
        if entry not in ("settings.ini", "morvask.log"):
            os.symlink(os.path.join(install, entry), os.path.join(folder, entry))
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write("[registry]\nlast_loginname=soak\n")
    env = dict(os.environ, LOCAL_TEST="1", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=home, GDK_BACKEND="x11",
               GDK_SCALE="1", NO_AT_BRIDGE="1")
    room = subprocess.Popen(["./morvask_gameserver", "--port", PORT, "--stay", "lobby_room.txt"], cwd=install,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    room_lines = Lines(room.stdout)
    client = None
    try:
        if not room_lines.wait(f"listening on 127.0.0.1:{PORT}", 10):
            raise SystemExit("the development room did not start")
        client = subprocess.Popen(["./morvaskholdem"], cwd=folder, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        lines = Lines(client.stdout)
        if not lines.wait("lobby: login dialog", 60):
            raise SystemExit("the client showed no login dialog")
        pointer = Pointer()
        w, h = screen_size()
        for attempt in range(3):
            time.sleep(2.0)
            pointer.move(w // 2, h // 2)  # the dialog sits in the middle; the focus follows the pointer
            time.sleep(1.0)
            pointer.type("soakpass")
            pointer.key("Return")
            if lines.wait("login_ok()", 20):
                break
        else:
            raise SystemExit("the login did not complete")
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
        if client:
            client.terminate()
            try:
                client.wait(timeout=30)
            except subprocess.TimeoutExpired:
                client.kill()
        room.terminate()
        room.wait(timeout=10)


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
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                               os.path.abspath(__file__), install, "--minutes", str(minutes)]
                  + (["--log", log_path] if log_path else []))
    if not os.path.exists(os.path.join(install, "morvaskholdem")):
        raise SystemExit(f"no installed client in {install} (run tools/run-client first)")
    soak(install, minutes, log_path)


if __name__ == "__main__":
    main()
