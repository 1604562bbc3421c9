"""How soon a program's GUI answers, seen from outside: the window manager's
_NET_WM_PING, sent to the program's top-level window from a connection of
our own to the X server. A GTK program answers it from its main loop (the
reply goes to the root window, where this connection listens), so a round
trip is as long as the main loop is busy with something else: a stall of
the main loop shows as a late answer.

    probe = GuiPing(window)
    probe.start(interval_s)   # one ping in flight at a time
    ...
    probe.stop()
    probe.round_trips_ms      # every answered ping, in order
    probe.unanswered          # pings still open when stopped (a long stall)

No window manager is needed: the probe sends the ping itself."""

import ctypes
import select
import threading
import time

_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class GuiPing:
    """Pings one top-level window over a display connection of its own."""

    def __init__(self, window):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("cannot open the display")
        self.window = window
        self.root = x.XDefaultRootWindow(self.display)
        self.protocols = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.ping = x.XInternAtom(self.display, b"_NET_WM_PING", 0)
        x.XSelectInput(self.display, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.display)
        self.fd = x.XConnectionNumber(self.display)
        self.round_trips_ms = []
        self.unanswered = 0
        self._stop = threading.Event()
        self._thread = None
        self._serial = 0

    def _send(self, stamp):
        ev = _XEvent()
        ev.xclient.type = _CLIENT_MESSAGE
        ev.xclient.window = self.window
        ev.xclient.message_type = self.protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = self.ping
        ev.xclient.data[1] = stamp
        ev.xclient.data[2] = self.window
        self.x.XSendEvent(self.display, self.window, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.display)

    def _answer(self, stamp, deadline):
        """Waits for the answer to the ping with this stamp; False when the
        deadline passed (or the probe is stopping) first."""
        ev = _XEvent()
        while True:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(ev))
                if (ev.type == _CLIENT_MESSAGE and ev.xclient.message_type == self.protocols
                        and ev.xclient.data[0] == self.ping and ev.xclient.data[1] == stamp):
                    return True
            left = deadline - time.monotonic()
            if left <= 0 or self._stop.is_set():
                return False
            select.select([self.fd], [], [], min(left, 0.05))

    def _run(self, interval):
        while not self._stop.is_set():
            self._serial += 1
            stamp = self._serial
            sent = time.monotonic()
            self._send(stamp)
            if self._answer(stamp, sent + 10.0):
                self.round_trips_ms.append((time.monotonic() - sent) * 1000.0)
            elif self._stop.is_set():
                self.unanswered += 0  # stopped while waiting: not counted
                break
            else:
                self.unanswered += 1
            rest = interval - (time.monotonic() - sent)
            if rest > 0:
                self._stop.wait(rest)

    def start(self, interval_s):
        self.round_trips_ms = []
        self.unanswered = 0
        self._stop.clear()
        self._thread = threading.Thread(target=self._run, args=(interval_s,), daemon=True)
        self._thread.start()

    def stop(self):
        self._stop.set()
        if self._thread:
            self._thread.join()
            self._thread = None
        return list(self.round_trips_ms)

    def close(self):
        self.stop()
        self.x.XCloseDisplay(self.display)


def percentile(values, p):
    if not values:
        return float("nan")
    s = sorted(values)
    k = min(len(s) - 1, max(0, int(round(p / 100.0 * (len(s) - 1)))))
    return s[k]
