"""The first frame a program puts on the X screen, seen from outside: one
yardstick for the client and for another program (PokerTH) alike.

A program's window counts once it is a viewable top-level window whose
_NET_WM_PID is the program's (or one of its children's) and whose pixels
show a picture: a few rows sampled across it hold more than a handful of
colours. A window just mapped (a plain background, or the root pattern
showing through) does not count. Also the CPU and resident memory of a
process with all its descendants."""

import ctypes
import os
import time

_ZPIXMAP = 2
_IS_VIEWABLE = 2
_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def _error_handler(display, event):
    return 0  # a window that went away between two requests


_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ERROR_HANDLER = _ERROR_HANDLER_TYPE(_error_handler)


class ScreenWatch:
    """Polls the X server for a process tree's first painted window."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [_ERROR_HANDLER_TYPE]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("cannot open the display")
        x.XSetErrorHandler(_ERROR_HANDLER)
        self.root = x.XDefaultRootWindow(self.display)
        self.net_wm_pid = x.XInternAtom(self.display, b"_NET_WM_PID", 0)

    def _children(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(kids), ctypes.byref(n)):
            return []
        out = [kids[i] for i in range(n.value)]
        if kids:
            self.x.XFree(kids)
        return out

    def _pid(self, window):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if self.x.XGetWindowProperty(self.display, window, self.net_wm_pid, 0, 1, 0, 6, ctypes.byref(kind),
                                     ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value == 1 else None
        self.x.XFree(data)
        return pid

    def _colours(self, window, width, height, rows=12):
        """Distinct colours on a few rows spread over the window."""
        seen = set()
        for i in range(rows):
            y = (2 * i + 1) * height // (2 * rows)
            image = self.x.XGetImage(self.display, window, 0, y, width, 1, 0xFFFFFFFF, _ZPIXMAP)
            if not image:
                continue
            im = image.contents
            if im.bits_per_pixel == 32:
                row = ctypes.cast(im.data, ctypes.POINTER(ctypes.c_uint32))
                seen.update(row[k] & 0xFFFFFF for k in range(0, width, 3))
            self.x.XFree(im.data)
            self.x.XFree(image)
            if len(seen) > 16:
                break
        return len(seen)

    def painted_windows(self, pids, any_picture=False):
        """The viewable top-level windows of the pids that show a picture
        (with any_picture: whatever they show), in stacking order."""
        attrs = _XWindowAttributes()
        out = []
        for window in self._children():
            if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attrs)):
                continue
            if attrs.map_state != _IS_VIEWABLE or attrs.width < 32 or attrs.height < 32:
                continue
            if self._pid(window) not in pids:
                continue
            if any_picture or self._colours(window, attrs.width, attrs.height) > 16:
                out.append(window)
        return out

    def painted(self, pids):
        return bool(self.painted_windows(pids))


def process_tree(pid):
    """The pid and every descendant alive now."""
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/children") as f:
                    todo.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return out


def _cpu(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    # utime + stime, and the children already waited for (cutime + cstime)
    return sum(int(v) for v in fields[11:15]) / os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(pid):
    return sum(_cpu(p) for p in process_tree(pid))


def _rss(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def tree_rss_mib(pid):
    return sum(_rss(p) for p in process_tree(pid))


def smaps_rollup(pid):
    """Private dirty and anonymous memory of one process, MiB."""
    out = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("Private_Dirty", "Anonymous", "Pss"):
                    out[key] = int(rest.split()[0]) / 1024.0
    except OSError:
        pass
    return out


def wait_painted(watch, proc, started, timeout=30.0, also=None):
    """Seconds from `started` to the first painted window of proc's tree
    (None when it never came); `also`, when given, is polled on the way and
    returns a time of its own or None."""
    end = started + timeout
    other = None
    while time.monotonic() < end and proc.poll() is None:
        if also and other is None:
            other = also()
        if watch.painted(set(process_tree(proc.pid))):
            return time.monotonic() - started, other
        time.sleep(0.003)
    return None, other


def save_screen(path):
    """The whole screen as a PNG (needs Pillow, /usr/bin/python3 has it)."""
    from PIL import Image
    watch = ScreenWatch()
    x = watch.x
    attrs = _XWindowAttributes()
    x.XGetWindowAttributes(watch.display, watch.root, ctypes.byref(attrs))
    image = x.XGetImage(watch.display, watch.root, 0, 0, attrs.width, attrs.height, 0xFFFFFFFF, _ZPIXMAP)
    im = image.contents
    raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    Image.frombuffer("RGB", (im.width, im.height), raw, "raw", "BGRX", im.bytes_per_line, 1).save(path)
    x.XFree(im.data)
    x.XFree(image)


class FreshDisplay:
    """A new Xvfb for one measured start (DISPLAY points at it meanwhile):
    every program starts on a display no earlier client has touched, as on
    a desktop just logged in (a GLX client, PokerTH, changes what the next
    one's toolkit loads on a shared display)."""

    def __enter__(self):
        import subprocess
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not start")
        self.saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number
        self.watch = ScreenWatch()
        return self.watch

    def __exit__(self, *exc):
        self.watch.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.watch.x.XCloseDisplay(self.watch.display)
        self.server.terminate()
        self.server.wait()
        if self.saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved
        return False
