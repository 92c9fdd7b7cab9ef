"""Writes a SIZE x SIZE 24-bit bottom-up BMP whose pixels cycle through the eleven built-in colours
in short runs, so every pixel matches the default lists. Rows are written one at a time, so the
file is never held whole.

Usage: make_picture.py SIZE PATH
"""
import struct
import sys

size, path = int(sys.argv[1]), sys.argv[2]
# The built-in colours as blue, green, red bytes.
colors = [(204, 0, 51), (0, 102, 0), (0, 0, 0), (153, 153, 153), (153, 204, 255), (51, 102, 153),
          (0, 102, 255), (255, 255, 204), (102, 102, 102), (0, 204, 0), (0, 255, 0)]
stride = (size * 3 + 3) // 4 * 4
with open(path, "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + stride * size, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, stride * size, 2835, 2835, 0, 0))
    pattern = b"".join(bytes(colors[(i // 7) % 11]) for i in range(7 * 11 * 8))
    wide = pattern * (size * 3 // len(pattern) + 2)
    padding = b"\0" * (stride - size * 3)
    for y in range(size):
        start = (y * 15) % len(pattern)
        f.write(wide[start:start + size * 3] + padding)
