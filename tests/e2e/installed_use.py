"""The installed window as a normal user runs it: "Options", "Change" and "Close". The lists must
land in the user's data folder with the eleven built-in pairs, none beside the program, and the
window must end.

Usage: installed_use.py TILVRANE (inside a11y_session.sh, as a normal user).
"""

import os
import sys

from tilvrane_desktop import Tilvrane, find, is_showing, wait_until

ITEMS = b"4608\r\n2767\r\n101\r\n724\r\n231\r\n351\r\n598\r\n671\r\n918\r\n4756\r\n6353\r\n"
COLORS = (b"13369395\r\n26112\r\n0\r\n10066329\r\n10079487\r\n3368601\r\n26367\r\n16777164\r\n"
          b"6710886\r\n52224\r\n65280\r\n")
NAMES = ("listId.txt", "ListColor.txt")

program = sys.argv[1]
data_home = os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share")
user_folder = os.path.join(data_home, "tilvrane")
program_folder = os.path.dirname(os.path.realpath(program))


def fail(message):
    sys.exit(f"installed_use.py: {message}")


if os.path.exists(user_folder):
    fail(f"{user_folder} exists before the first save")
app = Tilvrane(program)
try:
    app.press("Options")
    item_field = find(app.window, "text", "ItemID")
    wait_until("the options panel to open", lambda: is_showing(item_field))
    app.press("Change")
    app.wait_status(0, "Good luck, and click in Start!")
    wait_until(f"both list files in {user_folder}",
               lambda: all(os.path.isfile(os.path.join(user_folder, n)) for n in NAMES))
    app.press("Close")
    status = app.wait_for_exit()
except Exception:
    app.stop()
    sys.stderr.write("program output:\n" + app.output())
    raise
if status != 0:
    fail(f"the window ended with status {status}")
for name, expected in zip(NAMES, (ITEMS, COLORS)):
    with open(os.path.join(user_folder, name), "rb") as file:
        if file.read() != expected:
            fail(f"{name} in {user_folder} does not hold the built-in list")
    if os.path.exists(os.path.join(program_folder, name)):
        fail(f"{name} was written beside the program in {program_folder}")
print(f"Options, Change and Close: lists saved in {user_folder}, window ended")
