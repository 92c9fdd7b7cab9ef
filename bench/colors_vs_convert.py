#!/usr/bin/env python3
"""Measures `tilvrane-cli colors` (the table, CSV, JSON and --limit 20) against `convert` of the
same picture in one run: the best wall time of five runs each (the time of /usr/bin/time's start
included), its ratio to convert's, peak memory and output size, as a Markdown table. `dd` of
the JSON list, a megabyte a write, shows what writing its bytes alone costs.

The picture is 1024 x 1024, 24 bits, every pixel a colour of its own spread over the whole RGB
cube, as soft brushes or JPEG noise give; the table holds 1000 pairs of other colours, so every
colour is unmatched and is listed with its nearest table colour. Target: each form of `colors`
within 5x of convert's time.

    bench/colors_vs_convert.py [TILVRANE_CLI]
"""

import os
import random
import struct
import subprocess
import sys
import tempfile
import time

RUNS = 5
SIZE = 1024


def write_inputs(work):
    stride = SIZE * 3
    with open(os.path.join(work, 'picture.bmp'), 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + stride * SIZE, 0, 0, 54))
        f.write(struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, stride * SIZE, 2835, 2835,
                            0, 0))
        # An odd multiplier makes the colours of the 2^20 pixels all different.
        f.write(b''.join(((i * 0x9E3779B1) & 0xFFFFFF).to_bytes(3, 'little')
                         for i in range(SIZE * SIZE)))
    rng = random.Random(7)
    lists = os.path.join(work, 'lists')
    os.makedirs(lists)
    with open(os.path.join(lists, 'listId.txt'), 'w', newline='') as f:
        f.write(''.join(f'{k + 1}\r\n' for k in range(1000)))
    with open(os.path.join(lists, 'ListColor.txt'), 'w', newline='') as f:
        f.write(''.join(f'{rng.randrange(1 << 24)}\r\n' for _ in range(1000)))
    return lists


def measure(args, output, work):
    """(best seconds, least peak MB) of RUNS runs, standard output to the file `output`. The peak
    comes from /usr/bin/time, which a small process starts, so that this script's own memory
    does not count."""
    best, peak = None, None
    report = os.path.join(work, 'time')
    for _ in range(RUNS):
        with open(output, 'wb') as out:
            start = time.perf_counter()
            status = subprocess.run(['/usr/bin/time', '-f', '%M', '-o', report] + args,
                                    stdout=out, check=False).returncode
            seconds = time.perf_counter() - start
        if status != 0:
            sys.exit(f'{" ".join(args)} failed')
        best = seconds if best is None else min(best, seconds)
        with open(report) as f:
            megabytes = int(f.read().split()[-1]) / 1024
        peak = megabytes if peak is None else min(peak, megabytes)
    return best, peak


def main():
    cli = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build/bin/tilvrane-cli')
    with tempfile.TemporaryDirectory() as work:
        lists = write_inputs(work)
        picture = os.path.join(work, 'picture.bmp')
        out = os.path.join(work, 'out')
        document = os.path.join(work, 'map.xml')
        rows = []
        base, peak = measure([cli, 'convert', picture, '--lists', lists, '-o', document], out,
                             work)
        rows.append(('`convert -o FILE`', base, peak, os.path.getsize(document)))
        for form in ([], ['--csv'], ['--json'], ['--limit', '20']):
            seconds, peak = measure([cli, 'colors', picture, '--lists', lists] + form, out, work)
            rows.append((f'`colors{" " if form else ""}{" ".join(form)}`', seconds, peak,
                         os.path.getsize(out)))
            if form == ['--json']:
                # What writing the same bytes costs without making them.
                copy = os.path.join(work, 'json')
                os.replace(out, copy)
                seconds, peak = measure(['dd', f'if={copy}', 'bs=1M', 'status=none'], out, work)
                rows.append(('`dd bs=1M` of the JSON', seconds, peak, os.path.getsize(out)))
    print('| Command | Seconds | Against convert | Peak memory (MB) | Output (MB) |')
    print('|---|---|---|---|---|')
    for name, seconds, peak, size in rows:
        print(f'| {name} | {seconds:.3f} | {seconds / base:.2f} | {peak:.0f} | '
              f'{size / (1 << 20):.1f} |')


if __name__ == '__main__':
    main()
