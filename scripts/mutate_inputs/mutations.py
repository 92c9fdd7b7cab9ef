"""Mutations that every kind of input shares."""

from mutate_inputs.limits import MiB

BOUNDARY_32 = [0, 1, 2, 0x7F, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 12000, 16384,
               16385, (1 << 28) - 1, 1 << 28, (1 << 28) + 1, 268435455, 0x7FFFFFFF, 0x80000000,
               0x80000001, 0xFFFFFFFE, 0xFFFFFFFF, 500 * MiB]
BOUNDARY_16 = [0, 1, 2, 4, 8, 12, 16, 24, 32, 64, 0x7FFF, 0x8000, 0xFFFF]


def bit_flips(data, rng):
    data = bytearray(data)
    for _ in range(rng.randrange(1, 5)):
        at = rng.randrange(len(data))
        data[at] ^= 1 << rng.randrange(8)
    return bytes(data)
