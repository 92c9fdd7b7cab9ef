"""PNG files of every colour type and depth, and their mutations."""

import struct
import zlib

from mutate_inputs.limits import MAX_PIXEL_BYTES
from mutate_inputs.mutations import BOUNDARY_32, bit_flips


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


def declared_png_picture_bytes(data):
    if len(data) < 24 or data[12:16] != b'IHDR':
        return 0
    width, height = struct.unpack_from('>II', data, 16)
    size = width * height * 4
    return size if size <= MAX_PIXEL_BYTES else 0
