"""A strict reading of a PNG, to check what the program decodes against."""

import re
import struct
import zlib

from mutate_inputs.limits import MAX_PIXEL_BYTES
from mutate_inputs.png_inputs import CHANNELS, CRITICAL, DEPTHS, MAX_PNG_WIDTH, PNG_SIGNATURE, png_passes


def unfilter(raw, at, count, stride, bpp):
    """`count` rows of `stride` bytes from `raw` at `at`, unfiltered; None for a bad filter."""
    rows_out = []
    previous = bytearray(stride)
    for _ in range(count):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                    else corner)) & 0xFF
            elif kind != 0:
                return None, at
        rows_out.append(row)
        previous = row
    return rows_out, at


def png_reference(data):
    """A strict reading of a PNG: ('refuse', why) for a file that must be refused, ('skip', why)
    where the decoder may go either way, else ('pixels', width, height, RGB bytes)."""
    if data[:8] != PNG_SIGNATURE:
        return 'refuse', 'signature'
    chunks = []
    pos = 8
    while True:
        if pos + 12 > len(data):
            return 'refuse', 'cut short'
        length, kind = struct.unpack_from('>I4s', data, pos)
        if length > 0x7FFFFFFF or pos + 12 + length > len(data):
            return 'refuse', 'chunk past the end'
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack_from('>I', data, pos + 8 + length)[0]:
            return 'refuse', f'CRC of {kind!r}'
        chunks.append((kind, body))
        pos += 12 + length
        if kind == b'IEND':
            break
    if chunks[0][0] != b'IHDR' or len(chunks[0][1]) != 13:
        return 'refuse', 'no header'
    width, height, depth, ctype, method, filtering, interlace = struct.unpack('>IIBBBBB',
                                                                             chunks[0][1])
    if (not 0 < width < 1 << 31 or not 0 < height < 1 << 31 or ctype not in DEPTHS or
            depth not in DEPTHS[ctype] or method or filtering or interlace > 1):
        return 'refuse', 'header'
    kinds = [k for k, _ in chunks]
    if (depth == 16 or width * height * 4 > MAX_PIXEL_BYTES or width > MAX_PNG_WIDTH or
            kinds.count(b'IHDR') > 1 or kinds.count(b'PLTE') > 1 or
            any(k[0] < 0x61 and k not in CRITICAL for k in kinds)):
        return 'skip', 'refused by rules the reading does not model'
    idats = [i for i, k in enumerate(kinds) if k == b'IDAT']
    if not idats:
        return 'refuse', 'no pixel data'
    if idats != list(range(idats[0], idats[-1] + 1)) or b'PLTE' in kinds[idats[0]:]:
        return 'skip', 'chunk order'
    palette = next((b for k, b in chunks if k == b'PLTE'), None)
    if ctype == 3 and palette is None:
        return 'refuse', 'no palette'
    if palette is not None and (ctype in (0, 4) or not palette or len(palette) % 3 or
                                len(palette) > 768 or (ctype == 3 and len(palette) // 3 >
                                                       1 << depth)):
        return 'skip', 'palette'
    bits = depth * CHANNELS[ctype]
    passes = png_passes(width, height, interlace)
    needed = sum(count * (1 + (columns * bits + 7) // 8) for *_, columns, count in passes)
    stream = zlib.decompressobj()
    try:
        raw = stream.decompress(b''.join(chunks[i][1] for i in idats), needed)
        rest = stream.unconsumed_tail
        while rest and not stream.eof:
            stream.decompress(rest, 1 << 16)
            rest = stream.unconsumed_tail
    except zlib.error:
        return 'refuse', 'compressed data'
    if len(raw) < needed:
        return 'refuse', 'pixel data short'
    if not stream.eof:
        return 'refuse', 'compressed data without its end'
    rgb = bytearray(width * height * 3)
    at = 0
    scale = 255 // ((1 << depth) - 1)
    for x0, y0, dx, dy, columns, count in passes:
        stride = (columns * bits + 7) // 8
        pass_rows, at = unfilter(raw, at, count, stride, max(1, bits // 8))
        if pass_rows is None:
            return 'refuse', 'filter'
        for r, row in enumerate(pass_rows):
            y = y0 + r * dy
            for c in range(columns):
                if depth < 8:
                    value = (row[c * depth // 8] >> (8 - depth - c * depth % 8)) & ((1 << depth)
                                                                                   - 1)
                    samples = (value,)
                else:
                    samples = row[c * CHANNELS[ctype]:(c + 1) * CHANNELS[ctype]]
                if ctype == 3:
                    if samples[0] * 3 >= len(palette):
                        return 'skip', 'index past the palette'
                    pixel = palette[samples[0] * 3:samples[0] * 3 + 3]
                elif ctype in (0, 4):
                    grey = samples[0] * scale if depth < 8 else samples[0]
                    pixel = bytes((grey, grey, grey))
                else:
                    pixel = bytes(samples[:3])
                x = x0 + c * dx
                rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] = pixel
    return 'pixels', width, height, bytes(rgb)


def ppm_pixels(output):
    """(width, height, RGB bytes) of a binary PPM: its header, then one blank, then the samples
    (which may start with a byte that reads as a blank)."""
    header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+\d+\s', output)
    if header is None:
        return None
    return int(header[1]), int(header[2]), output[header.end():]
