"""What the runs of the installed client share (bench/client_idle.py,
bench/soak_client.py): the development room and the client started from an
installed tree under the virtual display, their output lines, a folder of
the client's own, the login through the dialog, X pointer and key input,
and the CPU and memory of a process read from /proc."""

import ctypes
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PORT = "34445"
WEB_PORT = "8444"  # LOCAL_TEST's web site: the lobby's news and banners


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

    def wait_prefix(self, prefix, timeout, after=0.0, poll=0.1):
        """The first line read after `after` that starts with the prefix, or
        None when none came in time; looked for every `poll` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for t, line in self.snapshot():
                if t >= after and line.startswith(prefix):
                    return line
            time.sleep(poll)
        return None


class Pointer:
    """Pointer moves, clicks and typed text through the X test extension."""

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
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

    def click(self, x, y):
        """A left click at the point (the pointer rests there a moment first,
        so the window under it sees it arrive)."""
        self.move(x, y)
        time.sleep(0.3)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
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


def has(program):
    return any(os.access(os.path.join(d, program), os.X_OK) for d in os.environ.get("PATH", "").split(":"))


def screen_size():
    out = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout if has("xdpyinfo") else ""
    m = re.search(r"dimensions:\s+(\d+)x(\d+)", out)
    return (int(m.group(1)), int(m.group(2))) if m else (1280, 1024)


def under_xvfb(script, args):
    """Without a DISPLAY, runs the script again under xvfb-run (does not
    return then)."""
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                               os.path.abspath(script), *args])


def client_env(prefix):
    """The client's environment: the development room (LOCAL_TEST) and
    run-time and data folders of its own."""
    runtime = tempfile.mkdtemp(prefix=f"{prefix}-")
    home = tempfile.mkdtemp(prefix=f"{prefix}-data-")
    return dict(os.environ, LOCAL_TEST="1", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=home, GDK_BACKEND="x11",
                GDK_SCALE="1", NO_AT_BRIDGE="1")


def client_folder(install, login_name, prefix):
    """A folder of the client's own (settings, crash log), the installed
    files linked in; the login dialog offers the name."""
    folder = tempfile.mkdtemp(prefix=f"{prefix}-client-")
    for entry in os.listdir(install):
        if entry not in ("settings.ini", "morvask.log"):
            os.symlink(os.path.join(install, entry), os.path.join(folder, entry))
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write(f"[registry]\nlast_loginname={login_name}\n")
    return folder


def start_room(install, scenario, web=False):
    """The development room on the fixed port playing the scenario (--stay),
    once it listens; with the lines it writes. With `web`, the room's web
    site (news and banners over HTTPS) on LOCAL_TEST's port too. A port
    another run holds is tried again for a while."""
    args = ["./morvask_gameserver", "--port", PORT, "--stay", scenario] + (["--web", WEB_PORT] if web else [])
    for _ in range(30):
        room = subprocess.Popen(args, cwd=install, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                bufsize=1)
        lines = Lines(room.stdout)
        if lines.wait(f"listening on 127.0.0.1:{PORT}", 10) and (
                not web or lines.wait(f"web site on 127.0.0.1:{WEB_PORT}", 5)):
            return room, lines
        stop(room)
        time.sleep(2.0)
    raise SystemExit("the development room did not start")


def start_client(folder, env):
    """The client from its folder; with the lines it writes."""
    client = subprocess.Popen(["./morvaskholdem"], cwd=folder, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, bufsize=1)
    return client, Lines(client.stdout)


def log_in(lines, pointer, password):
    """Types the password into the login dialog (the name is offered) and
    confirms, up to three times, until the client reports the login."""
    if not lines.wait("lobby: login dialog", 60):
        raise SystemExit("the client showed no login dialog")
    w, h = screen_size()
    for _ in range(3):
        time.sleep(2.0)
        pointer.move(w // 2, h // 2)  # the dialog sits in the middle; the focus follows the pointer
        time.sleep(1.0)
        pointer.type(password)
        pointer.key("Return")
        if lines.wait("login_ok()", 20):
            return
    raise SystemExit("the login did not complete")


def with_room_port(run, tries=30):
    """The room's test port is one on the machine: while another program
    holds it, wait and try again."""
    for attempt in range(tries):
        try:
            return run()
        except SystemExit as e:
            if "did not start" not in str(e) or attempt == tries - 1:
                raise
            time.sleep(10)


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def run_alternating(installs, runs, run_once, digits=2, label=lambda install: install):
    """Runs `run_once(install, run)` for each tree in turn, `runs` times, and
    prints every run's figures as they come, the load at the start and the
    end, and the median and range of each figure per tree; returns the
    figures per tree, in the order of `installs`."""
    print(f"load at the start: {os.getloadavg()[0]:.1f}", flush=True)
    results = [[] for _ in installs]
    for run in range(runs):
        for install, rs in zip(installs, results):
            r = with_room_port(lambda: run_once(install, run))
            rs.append(r)
            print(f"run {run + 1} {label(install)}: " + ", ".join(f"{k} {v:.{digits}f}" for k, v in r.items()),
                  flush=True)
    print(f"load at the end: {os.getloadavg()[0]:.1f}")
    for install, rs in zip(installs, results):
        print(f"median of {len(rs)} runs, {label(install)}: " +
              ", ".join(f"{k} {statistics.median(r[k] for r in rs):.{digits}f} "
                        f"[{min(r[k] for r in rs):.{digits}f}-{max(r[k] for r in rs):.{digits}f}]" for k in rs[0]))
    return results


def take_option(args, name, default, kind=int):
    """The value after `name` in the arguments (removed from them), read as
    `kind`; `default` when the option is not given."""
    if name not in args:
        return default
    i = args.index(name)
    value = kind(args[i + 1])
    del args[i:i + 2]
    return value


def take_flag(args, name):
    """Whether the flag is among the arguments (removed from them)."""
    if name not in args:
        return False
    args.remove(name)
    return True


def installed_trees(args):
    """The installed trees the arguments name, the checkout's dist/ without any."""
    return [os.path.abspath(a) for a in args] or [os.path.join(os.path.dirname(__file__), "..", "dist")]
