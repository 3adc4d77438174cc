#!/usr/bin/python3
"""The program's windows under a real window manager on a virtual X server.

Drives srcbeam as a user would, through the window manager: opens 裂缝、挠度
and 参数分析, minimises the study window on its own, minimises the main
window and restores it, and checks that every window is back in its state;
that the secondary windows and the error box stay off the task bar, whose
entry reads "srcbeam", and are owned by no window; that either window can lie
in front of the other (_NET_CLIENT_LIST_STACKING); that the keyboard goes
where the user was, asked once as a user asks: to the crack window after its
error box is closed, to the main window after one restore (the text typed
there is what 保存 writes), and to the crack window's 计算 again after the
restore; that a window minimised on its own comes back through its button or
menu entry; and that closing the main window ends the program.

usage: window_manager_test.py WINDOW_MANAGER PROGRAM [SCREENSHOT_FOLDER]

A missing tool is a failure, not a skip: scripts/install-deps installs them.
"""

import ctypes
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

MAIN_TITLE = "型钢混凝土梁"
CRACK_TITLE = "裂缝、挠度"
STUDY_TITLE = "参数分析"
# The centre of the main window's "裂缝、挠度" button, in the window's own
# pixels at 100 %: the button is 75 x 25 at (472, 408).
CRACK_BUTTON = (509, 420)
# The centre of the main window's h field (81 x 21 at (32, 72) in the panel
# at (24, 40)).
DEPTH_FIELD = (96, 122)
# The error box's caption: the application title, from the program's name.
ERROR_BOX_TITLE = "srcbeam"
ICON_NAME = "srcbeam"
# Long enough for a loaded machine or a sanitizer build; a passing run takes
# a second or two.
TIMEOUT = 20.0
# EWMH lists _NET_CLIENT_LIST_STACKING bottom to top. icewm 3.3 publishes it
# top to bottom, and refreshes it when it activates a window but not when a
# program restacks its own; what lies in front is therefore always read from
# the X server's stacking of the frames as well.
STACKING_LISTED_TOP_FIRST = {"openbox": False, "icewm": True}
TOOLS = ["Xvfb", "xdotool", "wmctrl", "xprop", "xwininfo"]


class Failure(Exception):
    pass


def run(*command, check=True):
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(command)} did not finish") from None
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def wait_for(what, condition, describe=lambda: ""):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            if condition():
                return
        except Failure:
            pass
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting until {what}\n{describe()}")
        time.sleep(0.05)


def root_property(name):
    return run("xprop", "-root", name, check=False)


def window_list(name):
    """The windows of a root property such as _NET_CLIENT_LIST_STACKING."""
    text = root_property(name)
    if "#" not in text:
        return []
    return [int(part.strip(), 16) for part in text.split("#", 1)[1].split(",") if part.strip()]


def net_wm_states(window):
    text = run("xprop", "-id", hex(window), "_NET_WM_STATE", check=False)
    return set(part.strip() for part in text.split("=", 1)[1].split(",")) - {""} if "=" in text else set()


def wm_state(window):
    """Normal, Iconic, or Withdrawn when the window manager has let go of it."""
    for line in run("xprop", "-id", hex(window), "WM_STATE", check=False).splitlines():
        if "window state:" in line:
            return line.split(":", 1)[1].strip()
    return "Withdrawn"


def mapped(window):
    return "IsViewable" in run("xwininfo", "-id", hex(window), check=False)


def server_stacking():
    """The children of the root window as the X server stacks them, top first."""
    children = []
    for line in run("xwininfo", "-root", "-children").splitlines():
        line = line.strip()
        if line.startswith("0x"):
            children.append(int(line.split()[0], 16))
    return children


def frame(window):
    """The child of the root window that holds a client window."""
    while True:
        tree = run("xwininfo", "-tree", "-id", hex(window))
        root = parent = None
        for line in tree.splitlines():
            if "Root window id:" in line:
                root = int(line.split(":", 1)[1].split()[0], 16)
            elif "Parent window id:" in line:
                parent = int(line.split(":", 1)[1].split()[0], 16)
        if parent is None or parent in (0, root):
            return window
        window = parent


def icon_name(window):
    text = run("xprop", "-id", hex(window), "-notype", "_NET_WM_ICON_NAME", check=False)
    return text.split("=", 1)[1].strip().strip('"') if "=" in text else None


def save_screenshot(path):
    """The whole screen as a PNG, read with Xlib through ctypes."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    display = xlib.XOpenDisplay(os.environ["DISPLAY"].encode())
    width, height = 1366, 768
    image_pointer = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), 0, 0, width, height,
                                   0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
    image = XImage.from_address(image_pointer)
    data = ctypes.string_at(image.data, image.bytes_per_line * height)
    rows = bytearray()
    for y in range(height):
        line = data[y * image.bytes_per_line:(y + 1) * image.bytes_per_line]
        rows.append(0)
        for x in range(width):  # BGRX to RGB
            rows += bytes((line[4 * x + 2], line[4 * x + 1], line[4 * x]))
    xlib.XCloseDisplay(display)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def has_transient_for(window):
    return "WM_TRANSIENT_FOR(WINDOW)" in run("xprop", "-id", hex(window), "WM_TRANSIENT_FOR", check=False)


class Session:
    def __init__(self, window_manager, home, screenshots=None):
        self.home = home
        self.screenshots = screenshots
        self.beam_file = os.path.join(home, "beam.srcbeam")
        self.window_manager = window_manager
        self.top_first = STACKING_LISTED_TOP_FIRST[window_manager]
        self.processes = []
        self.windows = {}
        self.program = None

    def open(self, program):
        """The X server, the window manager, then the program."""
        read_end, write_end = os.pipe()
        self.start("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        wm_command = {"openbox": ["openbox", "--sm-disable"], "icewm": ["icewm"]}[self.window_manager]
        self.start(self.window_manager, wm_command)
        wait_for(f"{self.window_manager} manages the screen",
                 lambda: "_NET_CLIENT_LIST_STACKING" in root_property("_NET_SUPPORTED"))
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        environment = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                           XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", QT_QPA_PLATFORM="xcb")
        if "ASAN_OPTIONS" in environment:
            # libxkbcommon-x11 strndup()s names out of X replies that are not
            # NUL-terminated; strndup stops at the length, but the strict
            # string check reads on to a NUL and reports a system library.
            environment["ASAN_OPTIONS"] += ":strict_string_checks=0"
        # A beam file named on the command line, which 保存 then writes
        # without asking for a name.
        with open(self.beam_file, "w", encoding="utf-8") as beam:
            json.dump({"format": "srcbeam-beam", "version": 1, "decimal-separator": ".", "inputs": {},
                       "check": {}, "title": {}}, beam)
        self.program = self.start("srcbeam", [program, self.beam_file], env=environment)

    def start(self, name, command, **options):
        # Output goes to a file: a pipe nobody reads could fill and stop it.
        with open(self.log(name), "w", encoding="utf-8") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, **options)
        self.processes.append(process)
        return process

    def log(self, name):
        return os.path.join(self.home, name + ".log")

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def find(self, title):
        """The managed window of the program with this title."""
        def found():
            for line in run("wmctrl", "-l", "-p").splitlines():
                fields = line.split(None, 4)
                if len(fields) == 5 and fields[4] == title and int(fields[2]) == self.program.pid:
                    self.windows[title] = int(fields[0], 16)
                    return True
            return False
        wait_for(f"the window {title} is managed", found, lambda: run("wmctrl", "-l", "-p", check=False))
        return self.windows[title]

    def program_windows(self, title):
        return [int(fields[0], 16) for fields in (line.split(None, 4) for line in run("wmctrl", "-l", "-p").splitlines())
                if len(fields) == 5 and fields[4] == title and int(fields[2]) == self.program.pid]

    def error_box(self):
        """The error box, once it is up and active; the keyboard is in it."""
        boxes = []

        def up():
            boxes[:] = self.program_windows(ERROR_BOX_TITLE)
            return len(boxes) == 1 and window_list("_NET_ACTIVE_WINDOW") == boxes
        wait_for("the error box is up and active", up, self.describe)
        return boxes[0]

    def screenshot(self, name):
        if self.screenshots:
            save_screenshot(os.path.join(self.screenshots, f"{self.window_manager}-{name}.png"))

    def saved_inputs(self):
        with open(self.beam_file, encoding="utf-8") as beam:
            return json.load(beam)["inputs"]

    def describe(self):
        lines = [f"{title}: {wm_state(window)}, {'mapped' if mapped(window) else 'unmapped'}, "
                 f"{' '.join(sorted(net_wm_states(window)))} "
                 f"{run('xprop', '-id', hex(window), '_NET_WM_USER_TIME', check=False).strip()}"
                 for title, window in self.windows.items()]
        names = {window: title for title, window in self.windows.items()}
        stacking = [names.get(window, hex(window)) for window in window_list("_NET_CLIENT_LIST_STACKING")]
        frames = {frame(window): title for title, window in self.windows.items() if mapped(window)}
        stacked = [frames[window] for window in server_stacking() if window in frames]
        active = [names.get(window, hex(window)) for window in window_list("_NET_ACTIVE_WINDOW")]
        return "\n".join(lines + ["_NET_ACTIVE_WINDOW: " + ", ".join(active),
                                   "_NET_CLIENT_LIST_STACKING: " + ", ".join(stacking),
                                   "stacked on the X server, top first: " + ", ".join(stacked)])

    def wait_states(self, what, expected):
        """expected: title -> Normal (shown), Iconic (minimised) or Withdrawn (hidden)."""
        def holds():
            for title, state in expected.items():
                window = self.windows[title]
                if wm_state(window) != state or mapped(window) != (state == "Normal"):
                    return False
            return True
        wait_for(what, holds, self.describe)

    def wait_above(self, upper, lower):
        """As the X server stacks the windows' frames."""
        def holds():
            frames = server_stacking()
            return frames.index(frame(self.windows[upper])) < frames.index(frame(self.windows[lower]))
        wait_for(f"{upper} lies above {lower}", holds, self.describe)

    def wait_active(self, title):
        """Waits, asking nothing, until the window is the active one."""
        window = self.windows[title]
        wait_for(f"{title} is active", lambda: window_list("_NET_ACTIVE_WINDOW") == [window], self.describe)

    def make_active(self, title):
        """Asks the window manager once to activate a window, as a click on
        its task-bar entry does, and waits until it is active."""
        run("xdotool", "windowactivate", hex(self.windows[title]))
        self.wait_active(title)

    def activate(self, title, above):
        """Activates a window; it then lies above the other window, and the
        window manager's _NET_CLIENT_LIST_STACKING says so too."""
        window = self.windows[title]
        self.make_active(title)
        self.wait_above(title, above)

        def listed():
            stacking = window_list("_NET_CLIENT_LIST_STACKING")
            if self.top_first:
                stacking.reverse()
            return stacking.index(window) > stacking.index(self.windows[above])
        wait_for(f"_NET_CLIENT_LIST_STACKING shows {title} above {above}", listed, self.describe)


def check(window_manager, program, screenshots):
    with tempfile.TemporaryDirectory() as home:
        session = Session(window_manager, home, screenshots)
        try:
            session.open(program)
            exercise(session)
        except Failure as failure:
            outputs = ""
            for name in ("srcbeam", session.window_manager):
                if os.path.exists(session.log(name)):
                    with open(session.log(name), encoding="utf-8", errors="replace") as log:
                        outputs += f"\n{name}'s output:\n{log.read()}"
            raise Failure(f"{failure}{outputs}") from None
        finally:
            session.close()


def close_error_box(session, returns_to):
    """The error box is up; 确定 (Enter) closes it, and the window it came
    from is active again."""
    box = session.error_box()
    if "_NET_WM_STATE_SKIP_TASKBAR" not in net_wm_states(box):
        raise Failure("the error box has an entry of its own on the task bar\n" + session.describe())
    run("xdotool", "key", "Return")
    wait_for("the error box is closed", lambda: not session.program_windows(ERROR_BOX_TITLE), session.describe)
    session.wait_active(returns_to)


def exercise(session):
    main = session.find(MAIN_TITLE)
    session.wait_active(MAIN_TITLE)
    if icon_name(main) != ICON_NAME:
        raise Failure(f"the main window's icon name is {icon_name(main)!r}, not {ICON_NAME!r}")
    step("the main window is up, its task-bar entry named")

    # The crack window's 计算 has the focus; Space presses it, and the run
    # fails on the empty Ms. After 确定 the crack window is active again, its
    # 计算 still focused: Space presses it once more.
    run("xdotool", "mousemove", "--window", hex(main), *map(str, CRACK_BUTTON), "click", "1")
    session.find(CRACK_TITLE)
    session.wait_active(CRACK_TITLE)
    run("xdotool", "key", "space")
    close_error_box(session, returns_to=CRACK_TITLE)
    session.wait_above(CRACK_TITLE, MAIN_TITLE)
    session.screenshot("error-box-closed")
    run("xdotool", "key", "space")
    close_error_box(session, returns_to=CRACK_TITLE)
    step("after the error box the crack window has the keyboard, on 计算")

    session.activate(MAIN_TITLE, above=CRACK_TITLE)
    run("xdotool", "key", "ctrl+t")
    session.find(STUDY_TITLE)
    session.wait_states("all three windows are shown",
                        {MAIN_TITLE: "Normal", CRACK_TITLE: "Normal", STUDY_TITLE: "Normal"})
    step("both secondary windows are open")

    # One task-bar entry, and no window owned by another (an owned window
    # stays above its owner and is minimised with it as a group).
    for title, window in session.windows.items():
        skips = "_NET_WM_STATE_SKIP_TASKBAR" in net_wm_states(window)
        if skips != (title != MAIN_TITLE):
            raise Failure(f"{title}: _NET_WM_STATE_SKIP_TASKBAR is {'set' if skips else 'missing'}\n"
                          + session.describe())
        if has_transient_for(window) or "_NET_WM_STATE_ABOVE" in net_wm_states(window):
            raise Failure(f"{title} is owned by another window or kept above\n" + session.describe())
    step("off the task bar, owned by no window")

    # Either window in front of the other.
    session.activate(CRACK_TITLE, above=MAIN_TITLE)
    session.activate(MAIN_TITLE, above=CRACK_TITLE)
    step("either window lies in front")

    # Minimising the main window takes the open windows along; restoring it
    # (as its task-bar entry does) brings back each in its state, the study
    # window still minimised, with the main window active and its h field
    # focused: what is typed is what 保存 then writes.
    run("xdotool", "mousemove", "--window", hex(main), *map(str, DEPTH_FIELD), "click", "1")
    run("xdotool", "windowminimize", hex(session.windows[STUDY_TITLE]))
    session.wait_states("the study window is minimised on its own",
                        {MAIN_TITLE: "Normal", CRACK_TITLE: "Normal", STUDY_TITLE: "Iconic"})
    run("xdotool", "windowminimize", hex(main))
    session.wait_states("the main window is minimised with the others hidden",
                        {MAIN_TITLE: "Iconic", CRACK_TITLE: "Withdrawn", STUDY_TITLE: "Withdrawn"})
    session.make_active(MAIN_TITLE)
    session.wait_states("every window is back in its state",
                        {MAIN_TITLE: "Normal", CRACK_TITLE: "Normal", STUDY_TITLE: "Iconic"})
    session.wait_above(MAIN_TITLE, CRACK_TITLE)
    session.screenshot("restored")
    run("xdotool", "key", "ctrl+a")
    run("xdotool", "type", "777")
    run("xdotool", "key", "ctrl+s")
    wait_for("保存 writes h = 777 typed after the restore",
             lambda: session.saved_inputs().get("h") == "777" and session.saved_inputs().get("ms", "") == "",
             lambda: f"{session.saved_inputs()}\n{session.describe()}")
    step("restored once: every window in its state, the keyboard in the main window")

    # The crack window's focus is where it was before the minimise: Space
    # presses 计算.
    session.activate(CRACK_TITLE, above=MAIN_TITLE)
    run("xdotool", "key", "space")
    close_error_box(session, returns_to=CRACK_TITLE)
    session.activate(MAIN_TITLE, above=CRACK_TITLE)
    step("the crack window's focus kept through the minimise")

    # A window minimised on its own comes back through its menu entry or
    # its button, in front.
    run("xdotool", "key", "ctrl+t")
    session.wait_states("参数分析… brings the study window back", {STUDY_TITLE: "Normal"})
    session.wait_above(STUDY_TITLE, MAIN_TITLE)
    run("xdotool", "windowminimize", hex(session.windows[CRACK_TITLE]))
    session.wait_states("the crack window is minimised on its own", {CRACK_TITLE: "Iconic"})
    session.make_active(MAIN_TITLE)
    run("xdotool", "mousemove", "--window", hex(main), *map(str, CRACK_BUTTON), "click", "1")
    session.wait_states("裂缝、挠度 brings the crack window back", {CRACK_TITLE: "Normal"})
    session.wait_above(CRACK_TITLE, MAIN_TITLE)
    step("brought back through the menu entry and the button")

    # Closing the main window ends the program, the open windows with it.
    run("wmctrl", "-i", "-c", hex(main))
    try:
        status = session.program.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program still runs after its main window was closed") from None
    if status != 0:
        raise Failure(f"the program ended with status {status}")


def step(done):
    print(f"... {done}", flush=True)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    window_manager, program = argv[1], argv[2]
    screenshots = os.path.abspath(argv[3]) if len(argv) == 4 else None
    missing = [tool for tool in TOOLS + [window_manager] if shutil.which(tool) is None]
    if missing:
        print(f"FAIL: missing {', '.join(missing)}; scripts/install-deps installs them", file=sys.stderr)
        return 1
    started = time.monotonic()
    try:
        check(window_manager, program, screenshots)
    except Failure as failure:
        print(f"FAIL under {window_manager}: {failure}", file=sys.stderr)
        return 1
    print(f"windows behave under {window_manager} ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
