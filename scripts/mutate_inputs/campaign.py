"""The campaign: every case of each kind checked in worker processes, and a summary a kind."""

import argparse
import concurrent.futures
import multiprocessing
import os
import random
import tempfile
import time

from mutate_inputs.bmp_inputs import base_files
from mutate_inputs.kinds import KINDS
from mutate_inputs.limits import MiB
from mutate_inputs.report import record_results
from mutate_inputs.runner import baseline_memory


def main(description):
    parser = argparse.ArgumentParser(description=description)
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
                baseline = pool.submit(baseline_memory, program, tiny).result()
                pending = set()
                for number, (label, data) in enumerate(make(options.cases, rng)):
                    if len(pending) >= 4 * options.jobs:
                        finished, pending = concurrent.futures.wait(
                            pending, return_when=concurrent.futures.FIRST_COMPLETED)
                        done += record_results(finished, counts, report, options.out, kind)
                    pending.add(pool.submit(_checked, check, program, work, number, label, data,
                                            baseline))
                done += record_results(pending, counts, report, options.out, kind)
            elapsed = time.monotonic() - started
            print(f'{kind}: {done} cases in {elapsed:.0f} s; baseline {baseline / MiB:.1f} MB; ' +
                  ', '.join(f'{name} {number}' for name, number in counts.items()), flush=True)
            failed = failed or any(counts.values())
    return 1 if failed else 0


def _checked(check, program, work, number, label, data, baseline):
    label, problems = check(program, work, label, data, baseline)
    return number, label, data, problems
