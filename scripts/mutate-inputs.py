#!/usr/bin/env python3
"""Mutation campaign over what tilvrane-cli reads from outside: BMP and PNG pictures, GIMP palettes
and pictures on standard input.

Builds small inputs of every kind and mutates them, then runs the program on each under a time
limit and an address-space limit:

  bmp      every BMP kind: truncation at every offset, bit flips, header fields set to boundary
           values, run-length streams with runs and moves beyond the picture and without an end;
           `decode FILE -o -` and `info FILE`
  png      every colour type and depth, plain and interlaced: truncation at every offset, bit
           flips, bytes changed with the chunk's CRC made to match (so that only the pixel data's
           Adler-32 tells), header fields at boundary values, pixel data split, cut or followed by
           more; `decode FILE -o -` and `info FILE`
  palette  GIMP palettes: bit flips, cut lines, byte 0, names without numbers, numbers beyond 32
           bits, long runs of lines; `palette import FILE --lists DIR`
  stdin    BMP and PNG mutations through a pipe: `decode - -o -` and `info -`, against the same
           file by name

It reports:

  crash   the program died of a signal, or exited with a status other than 0 or 1
  hang    it was still running at the time limit and was killed
  slow    an input under 1 MB took more than 2 s of CPU time to be decoded or refused, on each
          of three tries (CPU time, so that other work on the machine does not count)
  memory  its peak resident memory passed the input plus the decoded picture plus 64 MB (over the
          baseline of an empty run), or it ran out of memory for a picture the decoder allows
  wrong   a success that should not be: a PNG that a strict reading (every CRC, the Adler-32, the
          pixel data whole) refuses, or whose pixels differ from that reading's; a palette whose
          lists differ from what its lines say, or that should have been refused; a picture on
          standard input that gives another status or output than the same file by name

Inputs that fail are kept in the output folder with a line each in its report.txt. Uses only
Python's standard library.

    scripts/mutate-inputs.py build/bin/tilvrane-cli [--kinds bmp,png,palette,stdin]
        [--cases 20000] [--jobs 2] [--out DIR]
"""

import argparse
import concurrent.futures
import multiprocessing
import os
import random
import re
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

MiB = 1 << 20
MAX_PIXEL_BYTES = 1 << 30  # the largest picture the decoder makes
MEMORY_SLACK = 64 * MiB
TIME_TARGET = 2.0  # seconds, for inputs under 1 MB
# Seconds of wall time, then the run counts as a hang: far above the time target, as a busy machine
# may keep a run waiting for its turn many times longer than it computes.
TIME_LIMIT = 60.0
# A run over the time target is tried this many times in all, and counts as slow only if every try
# is: a picture of 1 GiB costs the kernel more on its first touch when the host is busy.
SLOW_TRIES = 3
# Room for the program, its libraries and the allocator beyond the picture and the slack.
ADDRESS_SPACE_EXTRA = 512 * MiB

BOUNDARY_32 = [0, 1, 2, 0x7F, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 12000, 16384,
               16385, (1 << 28) - 1, 1 << 28, (1 << 28) + 1, 268435455, 0x7FFFFFFF, 0x80000000,
               0x80000001, 0xFFFFFFFE, 0xFFFFFFFF, 500 * MiB]
BOUNDARY_16 = [0, 1, 2, 4, 8, 12, 16, 24, 32, 64, 0x7FFF, 0x8000, 0xFFFF]


# --- Building the pictures ------------------------------------------------------------------

def u16(v):
    return struct.pack('<H', v & 0xFFFF)


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def bmp(width, height, bits, compression=0, header_size=40, masks=(), table=(), pixels=b'',
        colors_used=0):
    """A BMP file written field by field."""
    core = header_size == 12
    if core:
        header = u32(12) + u16(width) + u16(height) + u16(1) + u16(bits)
    else:
        header = (u32(header_size) + u32(width) + u32(height) + u16(1) + u16(bits) +
                  u32(compression) + u32(len(pixels)) + u32(2835) + u32(2835) +
                  u32(colors_used) + u32(0))
        if header_size >= 52:
            header += b''.join(u32(m) for m in masks)
        header = header.ljust(header_size, b'\0')
        if header_size < 52:
            header += b''.join(u32(m) for m in masks)
    entry = 3 if core else 4
    header += b''.join(struct.pack('<I', c)[:entry] for c in table)
    offset = 14 + len(header)
    return b'BM' + u32(offset + len(pixels)) + u32(0) + u32(offset) + header + pixels


def rows(width, height, bits, rng):
    stride = (width * bits + 31) // 32 * 4
    return bytes(rng.randrange(256) for _ in range(stride * height))


def rle_stream(width, height, four_bits, rng, end=True):
    """Run-length codes for roughly the picture, with runs past the row end now and then."""
    out = bytearray()
    for _ in range(height):
        x = 0
        while x < width:
            if rng.random() < 0.5:
                count = rng.randrange(1, 12)
                out += bytes([count, rng.randrange(256)])
            else:
                count = rng.randrange(3, 12)
                data = bytes(rng.randrange(256) for _ in range((count + 1) // 2 if four_bits
                                                               else count))
                out += bytes([0, count]) + data + (b'\0' if len(data) % 2 else b'')
            x += count
        out += b'\0\0'
    if end:
        out += b'\0\1'
    return bytes(out)


def base_files(rng):
    """(name, bytes) of every kind, small enough to truncate at every offset."""
    w, h = 9, 5
    table16 = [rng.randrange(1 << 24) for _ in range(16)]
    table256 = [rng.randrange(1 << 24) for _ in range(256)]
    files = [
        ('bpp1', bmp(w, h, 1, table=[0x000000, 0xFFFFFF], pixels=rows(w, h, 1, rng))),
        ('bpp1_core', bmp(w, h, 1, header_size=12, table=[0, 0xFFFFFF],
                          pixels=rows(w, h, 1, rng))),
        ('bpp4', bmp(w, h, 4, table=table16, pixels=rows(w, h, 4, rng))),
        ('bpp4_short_table', bmp(w, h, 4, table=table16[:5], colors_used=5,
                                 pixels=rows(w, h, 4, rng))),
        ('bpp8', bmp(w, h, 8, table=table256, pixels=rows(w, h, 8, rng))),
        ('bpp8_core', bmp(w, h, 8, header_size=12, table=table256, pixels=rows(w, h, 8, rng))),
        ('bpp8_top_down', bmp(w, -h, 8, table=table256[:40], colors_used=40,
                              pixels=rows(w, h, 8, rng))),
        ('bpp16', bmp(w, h, 16, pixels=rows(w, h, 16, rng))),
        ('bpp16_fields', bmp(w, h, 16, 3, masks=(0xF800, 0x07E0, 0x001F),
                             pixels=rows(w, h, 16, rng))),
        ('bpp16_fields_v4', bmp(w, h, 16, 3, header_size=108, masks=(0x7C00, 0x03E0, 0x001F, 0),
                                pixels=rows(w, h, 16, rng))),
        ('bpp24', bmp(w, h, 24, pixels=rows(w, h, 24, rng))),
        ('bpp24_core', bmp(w, h, 24, header_size=12, pixels=rows(w, h, 24, rng))),
        ('bpp24_v5', bmp(w, -h, 24, header_size=124, pixels=rows(w, h, 24, rng))),
        ('bpp32', bmp(w, h, 32, pixels=rows(w, h, 32, rng))),
        ('bpp32_fields', bmp(w, h, 32, 3, masks=(0x3FF00000, 0x000FFC00, 0x000003FF),
                             pixels=rows(w, h, 32, rng))),
        ('rle8', bmp(w, h, 8, 1, table=table256[:20], colors_used=20,
                     pixels=rle_stream(w, h, False, rng))),
        ('rle8_top_down', bmp(w, -h, 8, 1, header_size=124, table=table256,
                              pixels=rle_stream(w, h, False, rng))),
        ('rle4', bmp(w, h, 4, 2, table=table16, pixels=rle_stream(w, h, True, rng))),
        ('rle4_short_table', bmp(w, h, 4, 2, table=table16[:3], colors_used=3,
                                 pixels=rle_stream(w, h, True, rng))),
    ]
    return files


# Header fields: (name, offset, size) in a file with a 40-byte or longer header.
FIELDS = [('file size', 2, 4), ('pixel offset', 10, 4), ('header size', 14, 4), ('width', 18, 4),
          ('height', 22, 4), ('planes', 26, 2), ('bits', 28, 2), ('compression', 30, 4),
          ('image size', 34, 4), ('colours used', 46, 4), ('mask 1', 54, 4), ('mask 2', 58, 4),
          ('mask 3', 62, 4)]
CORE_FIELDS = [('file size', 2, 4), ('pixel offset', 10, 4), ('header size', 14, 4),
               ('width', 18, 2), ('height', 20, 2), ('planes', 22, 2), ('bits', 24, 2)]


def set_field(data, offset, size, value):
    data = bytearray(data)
    if offset + size <= len(data):
        data[offset:offset + size] = (u16(value) if size == 2 else u32(value))
    return bytes(data)


def boundary_mutation(data, rng):
    core = len(data) >= 18 and struct.unpack_from('<I', data, 14)[0] == 12
    fields = CORE_FIELDS if core else FIELDS
    for _ in range(rng.choice([1, 1, 2, 3])):
        _, offset, size = rng.choice(fields)
        values = BOUNDARY_16 if size == 2 else BOUNDARY_32 + [len(data) - 1, len(data),
                                                              len(data) + 1]
        value = rng.choice(values)
        if size == 4 and rng.random() < 0.2:
            value = (-value) & 0xFFFFFFFF
        data = set_field(data, offset, size, value)
    return data


def bit_flips(data, rng):
    data = bytearray(data)
    for _ in range(rng.randrange(1, 5)):
        at = rng.randrange(len(data))
        data[at] ^= 1 << rng.randrange(8)
    return bytes(data)


def rle_mutation(rng):
    """A run-length file with runs and moves beyond the picture, often without an end."""
    four_bits = rng.random() < 0.4
    width = rng.choice([1, 2, 7, 255, 256, 1000, 12000, 16384, 268435455])
    height = rng.choice([1, 2, 5, 255, 1000, 12000, 16384, 16000000, 268435455, -3, -16384])
    if abs(width * height) * 4 > MAX_PIXEL_BYTES and rng.random() < 0.7:
        height = rng.choice([1, 3, -3, 100])
    codes = bytearray()
    for _ in range(rng.randrange(0, 300)):
        kind = rng.random()
        if kind < 0.35:
            codes += bytes([rng.randrange(1, 256), rng.randrange(256)])
        elif kind < 0.55:
            codes += bytes([0, 2, rng.randrange(256), rng.randrange(256)])
        elif kind < 0.7:
            codes += b'\0\0'
        else:
            count = rng.randrange(3, 256)
            data = bytes(rng.randrange(256) for _ in range((count + 1) // 2 if four_bits
                                                           else count))
            codes += bytes([0, count]) + data + (b'\0' if len(data) % 2 else b'')
    ending = rng.random()
    if ending < 0.4:
        codes += b'\0\1'
    elif ending < 0.55:
        codes = codes[:rng.randrange(len(codes) + 1)]
    table = [rng.randrange(1 << 24) for _ in range(rng.choice([1, 2, 16, 256] if not four_bits
                                                             else [1, 2, 16]))]
    data = bmp(width, height, 4 if four_bits else 8, 2 if four_bits else 1,
               header_size=rng.choice([40, 40, 108, 124]), table=table, pixels=bytes(codes),
               colors_used=0 if len(table) in (16, 256) else len(table))
    if rng.random() < 0.05:
        data += b'\0' * rng.choice([1, 4096, 3 * MiB])  # padding, read as end-of-line codes
    return data


def cases(count, rng):
    """(label, bytes) until `count` cases: every truncation first, then the random kinds."""
    bases = base_files(rng)
    made = 0
    for name, data in bases:
        for size in range(len(data)):
            yield f'{name} cut at {size}', data[:size]
            made += 1
    while made < count:
        name, data = rng.choice(bases)
        kind = rng.random()
        if kind < 0.35:
            yield f'{name} bit flips', bit_flips(data, rng)
        elif kind < 0.7:
            yield f'{name} boundary fields', boundary_mutation(data, rng)
        else:
            yield 'rle stream', rle_mutation(rng)
        made += 1


# --- PNG ------------------------------------------------------------------------------------

PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
DEPTHS = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
MAX_PNG_WIDTH = 1 << 20  # wider pictures are refused before their rows are decoded
CRITICAL = (b'IHDR', b'PLTE', b'IDAT', b'IEND')


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def png_passes(width, height, interlaced):
    """(x0, y0, dx, dy, columns, rows) of each pass that holds pixels."""
    passes = []
    for x0, y0, dx, dy in (ADAM7 if interlaced else [(0, 0, 1, 1)]):
        columns = (width - x0 + dx - 1) // dx if width > x0 else 0
        count = (height - y0 + dy - 1) // dy if height > y0 else 0
        if columns and count:
            passes.append((x0, y0, dx, dy, columns, count))
    return passes


def png(width, height, depth, ctype, rng, interlaced=False, pieces=1, before=b''):
    """A PNG of random rows with random filters, its pixel data in `pieces` IDAT chunks."""
    bits = depth * CHANNELS[ctype]
    raw = bytearray()
    for *_, columns, count in png_passes(width, height, interlaced):
        for _ in range(count):
            raw.append(rng.randrange(5))
            raw += bytes(rng.randrange(256) for _ in range((columns * bits + 7) // 8))
    data = zlib.compress(bytes(raw), rng.choice([0, 1, 6, 9]))
    out = PNG_SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, ctype, 0,
                                                     0, int(interlaced))) + before
    if ctype == 3:
        out += chunk(b'PLTE', bytes(rng.randrange(256) for _ in range(3 << depth)))
    cuts = sorted(rng.randrange(len(data) + 1) for _ in range(pieces - 1))
    for start, end in zip([0] + cuts, cuts + [len(data)]):
        out += chunk(b'IDAT', data[start:end])
    return out + chunk(b'IEND', b'')


def png_base_files(rng):
    text = chunk(b'tEXt', b'Title\0map')
    files = []
    for ctype, depths in DEPTHS.items():
        for depth in depths:
            if depth == 16 and ctype != 0:
                continue
            files.append((f'png{ctype}_{depth}', png(9, 5, depth, ctype, rng)))
            files.append((f'png{ctype}_{depth}_interlaced',
                          png(11, 9, depth, ctype, rng, interlaced=True)))
    files.append(('png2_8_pieces', png(13, 7, 8, 2, rng, pieces=5, before=text)))
    files.append(('png6_8_pieces', png(6, 6, 8, 6, rng, pieces=3)))
    return files


def png_chunks(data):
    """(offset, length, kind) of each whole chunk."""
    found = []
    pos = 8
    while pos + 12 <= len(data):
        length, kind = struct.unpack_from('>I4s', data, pos)
        if pos + 12 + length > len(data):
            break
        found.append((pos, length, kind))
        pos += 12 + length
    return found


def with_crc_fixed(data, offset, length):
    data = bytearray(data)
    struct.pack_into('>I', data, offset + 8 + length, zlib.crc32(bytes(data[offset + 4:
                                                                          offset + 8 + length])))
    return bytes(data)


def png_mutation(data, rng):
    kind = rng.random()
    chunks = png_chunks(data)
    if kind < 0.3 or not chunks:
        return 'bit flips', bit_flips(data, rng)
    if kind < 0.55:
        # A byte of one chunk changed and its CRC made to match.
        offset, length, name = rng.choice([c for c in chunks if c[1] > 0] or chunks)
        data = bytearray(data)
        if length:
            data[offset + 8 + rng.randrange(length)] ^= 1 << rng.randrange(8)
        return f'{name.decode("latin-1")} byte with its CRC', with_crc_fixed(bytes(data), offset,
                                                                            length)
    if kind < 0.75:
        data = bytearray(data)
        field, at, size = rng.choice([('width', 16, 4), ('height', 20, 4), ('depth', 24, 1),
                                      ('colour type', 25, 1), ('interlace', 28, 1)])
        value = rng.choice(BOUNDARY_32 if size == 4 else [0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 255])
        data[at:at + size] = value.to_bytes(4, 'big') if size == 4 else bytes([value])
        return f'IHDR {field} {value}', with_crc_fixed(bytes(data), 8, 13)
    if kind < 0.85:
        # The pixel data cut short or with more after it, in chunks whose CRCs match.
        idats = [c for c in chunks if c[2] == b'IDAT']
        body = b''.join(data[o + 8:o + 8 + n] for o, n, _ in idats)
        body = (body[:rng.randrange(len(body) + 1)] if rng.random() < 0.5 else
                body + bytes(rng.randrange(256) for _ in range(rng.randrange(1, 40))))
        first, last = idats[0][0], idats[-1][0] + 12 + idats[-1][1]
        return 'pixel data changed in length', data[:first] + chunk(b'IDAT', body) + data[last:]
    if kind < 0.93:
        # A chunk dropped or repeated.
        offset, length, name = rng.choice(chunks)
        piece = data[offset:offset + 12 + length]
        if rng.random() < 0.5:
            return f'{name.decode("latin-1")} dropped', data[:offset] + data[offset + 12 + length:]
        return f'{name.decode("latin-1")} twice', data[:offset] + piece + data[offset:]
    # A chunk length at a boundary value.
    offset, length, name = rng.choice(chunks)
    data = bytearray(data)
    data[offset:offset + 4] = rng.choice(BOUNDARY_32).to_bytes(4, 'big')
    return f'{name.decode("latin-1")} length', bytes(data)


def png_cases(count, rng):
    bases = png_base_files(rng)
    made = 0
    for name, data in bases:
        for size in range(0, len(data), 3):
            yield f'{name} cut at {size}', data[:size]
            made += 1
    while made < count:
        name, data = rng.choice(bases)
        label, mutated = png_mutation(data, rng)
        yield f'{name} {label}', mutated
        made += 1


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


def declared_png_picture_bytes(data):
    if len(data) < 24 or data[12:16] != b'IHDR':
        return 0
    width, height = struct.unpack_from('>II', data, 16)
    size = width * height * 4
    return size if size <= MAX_PIXEL_BYTES else 0


# --- Palettes --------------------------------------------------------------------------------

PALETTE_CAPACITY = 1000


def palette(rng, count):
    lines = ['GIMP Palette', 'Name: map', 'Columns: 4', '#']
    for _ in range(count):
        rgb = ' '.join(str(rng.randrange(256)).rjust(3) for _ in range(3))
        lines.append(f'{rgb}\t{rng.randrange(-5, 5000)} {rng.choice(["grass", "", "(cave)"])}')
    return ('\r\n' if rng.random() < 0.3 else '\n').join(lines).encode() + b'\n'


def palette_mutation(rng):
    data = palette(rng, rng.choice([0, 1, 5, 20, 200, 999, 1000, 1001]))
    lines = data.split(b'\n')
    kind = rng.random()
    if kind < 0.25:
        return 'bit flips', bit_flips(data, rng) if data else data
    if kind < 0.35:
        at = rng.randrange(len(data) + 1)
        return 'byte 0', data[:at] + b'\0' + data[at:]
    if kind < 0.45:
        return 'cut', data[:rng.randrange(len(data) + 1)]
    if kind < 0.65 and len(lines) > 5:
        i = rng.randrange(4, len(lines))
        lines[i] = rng.choice([b'1 2 3\tButter 1', b'255 255 255\t#FFFFFF 255 255 255',
                               b'1 2 3\t2147483648', b'1 2 3\t-2147483648 low',
                               b'1 2 3\t99999999999', b'256 0 0\t7', b'-0 +1 2\t7',
                               b'0x10 0 0\t7', b'1 2\t7', b'\t\t1\t2\t3\t\t7\t\t',
                               b'1 2 3', b'1 2 3 7', b' 9 9 9 \xff\xfe caf\xe9',
                               b'1 2 3\t007', b'Name: 1 2 3', b'# 1 2 3 7'])
        return 'odd line', b'\n'.join(lines)
    if kind < 0.75 and len(lines) > 6:
        # One colour for two items.
        i, j = rng.sample(range(4, len(lines) - 1), 2)
        if lines[i] and lines[j]:
            lines[j] = lines[i].split(b'\t')[0] + b'\t' + str(rng.randrange(9999)).encode()
        return 'colour twice', b'\n'.join(lines)
    if kind < 0.85:
        ends = rng.choice([b'\n', b'\r', b'\r\n', b'\n\r'])
        return 'line ends', ends.join(data.replace(b'\r\n', b'\n').split(b'\n'))
    if kind < 0.95:
        blank = rng.choice([b'\n', b' \t\n', b'\r'])
        return 'many lines', (lines[0] + b'\n' + blank * rng.choice([1000, 100000, 1000000]) +
                              b'\n'.join(lines[1:]))
    return 'not a palette', rng.choice([b'', b'\n', b'GIMP', b'JASC-PAL\n0100\n',
                                        b' GIMP Palette \n1 2 3\t4\n'])


def palette_cases(count, rng):
    for _ in range(count):
        label, data = palette_mutation(rng)
        yield f'palette {label}', data


def split_list_lines(data):
    """Lines as list files split them: at CR LF, CR or LF; nothing from a byte 0 on."""
    data = data.split(b'\0')[0]
    lines = []
    start = i = 0
    while i < len(data):
        if data[i] in b'\r\n':
            lines.append(data[start:i])
            i += 2 if data[i:i + 2] == b'\r\n' else 1
            start = i
        else:
            i += 1
    if start < len(data):
        lines.append(data[start:])
    return lines


def trim(text):
    start, end = 0, len(text)
    while start < end and text[start] < 33:
        start += 1
    while end > start and text[end - 1] < 33:
        end -= 1
    return text[start:end]


def take_channel(rest):
    """(value, rest) of a number of 0 to 255 after blanks, or None."""
    rest = rest.lstrip(b' \t')
    digits = 1 if rest[:1] == b'-' else 0
    while digits < len(rest) and rest[digits:digits + 1].isdigit():
        digits += 1
    if digits == 0 or rest[:digits] == b'-':
        return None
    value = int(rest[:digits])
    if not 0 <= value <= 255 or (rest[digits:] and rest[digits] not in b' \t'):
        return None
    return value, rest[digits:]


def item_number(name):
    words = name.replace(b'\t', b' ').split(b' ')
    word = next((w for w in words if w), b'')
    digits = word[1:] if word.startswith(b'-') else word
    if not digits or not digits.isdigit():
        return None
    value = int(word)
    return value if -(1 << 31) <= value < 1 << 31 else None


def palette_reference(data):
    """The list files `palette import` writes for a palette, or None when it must refuse it."""
    if b'\0' in data:
        return None
    lines = split_list_lines(data)
    if not lines or trim(lines[0]) != b'GIMP Palette':
        return None
    items, colors, item_of = [], [], {}
    for line in lines[1:]:
        text = trim(line)
        if not text or text.startswith((b'#', b'Name:', b'Columns:')):
            continue
        rest, rgb = text, []
        for _ in range(3):
            taken = take_channel(rest)
            if taken is None:
                return None
            rgb.append(taken[0])
            rest = taken[1]
        if len(items) == PALETTE_CAPACITY:
            return None
        item = item_number(trim(rest))
        color = rgb[0] | rgb[1] << 8 | rgb[2] << 16
        if item is None or item_of.setdefault(color, item) != item:
            return None
        items.append(item)
        colors.append(color)
    if not items:
        return None
    return (b''.join(b'%d\r\n' % i for i in items), b''.join(b'%d\r\n' % c for c in colors))


# --- Running the program --------------------------------------------------------------------

def declared_picture_bytes(data):
    """The memory of the picture the headers declare, as the decoder would allow it; 0 if none."""
    try:
        header_size = struct.unpack_from('<I', data, 14)[0]
        if header_size == 12:
            width, height = struct.unpack_from('<HH', data, 18)
        else:
            width, height = struct.unpack_from('<ii', data, 18)
    except struct.error:
        return 0
    size = abs(width) * abs(height) * 4
    return size if size <= MAX_PIXEL_BYTES else 0


def run(program, args, address_space, stdin_data=None):
    """(status, wall seconds, CPU seconds, peak resident bytes, stderr, stdout) of one run; status
    is -signal when it was killed. `stdin_data` goes through a pipe."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    with tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as out:
        start = time.monotonic()
        proc = subprocess.Popen([program] + args,
                                stdin=subprocess.DEVNULL if stdin_data is None else subprocess.PIPE,
                                stdout=out, stderr=err, preexec_fn=limit)
        if stdin_data is not None:
            def feed():
                try:
                    proc.stdin.write(stdin_data)
                    proc.stdin.close()
                except OSError:
                    pass  # the program stopped reading
            threading.Thread(target=feed, daemon=True).start()
        timer = threading.Timer(TIME_LIMIT, proc.kill)
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        seconds = time.monotonic() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        message = err.read(2000).decode('utf-8', 'replace')
        out.seek(0)
        output = out.read(64 * MiB)
    return (proc.returncode, seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024,
            message, output)


def run_checked(program, args, data, picture, baseline, problems, stdin_data=None):
    """Runs once and adds the crash, hang, slow and memory problems; gives (status, stdout)."""
    allowed = picture + len(data) + MEMORY_SLACK
    space = allowed + baseline + ADDRESS_SPACE_EXTRA
    status, seconds, cpu, peak, message, output = run(program, args, space, stdin_data)
    command = ' '.join(args[:2]) if args[0] == 'palette' else args[0]
    if status == -signal.SIGKILL and seconds >= TIME_LIMIT:
        problems.append(('hang', f'{command}: killed after {seconds:.1f} s'))
        return None, b''
    if status < 0 or status not in (0, 1):
        problems.append(('crash', f'{command}: status {status}: {message.strip()[:200]}'))
    tries = 1
    while len(data) < MiB and cpu > TIME_TARGET and tries < SLOW_TRIES:
        cpu = run(program, args, space, stdin_data)[2]
        tries += 1
    if len(data) < MiB and cpu > TIME_TARGET:
        problems.append(('slow', f'{command}: {cpu:.2f} s of CPU time, {tries} tries'))
    if peak > allowed + baseline:
        problems.append(('memory', f'{command}: {peak / MiB:.0f} MB for a picture of '
                                   f'{picture / MiB:.0f} MB and {len(data)} bytes'))
    elif 'System Error' in message and picture > 0:
        problems.append(('memory', f'{command}: ran out of memory for a picture of '
                                   f'{picture / MiB:.0f} MB'))
    return status, output


def picture_bytes(data):
    return (declared_png_picture_bytes(data) if data[:8] == PNG_SIGNATURE else
            declared_picture_bytes(data))


def check_picture(program, folder, label, data, baseline):
    """BMP and PNG files by name; a PNG that decodes must be one a strict reading accepts, with
    its pixels."""
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    # `info` first: a program started while this process holds the decoded output is charged
    # with that output's memory.
    run_checked(program, ['info', path], data, 0, baseline, problems)
    status, output = run_checked(program, ['decode', path, '-o', '-'], data, picture_bytes(data),
                                 baseline, problems)
    if status == 0 and data[:8] == PNG_SIGNATURE:
        reading = png_reference(data)
        if reading[0] == 'refuse':
            problems.append(('wrong', f'decode: success for a PNG to refuse ({reading[1]})'))
        elif reading[0] == 'pixels' and ppm_pixels(output) != reading[1:]:
            problems.append(('wrong', 'decode: pixels other than the PNG holds'))
    return label, problems


def check_stdin(program, folder, label, data, baseline):
    """A picture through a pipe against the same file by name: the same status and output."""
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    picture = picture_bytes(data)
    for args in (['decode', '-o', '-'], ['info']):
        piped = run_checked(program, args[:1] + ['-'] + args[1:], data, picture, baseline,
                            problems, stdin_data=data)
        named = run_checked(program, args[:1] + [path] + args[1:], data, picture, baseline,
                            problems)
        # info names the file on its first line.
        same = (piped[0] == named[0] and
                piped[1].split(b'\n', 1)[-1] == named[1].split(b'\n', 1)[-1])
        if piped[0] is not None and named[0] is not None and not same:
            problems.append(('wrong', f'{args[0]}: status {piped[0]} from standard input, '
                                      f'{named[0]} by name, or other output'))
    return label, problems


def check_palette(program, folder, label, data, baseline):
    """palette import: the lists its lines say, or a refusal that leaves the old lists."""
    lists = os.path.join(folder, f'lists-{os.getpid()}-{threading.get_ident()}')
    os.makedirs(lists, exist_ok=True)
    old = (b'1\r\n', b'255\r\n')
    for name, content in zip(('listId.txt', 'ListColor.txt'), old):
        with open(os.path.join(lists, name), 'wb') as f:
            f.write(content)
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}.gpl')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    status, _ = run_checked(program, ['palette', 'import', path, '--lists', lists], data, 0,
                            baseline, problems)
    written = []
    for name in ('listId.txt', 'ListColor.txt'):
        with open(os.path.join(lists, name), 'rb') as f:
            written.append(f.read())
    written = tuple(written)
    expected = palette_reference(data)
    if status == 0 and expected is None:
        problems.append(('wrong', 'palette import: success for a palette to refuse'))
    elif status == 0 and written != expected:
        problems.append(('wrong', 'palette import: lists other than the palette says'))
    elif status == 1 and expected is not None:
        problems.append(('wrong', 'palette import: refused a palette it should import'))
    elif status == 1 and written != old:
        problems.append(('wrong', 'palette import: refused and changed the lists'))
    return label, problems


def stdin_cases(count, rng):
    bmp_made = cases(count, rng)
    png_made = png_cases(count, rng)
    for number in range(count):
        yield next(png_made) if number % 2 else next(bmp_made)


KINDS = {
    'bmp': (cases, check_picture),
    'png': (png_cases, check_picture),
    'palette': (palette_cases, check_palette),
    'stdin': (stdin_cases, check_stdin),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('program', help='the tilvrane-cli binary')
    parser.add_argument('--kinds', default='bmp,png,palette,stdin')
    parser.add_argument('--cases', type=int, default=20000, help='cases of each kind')
    parser.add_argument('--jobs', type=int, default=2)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--out', default='mutate-out', help='folder for failing inputs')
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    os.makedirs(options.out, exist_ok=True)
    failed = False

    with tempfile.TemporaryDirectory() as work, \
            open(os.path.join(options.out, 'report.txt'), 'w') as report:
        tiny = os.path.join(work, 'tiny.bmp')
        with open(tiny, 'wb') as f:
            f.write(base_files(random.Random(0))[10][1])
        for kind in options.kinds.split(','):
            make, check = KINDS[kind]
            rng = random.Random(options.seed)
            counts = {'crash': 0, 'hang': 0, 'slow': 0, 'memory': 0, 'wrong': 0}
            done = 0
            started = time.monotonic()
            # The program runs from small worker processes, started afresh now and then: Linux
            # counts in a child's peak memory the memory that the process starting it held, and
            # this one grows as the campaign goes on.
            with concurrent.futures.ProcessPoolExecutor(
                    options.jobs, mp_context=multiprocessing.get_context('forkserver'),
                    max_tasks_per_child=200) as pool:
                baseline = pool.submit(_baseline, program, tiny).result()
                pending = set()
                for number, (label, data) in enumerate(make(options.cases, rng)):
                    if len(pending) >= 4 * options.jobs:
                        finished, pending = concurrent.futures.wait(
                            pending, return_when=concurrent.futures.FIRST_COMPLETED)
                        done += _record(finished, counts, report, options.out, kind)
                    pending.add(pool.submit(_checked, check, program, work, number, label, data,
                                            baseline))
                done += _record(pending, counts, report, options.out, kind)
            elapsed = time.monotonic() - started
            print(f'{kind}: {done} cases in {elapsed:.0f} s; baseline {baseline / MiB:.1f} MB; ' +
                  ', '.join(f'{name} {number}' for name, number in counts.items()), flush=True)
            failed = failed or any(counts.values())
    return 1 if failed else 0


def _baseline(program, tiny):
    """The peak memory of an empty run: a tiny picture decoded and described."""
    return max(run(program, ['decode', tiny, '-o', '-'], 1 << 40)[3],
               run(program, ['info', tiny], 1 << 40)[3])


def _checked(check, program, work, number, label, data, baseline):
    label, problems = check(program, work, label, data, baseline)
    return number, label, data, problems


def _record(finished, counts, report, out, kind):
    for future in finished:
        number, label, data, problems = future.result()
        for problem, text in problems:
            counts[problem] += 1
            name = f'{kind}-{problem}-{number}'
            with open(os.path.join(out, name), 'wb') as f:
                f.write(data)
            report.write(f'{name}: {label}: {text}\n')
            report.flush()
    return len(finished)


if __name__ == '__main__':
    sys.exit(main())
