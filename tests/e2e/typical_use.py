"""The typical use of the real program, driven through the accessibility bus.

Load a picture through the open dialog, read the pointer readouts over it, add an item number and
pick its colour from the picture in the options panel, apply with "Change", Start, close the time
box, save through the save dialog and Close. The saved document must equal, byte for byte, what
tilvrane-cli converts from the same picture and the list files the window wrote, and the list
files must hold what was typed and picked.

Usage: typical_use.py TILVRANE TILVRANE_CLI (inside a11y_session.sh).
"""

import os
import sys
import tempfile

from tilvrane_desktop import (DriveError, Screenshot, Tilvrane, color_value, extents, find,
                              is_showing, item_names, pointer_to, click_at, run_tool, set_text,
                              wait_until, write_bmp)

WIDTH, HEIGHT = 40, 30
WHITE = (255, 255, 255)
# (red, green, blue), columns [left, right), rows [top, bottom). The first two are default colours.
VIOLET = ((51, 0, 204), range(4, 14), range(4, 12))  # 13369395, item 4608
GREEN = ((0, 102, 0), range(8, 20), range(20, 26))  # 26112, item 2767
AMBER = ((200, 120, 10), range(20, 32), range(6, 16))  # in no list until picked
BLOCKS = (VIOLET, GREEN, AMBER)
NEW_ITEM = "2891"

DEFAULT_ITEMS = ["4608", "2767", "101", "724", "231", "351", "598", "671", "918", "4756", "6353"]
DEFAULT_COLORS = ["13369395", "26112", "0", "10066329", "10079487", "3368601", "26367", "16777164",
                  "6710886", "52224", "65280"]


def pixel(x, y):
    for rgb, columns, rows in BLOCKS:
        if x in columns and y in rows:
            return rgb
    return WHITE


def block_size(block):
    _, columns, rows = block
    return len(columns) * len(rows)


def check(condition, message):
    if not condition:
        raise DriveError(message)


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def spoken_colors(lines):
    """The colour list's rows as assistive tools hear them: "#RRGGBB, colour value N"."""
    spoken = []
    for line in lines:
        value = int(line)
        red, green, blue = value & 0xFF, (value >> 8) & 0xFF, value >> 16
        spoken.append(f"#{red:02X}{green:02X}{blue:02X}, colour value {value}")
    return spoken


def crlf_lines(lines):
    return "".join(line + "\r\n" for line in lines).encode()


def drive(program, work):
    picture_path = os.path.join(work, "pictures", "blocks.bmp")
    os.makedirs(os.path.dirname(picture_path))
    write_bmp(picture_path, WIDTH, HEIGHT, pixel)
    document_path = os.path.join(work, "documents", "blocks map.xml")
    os.makedirs(os.path.dirname(document_path))

    app = Tilvrane(program, os.path.join(work, "program"))
    try:
        # Load the picture by typing its path into the open dialog.
        app.press("Load image")
        app.choose_file(picture_path, "Open")
        app.wait_status(2, f"W: {WIDTH}")
        app.wait_status(1, f"H: {HEIGHT}")
        wait_until("the preview to take the picture's size",
                   lambda: extents(app.picture)[2:] == (WIDTH, HEIGHT))
        left, top = app.picture_origin()

        # The readouts follow the pointer over the preview; it stays on the violet block.
        for rgb, columns, rows in (GREEN, VIOLET):
            x, y = columns[2], rows[3]
            pointer_to(left + x, top + y)
            app.wait_status(0, f"ColorId: {color_value(rgb)}")
            app.wait_status(4, f"X:{x + 1}")
            app.wait_status(3, f"Y:{y + 1}")
        shot = Screenshot()
        check(shot.rgb(left + x, top + y) == rgb,
              f"the preview shows {shot.rgb(left + x, top + y)} under the pointer, not {rgb}")
        cell_left, cell_top, cell_width, cell_height = extents(
            find(app.window, "filler", "zoom cell, row 3, column 3"))
        centre = shot.rgb(cell_left + cell_width // 2, cell_top + cell_height // 2)
        check(centre == rgb, f"the centre zoom cell shows {centre}, not {rgb}")

        # Options: add an item number, then pick its colour from the picture.
        app.press("Options")
        item_field = find(app.window, "text", "ItemID")
        wait_until("the options panel to open", lambda: is_showing(item_field))
        set_text(item_field, NEW_ITEM)
        app.press("Add")
        items_view = find(app.window, "list", "Item numbers")
        wait_until(lambda: f"the item list to be the defaults and {NEW_ITEM}: "
                           f"{item_names(items_view)}",
                   lambda: item_names(items_view) == DEFAULT_ITEMS + [NEW_ITEM])

        app.press("Select New")
        app.wait_status(0, "Select Color")
        wait_until("the options panel to hide for the pick", lambda: not is_showing(item_field))
        amber, columns, rows = AMBER
        click_at(left + columns[1], top + rows[1])
        colors_view = find(app.window, "list", "Colour values")
        picked = str(color_value(amber))
        wait_until(lambda: f"the colour list to be the defaults and {picked}: "
                           f"{item_names(colors_view)}",
                   lambda: item_names(colors_view) == spoken_colors(DEFAULT_COLORS + [picked]))
        wait_until("the options panel to come back after the pick", lambda: is_showing(item_field))

        app.press("Change")
        app.wait_status(0, "Good luck, and click in Start!")
        wait_until("the options panel to close", lambda: not is_showing(item_field))
        items_file = os.path.join(app.folder, "listId.txt")
        colors_file = os.path.join(app.folder, "ListColor.txt")
        check(read_bytes(items_file) == crlf_lines(DEFAULT_ITEMS + [NEW_ITEM]),
              f"listId.txt after Change holds {read_bytes(items_file)!r}")
        check(read_bytes(colors_file) == crlf_lines(DEFAULT_COLORS + [picked]),
              f"ListColor.txt after Change holds {read_bytes(colors_file)!r}")

        # Start, and the time box.
        app.press("Start Monunt ZTM")
        box, labels = app.message_box("Belmarra ")
        check(any(text.startswith("Time:") and text.endswith("!") for text in labels),
              f"the box after Start shows {labels}, not the elapsed time")
        app.close_box(box, "Belmarra ")

        # Save by typing a path into the save dialog, then Close.
        app.press("Save File")
        app.choose_file(document_path, "Save")
        wait_until("the saved document", lambda: os.path.isfile(document_path))
        app.press("Close")
        status = app.wait_for_exit()
        check(status == 0, f"the program ended with status {status}")
    except Exception:
        app.stop()
        sys.stderr.write("program output:\n" + app.output())
        raise
    return app.folder, picture_path, document_path, picked


def compare_with_cli(cli, folder, picture_path, document_path, picked, work):
    items = read_bytes(os.path.join(folder, "listId.txt"))
    colors = read_bytes(os.path.join(folder, "ListColor.txt"))
    check(items == crlf_lines(DEFAULT_ITEMS + [NEW_ITEM]), f"listId.txt holds {items!r}")
    check(colors == crlf_lines(DEFAULT_COLORS + [picked]), f"ListColor.txt holds {colors!r}")

    converted = os.path.join(work, "cli.xml")
    run_tool([cli, "convert", picture_path, "-o", converted, "--lists", folder, "-q"], timeout=60)

    saved = read_bytes(document_path)
    expected = read_bytes(converted)
    if saved != expected:
        at = next((i for i, (a, b) in enumerate(zip(saved, expected)) if a != b),
                  min(len(saved), len(expected)))
        raise DriveError(f"the saved document ({len(saved)} bytes) differs from tilvrane-cli's "
                         f"({len(expected)} bytes) at byte {at}: {saved[at:at + 60]!r} against "
                         f"{expected[at:at + 60]!r}")

    # The tiles come from the default pairs and from the pair made in the options panel.
    text = saved.decode()
    for block, item in ((VIOLET, "4608"), (GREEN, "2767"), (AMBER, NEW_ITEM)):
        count = text.count(f' ground="{item}"/>')
        check(count == block_size(block), f"{count} tiles of item {item}, not {block_size(block)}")
    _, columns, rows = AMBER
    first = f'<tile x="{columns[0] + 20}" y="{rows[0] + 20}" z="7" ground="{NEW_ITEM}"/>\r\n'
    check(first in text, f"no line {first!r} in the saved document")
    check(text.endswith("</map>"), "the saved document does not end in </map>")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: typical_use.py TILVRANE TILVRANE_CLI")
    program, cli = (os.path.abspath(path) for path in sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="tilvrane-e2e-") as work:
        try:
            folder, picture_path, document_path, picked = drive(program, work)
            compare_with_cli(cli, folder, picture_path, document_path, picked, work)
        except DriveError as error:
            sys.exit(f"FAILED: {error}")
    print("typical use: loaded, read out, paired, started, saved and closed; "
          "the saved document equals tilvrane-cli's")


if __name__ == "__main__":
    main()
