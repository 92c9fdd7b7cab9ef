#!/usr/bin/env python3
"""Measures `tilvrane-cli colors` (the table, CSV, JSON and --limit 20) against `convert` of the
same picture in one run: the best wall time of five runs each, taken round by round so that all
meet the same load (the time of /usr/bin/time's start included), its ratio to convert's, peak
memory and output size, as a Markdown table. `dd` of the JSON list, a megabyte a write, shows
what writing its bytes alone costs.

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


def run_once(args, output, work):
    """(seconds, peak MB) of one run, standard output to the file `output`. The peak comes from
    /usr/bin/time, which a small process starts, so that this script's own memory does not
    count."""
    report = os.path.join(work, 'time')
    with open(output, 'wb') as out:
        start = time.perf_counter()
        status = subprocess.run(['/usr/bin/time', '-f', '%M', '-o', report] + args, stdout=out,
                                check=False).returncode
        seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f'{" ".join(args)} failed')
    with open(report) as f:
        return seconds, int(f.read().split()[-1]) / 1024


def main():
    cli = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build/bin/tilvrane-cli')
    with tempfile.TemporaryDirectory() as work:
        lists = write_inputs(work)
        picture = os.path.join(work, 'picture.bmp')
        colors = [cli, 'colors', picture, '--lists', lists]
        # What writing the JSON list's bytes costs without making them.
        json_list = os.path.join(work, 'json')
        run_once(colors + ['--json'], json_list, work)
        document = os.path.join(work, 'map.xml')
        commands = [('`convert -o FILE`', [cli, 'convert', picture, '--lists', lists, '-o',
                                           document], document)]
        for form in ([], ['--csv'], ['--json'], ['--limit', '20']):
            commands.append((f'`colors{" " if form else ""}{" ".join(form)}`', colors + form,
                             None))
            if form == ['--json']:
                commands.append(('`dd bs=1M` of the JSON',
                                 ['dd', f'if={json_list}', 'bs=1M', 'status=none'], None))
        # Round by round, so that every command meets the same changes of load.
        best = {}
        sizes = {}
        for _ in range(RUNS):
            for n, (name, args, written) in enumerate(commands):
                out = os.path.join(work, f'out{n}')
                seconds, peak = run_once(args, out, work)
                old = best.get(name, (seconds, peak))
                best[name] = (min(old[0], seconds), min(old[1], peak))
                sizes[name] = os.path.getsize(written or out)
    base = best[commands[0][0]][0]
    print('| Command | Seconds | Against convert | Peak memory (MB) | Output (MB) |')
    print('|---|---|---|---|---|')
    for name, _, _ in commands:
        seconds, peak = best[name]
        print(f'| {name} | {seconds:.3f} | {seconds / base:.2f} | {peak:.0f} | '
              f'{sizes[name] / (1 << 20):.1f} |')


if __name__ == '__main__':
    main()
