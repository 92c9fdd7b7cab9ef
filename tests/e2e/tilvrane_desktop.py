"""Drives the real tilvrane window the way assistive technology does.

Controls are found on the accessibility bus by role and name and used through their Action,
EditableText and Component interfaces; the pointer is moved with xdotool and the screen read with
ImageMagick's import. Every wait has a time limit and fails with a message that names what it
waited for. Runs inside a11y_session.sh.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

MAIN_WINDOW_TITLE = "Tilvrane Lite (By Quorvek)"
STATUS_BAR = "Status bar"
PICTURE = "Picture"


class DriveError(Exception):
    """A step of the drive did not happen as expected."""


def color_value(rgb):
    """The program's number for a colour: red in the low byte, blue in the high byte."""
    red, green, blue = rgb
    return red | green << 8 | blue << 16


def write_bmp(path, width, height, pixel):
    """Writes a 24-bit bottom-up BMP; `pixel(x, y)` gives the (red, green, blue) of each pixel."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            red, green, blue = pixel(x, y)
            row += bytes((blue, green, red))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data),
                              2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(file_header + info_header + data)


def wait_until(what, probe, timeout=10.0, interval=0.1):
    """Polls `probe` until it returns something truthy and returns that; fails after `timeout`.

    A probe that raises counts as not yet, since the control may be on its way, unless it raises
    DriveError: then the wait is over. `what` is a text, or a function that makes one when the
    wait fails.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except DriveError:
            raise
        except Exception as error:  # noqa: BLE001 - the bus answers with many kinds of errors
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            if callable(what):
                what = what()
            raise DriveError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)


def run_tool(args, timeout=20.0, **kwargs):
    try:
        return subprocess.run(args, check=True, timeout=timeout, capture_output=True, **kwargs)
    except subprocess.TimeoutExpired:
        raise DriveError(f"{args[0]} did not finish within {timeout:g} s") from None
    except subprocess.CalledProcessError as error:
        message = error.stderr.decode(errors="replace")
        raise DriveError(f"{' '.join(map(str, args))} failed: {message}") from None


class Screenshot:
    """The whole screen as it looked at one moment."""

    def __init__(self):
        raw = run_tool(["import", "-window", "root", "-depth", "8", "ppm:-"], timeout=30).stdout
        fields = []
        position = 0
        while len(fields) < 4:
            while raw[position:position + 1].isspace():
                position += 1
            if raw[position:position + 1] == b"#":
                position = raw.index(b"\n", position)
                continue
            end = position
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[position:end])
            position = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise DriveError(f"unexpected screenshot format {fields}")
        self.width = int(fields[1])
        self.height = int(fields[2])
        self.pixels = raw[position + 1:]

    def rgb(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def is_showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


# Views of many rows (the file dialog's file list) are not searched; their rows come and go.
_UNSEARCHED_ROLES = {"list", "tree", "table", "tree table"}


def find(root, role, name, require=True):
    """The first control below `root`, breadth first, with this role and accessible name."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        node_role = node.getRoleName()
        if node is not root and node_role == role and node.name == name:
            return node
        if node_role not in _UNSEARCHED_ROLES:
            queue.extend(children(node))
    if require:
        raise DriveError(f"no {role} named {name!r} below {root.getRoleName()} {root.name!r}")
    return None


def press(button):
    """Presses a button through its Action interface; fails if it offers no "Press" (disabled)."""
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == "Press":
            action.doAction(index)
            return
    raise DriveError(f"the button {button.name!r} cannot be pressed now")


def can_press(button):
    action = button.queryAction()
    return any(action.getName(i) == "Press" for i in range(action.nActions))


def set_text(field, text):
    field.queryEditableText().setTextContents(text)


def text_of(field):
    return field.queryText().getText(0, -1)


def item_names(view):
    return [child.name for child in children(view)]


def pointer_to(x, y):
    run_tool(["xdotool", "mousemove", "--sync", str(x), str(y)])


def click_at(x, y):
    pointer_to(x, y)
    run_tool(["xdotool", "click", "1"])


class Tilvrane:
    """One run of the program, from a fresh copy of its folder, and its controls on the bus.
    Without a folder the program runs where it is, as an installed one does."""

    def __init__(self, program, folder=None):
        self.folder = folder
        self.program = program
        if folder is not None:
            os.makedirs(folder, exist_ok=True)
            self.program = os.path.join(folder, "tilvrane")
            shutil.copy2(program, self.program)
        self.log = tempfile.TemporaryFile()
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([self.program], cwd=folder, env=environment,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.app = wait_until("the program on the accessibility bus", self._find_app,
                                  timeout=30)
            # Names and states are read from the program at every look, never from a cache.
            self.app.set_cache_mask(Atspi.Cache.NONE)
            self.window = wait_until(f"the window {MAIN_WINDOW_TITLE!r}",
                                     lambda: self.top_level(MAIN_WINDOW_TITLE), timeout=30)
            self.status_bar = wait_until("the status bar",
                                         lambda: find(self.window, "filler", STATUS_BAR))
            self.picture = find(self.window, "filler", PICTURE)
        except Exception as error:
            self.stop()
            raise DriveError(f"{error}\nprogram output:\n{self.output()}") from error

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.process.pid:
                if self.process.poll() is not None:
                    return None
                return app
        if self.process.poll() is not None:
            raise DriveError(f"the program ended early with status {self.process.returncode}")
        return None

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def top_level(self, title):
        for window in children(self.app):
            if window is not None and window.name == title:
                return window
        return None

    def dialogs(self):
        return [w for w in children(self.app) if w is not None and w.name != MAIN_WINDOW_TITLE]

    def button(self, text, within=None):
        return find(within or self.window, "push button", text)

    def press(self, text):
        press(self.button(text))

    def status(self, index):
        return self.status_bar.getChildAtIndex(index).name

    def wait_status(self, index, expected, timeout=10.0):
        wait_until(lambda: f"status panel {index} to read {expected!r}, not {self.status(index)!r}",
                   lambda: self.status(index) == expected, timeout)

    def picture_origin(self):
        x, y, _, _ = extents(self.picture)
        return x, y

    def _file_dialog(self):
        for dialog in self.dialogs():
            field = find(dialog, "text", "File name:", require=False)
            if field is not None and is_showing(field):
                return dialog, field
        return None

    def choose_file(self, path, accept):
        """Answers the open or save dialog that is up by typing `path` and pressing `accept`."""
        dialog, field = wait_until("a file dialog", self._file_dialog)

        # A dialog still filling its folder view may put its own text in the field, as on a busy
        # machine: the name is typed again until the field holds it.
        def holds_path():
            if text_of(field) == path:
                return True
            set_text(field, path)
            return False

        wait_until(f"the file dialog to take the typed name {path!r}", holds_path)
        button = find(dialog, "push button", accept)
        wait_until(f"the file dialog's {accept!r} button to be enabled", lambda: can_press(button))
        press(button)
        wait_until("the file dialog to close", lambda: self._file_dialog() is None)

    def message_box(self, caption, timeout=30.0):
        """The message box with this caption, and the texts of its labels."""
        box = wait_until(f"a message box {caption!r}", lambda: self.top_level(caption), timeout)
        labels = [node.name for node in pyatspi.findAllDescendants(
            box, lambda node: node.getRoleName() == "label")]
        return box, labels

    def close_box(self, box, caption):
        press(find(box, "push button", "OK"))
        wait_until(f"the message box {caption!r} to close",
                   lambda: self.top_level(caption) is None)

    def wait_for_exit(self, timeout=15.0):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriveError(f"the program did not end within {timeout:g} s") from None

    def stop(self):
        """Ends the program if it still runs; used on the way out of a failed drive."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
