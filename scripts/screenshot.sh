#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program on a virtual X server: a generated map-like
# picture loaded through the open dialog, converted with Start, and the pointer resting on it so
# the status bar and the zoom cells show the colour under it. Then docs/screenshot-holes.png: the
# same picture zoomed in twice around the pointer with the holes shown (Ctrl+plus, Ctrl+H): the
# road's blurred edges, in a colour of no pair, stand out in magenta.
#
#   scripts/screenshot.sh [TILVRANE]    (default: build/bin/tilvrane, built when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bin/tilvrane}

if [[ ! -x "$program" ]]; then
    if [[ $# -gt 0 ]]; then
        echo "no program at $program" >&2
        exit 1
    fi
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$root/build" -j "$(nproc)" --target tilvrane
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
mkdir -p "$root/docs"

timeout -k 10 170 bash "$root/tests/e2e/a11y_session.sh" /usr/bin/python3 - \
    "$root/tests/e2e" "$program" "$root/docs/screenshot.png" <<'PYTHON'
import math
import os
import sys
import tempfile
import time

sys.path.insert(0, sys.argv[1])
from tilvrane_desktop import (Screenshot, Tilvrane, color_value, extents, find, pointer_to,
                              run_tool, wait_until, write_bmp)

program, output = sys.argv[2], sys.argv[3]
WIDTH, HEIGHT = 300, 200

# Default colours of the lists, as terrain.
SEA = (51, 0, 204)
SAND = (255, 204, 153)
GRASS = (0, 204, 0)
MEADOW = (0, 255, 0)
FOREST = (0, 102, 0)
ROCK = (153, 153, 153)
CLIFF = (102, 102, 102)
SNOW = (204, 255, 255)
ROAD = (153, 102, 51)
ROOF = (255, 102, 0)


def height(x, y):
    u, v = x / WIDTH, (y / HEIGHT) * 0.75
    island = 0.5 - 1.45 * math.hypot(u - 0.5, (v - 0.37) * 1.3)
    waves = (0.16 * math.sin(9.0 * u + 2.1) * math.cos(7.0 * v - 0.4)
             + 0.09 * math.sin(19.0 * u - 13.0 * v + 0.8)
             + 0.05 * math.cos(31.0 * v + 17.0 * u))
    peak = 0.72 * math.exp(-((u - 0.64) ** 2 + (v - 0.27) ** 2) * 60)
    second = 0.3 * math.exp(-((u - 0.40) ** 2 + (v - 0.25) ** 2) * 110)
    return island + waves + peak + second


# A road from the village on the coast up to the foot of the mountain, with edges blurred into a
# colour that no pair holds, as a soft brush leaves them.
def road_distance(x, y):
    centre = 136 + 8 * math.sin(x / 17.0) - 0.62 * (x - 100)
    return abs(y - centre) if 95 < x < 190 else math.inf


def on_road(x, y):
    return road_distance(x, y) < 1.6


ROAD_EDGE = (120, 150, 40)


def terrain(x, y):
    h = height(x, y)
    # A village of roofs on the coastal grass.
    if 70 <= x < 125 and 120 <= y < 150 and 0.07 <= h < 0.32 and x % 8 < 4 and y % 7 < 3 \
            and (x // 8 + y // 7) % 2 == 0:
        return ROOF
    if on_road(x, y) and 0.05 <= h < 0.52:
        return ROAD
    if road_distance(x, y) < 2.4 and 0.07 <= h < 0.32:
        return ROAD_EDGE
    if h < 0.0:
        return SEA
    if h < 0.07:
        return SAND
    if h < 0.32:
        return MEADOW if (x * 7 + y * 13) % 31 < 2 else GRASS
    if h < 0.5:
        return FOREST
    if h < 0.66:
        return ROCK
    if h < 0.78:
        return CLIFF
    return SNOW


def document_end(view):
    text = view.queryText()
    count = text.characterCount
    return text.getText(max(0, count - 6), count)


with tempfile.TemporaryDirectory(prefix="tilvrane-screenshot-") as work:
    picture = os.path.join(work, "island.bmp")
    write_bmp(picture, WIDTH, HEIGHT, terrain)
    app = Tilvrane(program, os.path.join(work, "program"))
    try:
        app.press("Load image")
        app.choose_file(picture, "Open")
        app.wait_status(2, f"W: {WIDTH}")
        wait_until("the preview to take the picture's size",
                   lambda: extents(app.picture)[2:] == (WIDTH, HEIGHT))

        app.press("Start Monunt ZTM")
        box, _ = app.message_box("Belmarra ", timeout=60)
        app.close_box(box, "Belmarra ")
        document = find(app.window, "text", "Document")
        wait_until("the closing tag at the end of the document view",
                   lambda: document_end(document) == "</map>")

        # The pointer rests on the road, halfway across the picture.
        left, top = app.picture_origin()
        x, y = min(((x, y) for x in range(WIDTH) for y in range(HEIGHT) if terrain(x, y) == ROAD),
                   key=lambda point: abs(point[0] - WIDTH // 2))
        pointer_to(left + x, top + y)
        app.wait_status(0, f"ColorId: {color_value(terrain(x, y))}")
        cell = extents(find(app.window, "filler", "zoom cell, row 3, column 3"))
        centre = (cell[0] + cell[2] // 2, cell[1] + cell[3] // 2)
        wait_until("the zoom cells to show the colour under the pointer",
                   lambda: Screenshot().rgb(*centre) == terrain(x, y))

        wx, wy, ww, wh = extents(app.window)
        run_tool(["import", "-window", "root", "-crop", f"{ww}x{wh}+{wx}+{wy}", "+repage",
                  "-strip", output], timeout=30)

        # Zoomed in twice around the pointer, with the holes shown. The keys go to the window
        # with the keyboard focus, which a virtual server without a window manager gives on
        # request only.
        run_tool(["xdotool", "search", "--name", "Tilvrane Lite", "windowfocus", "--sync"])
        run_tool(["xdotool", "key", "ctrl+plus", "ctrl+plus", "ctrl+h"])
        wait_until("the picture to be drawn three times as large",
                   lambda: extents(app.picture)[2:] == (3 * WIDTH, 3 * HEIGHT))
        # The pointer on the blurred edge nearest the road point, which makes no tile.
        ex, ey = min(((px, py) for px in range(WIDTH) for py in range(HEIGHT)
                      if terrain(px, py) == ROAD_EDGE),
                     key=lambda point: abs(point[0] - x) + abs(point[1] - y))
        left, top = app.picture_origin()
        pointer_to(left + 3 * ex, top + 3 * ey)
        pointer_to(left + 3 * ex + 1, top + 3 * ey + 1)
        app.wait_status(0, f"ColorId: {color_value(ROAD_EDGE)}")

        def magenta_in_sight():
            shot = Screenshot()
            return any(shot.rgb(px, py) == (255, 0, 255)
                       for px in range(wx, wx + ww, 3) for py in range(wy, wy + wh * 2 // 3, 3))

        wait_until("the holes to show in magenta", magenta_in_sight, timeout=20)
        time.sleep(1.5)  # the tooltip under the pointer
        run_tool(["import", "-window", "root", "-crop", f"{ww}x{wh}+{wx}+{wy}", "+repage",
                  "-strip", output.replace(".png", "-holes.png")], timeout=30)
        app.press("Close")
        app.wait_for_exit()
    except Exception:
        app.stop()
        sys.stderr.write("program output:\n" + app.output())
        raise
print(f"wrote {output} and {output.replace('.png', '-holes.png')}")
PYTHON
