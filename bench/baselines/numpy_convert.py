#!/usr/bin/python3
"""A plain NumPy converter, the yardstick for tilvrane-cli convert in bench/run_all.py.

    numpy_convert.py PICTURE [--lists DIR] [-o MAP]

Reads a 24-bit uncompressed BMP (bottom-up or top-down), looks each pixel's colour up in the
item and colour lists of DIR (listId.txt, ListColor.txt; a missing file stands for the eleven
built-in pairs) and writes the tile-map document to MAP, or to standard output. Written the way
one would write it without tuning: vectorised lookup, one formatted string per tile.
"""

import argparse
import re
import struct
import sys
from pathlib import Path

import numpy as np

# The built-in pairs: item number, colour value (red | green << 8 | blue << 16).
DEFAULT_PAIRS = [
    (4608, 13369395), (2767, 26112), (101, 0), (724, 10066329), (231, 10079487),
    (351, 3368601), (598, 26367), (671, 16777164), (918, 6710886), (4756, 52224),
    (6353, 65280),
]

HEADER = (b'<?xml version="1.0"?>\r\n'
          b'<map width="9000" height="9000"  templex="0" templey="0" templez="0">\r\n')


def read_list(path, default):
    """The lines of a list file as integers; an empty line counts as 0 (a fresh run)."""
    if not path.exists():
        return list(default)
    data = path.read_bytes().split(b"\0", 1)[0]
    # CR LF, lone CR and lone LF end a line; an end at the very end adds no line.
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    return [int(line.strip() or b"0") for line in lines]


def color_table(lists_dir):
    items = read_list(lists_dir / "listId.txt", [p[0] for p in DEFAULT_PAIRS])
    colors = read_list(lists_dir / "ListColor.txt", [p[1] for p in DEFAULT_PAIRS])
    if len(colors) < len(items):
        sys.exit(f"{lists_dir}: the colour list is shorter than the item list")
    table = {}
    for item, color in zip(items, colors):
        table[color] = item  # a later pair with the same colour wins
    return table


def read_bmp(path):
    """The pixels as a (height, width) array of colour values, top row first."""
    data = Path(path).read_bytes()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or bits != 24 or compression != 0 or width <= 0 or height == 0:
        sys.exit(f"{path}: only 24-bit uncompressed BMP pictures are read here")
    rows = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    raw = np.frombuffer(data, np.uint8, stride * rows, offset).reshape(rows, stride)
    bgr = raw[:, : width * 3].reshape(rows, width, 3).astype(np.uint32)
    values = bgr[:, :, 2] | (bgr[:, :, 1] << 8) | (bgr[:, :, 0] << 16)
    return values[::-1] if height > 0 else values


def main():
    parser = argparse.ArgumentParser(description="BMP to tile-map document, with NumPy")
    parser.add_argument("picture")
    parser.add_argument("--lists", default=".", type=Path)
    parser.add_argument("-o", "--output", default="-")
    args = parser.parse_args()

    table = color_table(args.lists)
    pixels = read_bmp(args.picture)
    keys = np.array(sorted(table), dtype=np.int64)
    items = np.array([table[k] for k in keys], dtype=np.int64)

    out = sys.stdout.buffer if args.output == "-" else open(args.output, "wb")
    with out:
        out.write(HEADER)
        for y, row in enumerate(pixels):
            if len(keys) == 0:
                break
            found = np.searchsorted(keys, row).clip(0, len(keys) - 1)
            matched = np.flatnonzero(keys[found] == row)
            grounds = items[found[matched]].tolist()
            out.write("".join(
                f'<tile x="{x + 20}" y="{y + 20}" z="7" ground="{g}"/>\r\n'
                for x, g in zip(matched.tolist(), grounds)).encode())
        out.write(b"</map>")


if __name__ == "__main__":
    main()
