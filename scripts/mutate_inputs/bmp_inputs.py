"""BMP files of every kind, built field by field, and their mutations."""

import struct

from mutate_inputs.limits import MAX_PIXEL_BYTES, MiB
from mutate_inputs.mutations import BOUNDARY_16, BOUNDARY_32, bit_flips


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


def bmp_cases(count, rng):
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
