"""GIMP palettes and their mutations."""

from mutate_inputs.mutations import bit_flips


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
