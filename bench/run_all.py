#!/usr/bin/env python3
"""Builds the Release tree if needed, runs every benchmark once and writes the figures for people to
read: docs/figures.md (tables, with the machine and its load), docs/figures.png (plots) and the
figures table of README.md (bench/readme_figures.py, from docs/figures.md).

  bench/run_all.py [--build DIR] [--runs N] [--slow-runs N] [--slow-side N] [--huge]

Google Benchmark programs run three repetitions each and the best repetition counts. The
converter is timed with hyperfine, each run after `sync`, on pictures kept in the page cache.
Installs what it needs and is missing (gnuplot, hyperfine, ImageMagick, Debian's python3-numpy
and GNU time) with scripts/install-deps.sh bench. Not part of `make test`: it takes several
minutes and needs a quiet machine to mean much.
"""

import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from figures_document import write_figures
from figures_plot import plot_figures

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
# Debian's interpreter, which has python3-numpy; another python3 may come first on PATH.
PYTHON = "/usr/bin/python3"
SIDE = 2048
REPETITIONS = 3


def options():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-bench", metavar="DIR",
                        help="the Release build tree (default build-bench, apart from the trees "
                        "that `make` and other work use); configured if it has no cache or "
                        "another type")
    parser.add_argument("--runs", type=int, default=5, metavar="N",
                        help="timed runs of each converter command; the best counts (default 5)")
    parser.add_argument("--slow-runs", type=int, default=3, metavar="N",
                        help="the same for the ImageMagick + awk pipeline (default 3)")
    parser.add_argument("--huge", action="store_true",
                        help="also time the window and the converter on a 9000 x 9000 picture "
                        "(about 3.5 GB of XML a run: check the room on the disk)")
    parser.add_argument("--slow-side", type=int, default=1024, metavar="N",
                        help="that pipeline's picture side (default 1024: at 2048 one run takes "
                        "about a minute); tilvrane-cli and the NumPy script are timed at that "
                        "side too")
    return parser.parse_args()


def fail(message):
    sys.exit(f"run_all.py: {message}")


def output(command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def loadavg():
    return " ".join(Path("/proc/loadavg").read_text().split()[:3])


def q(text):
    return shlex.quote(str(text))


class Run:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.bin = Path(args.build) / "bin"
        self.cli = self.bin / "tilvrane-cli"
        self.lists = work / "lists"
        self.reference = None

    def note_load(self, step):
        with open(self.work / "loads.txt", "a") as loads:
            loads.write(f"{step} {loadavg()}\n")

    def gbench(self, name, env=None):
        print(f"== {name} (best of {REPETITIONS} repetitions)", file=sys.stderr)
        self.note_load(name)
        with open(self.work / f"{name}.json", "w") as result:
            subprocess.run([str(self.bin / name), "--benchmark_format=json",
                            f"--benchmark_repetitions={REPETITIONS}",
                            "--benchmark_report_aggregates_only=false"],
                           stdout=result, check=True, env=env)

    def time_command(self, key, count, out, command):
        """A first untimed run that also gives the peak memory and the output to compare, then
        hyperfine; appends "key runs best_s mean_s peak_kb" to timings.txt."""
        print(f"== {key} (best of {count})", file=sys.stderr)
        out.unlink(missing_ok=True)
        subprocess.run(["sync"], check=True)
        peak_file = self.work / "peak.txt"
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", str(peak_file), "sh", "-c", command],
                       check=True)
        peak = peak_file.read_text().splitlines()[-1]
        if self.reference is not None and subprocess.run(
                ["cmp", str(self.reference), str(out)]).returncode != 0:
            fail(f"{key} wrote a document that differs from tilvrane-cli's "
                 f"({out} vs {self.reference})")
        result = self.work / f"{key}.json"
        subprocess.run(["hyperfine", "--runs", str(count), "--prepare", f"rm -f {q(out)}; sync",
                        "--style", "basic", "--export-json", str(result), command],
                       stdout=sys.stderr, check=True)
        timing = json.loads(result.read_text())["results"][0]
        with open(self.work / "timings.txt", "a") as timings:
            timings.write(f"{key} {count} {timing['min']} {timing['mean']} {peak}\n")

    def converter_case(self, size, with_pipeline):
        work = self.work
        picture, ours, out = work / f"picture-{size}.bmp", work / f"ours-{size}.xml", work / "out.xml"
        self.note_load(f"converter {size}")
        subprocess.run([PYTHON, str(HERE / "make_picture.py"), str(size), str(picture)], check=True)
        p, lists, cli = q(picture), q(self.lists), q(self.cli)
        # The NumPy script does no BLAS work; these variables only slow a current NumPy down.
        numpy = (f"env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE {PYTHON} "
                 f"{q(HERE / 'baselines' / 'numpy_convert.py')}")
        self.reference = None
        self.time_command(f"cli_file_{size}", self.args.runs, ours,
                          f"{cli} convert {p} --lists {lists} -o {q(ours)} --quiet")
        with open(ours, "rb") as document:
            document.seek(max(0, ours.stat().st_size - 6))
            if b"</map>" not in document.read():
                fail("tilvrane-cli wrote an incomplete document")
        (work / f"bytes-{size}.txt").write_text(f"{ours.stat().st_size}\n")
        self.reference = ours
        self.time_command(f"cli_sync_{size}", self.args.runs, out,
                          f"{cli} convert {p} --lists {lists} -o {q(out)} --quiet --sync")
        self.time_command(f"cli_stdout_{size}", self.args.runs, out,
                          f"{cli} convert {p} --lists {lists} --quiet > {q(out)}")
        self.time_command(f"numpy_{size}", self.args.runs, out,
                          f"{numpy} {p} --lists {lists} -o {q(out)}")
        if with_pipeline:
            self.time_command(f"imagemagick_awk_{size}", self.args.slow_runs, out,
                              f"{q(HERE / 'baselines' / 'imagemagick_awk.sh')} {p} "
                              f"--lists {lists} -o {q(out)}")
        # Copies of the same bytes from the page cache: the floor for writing the document.
        subprocess.run(["cat", str(ours)], stdout=subprocess.DEVNULL, check=True)
        self.time_command(f"cat_{size}", self.args.runs, out, f"cat {q(ours)} > {q(out)}")
        self.time_command(f"cat_fsync_{size}", self.args.runs, out,
                          f"cat {q(ours)} > {q(out)} && sync {q(out)}")
        self.reference = None
        for done in (picture, ours, out):
            done.unlink(missing_ok=True)


def main():
    args = options()
    os.chdir(ROOT)
    subprocess.run(["scripts/install-deps.sh", "bench"], check=True)
    for tool in ("gnuplot", "hyperfine", "convert", "cmp", "/usr/bin/time", PYTHON):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing")
    if subprocess.run([PYTHON, "-c", "import numpy"], stderr=subprocess.DEVNULL).returncode != 0:
        fail("python3-numpy is missing")
    load_start = loadavg()

    # Build.
    cache = Path(args.build) / "CMakeCache.txt"
    build_type = next((line.split("=", 1)[1] for line in cache.read_text().splitlines()
                       if line.startswith("CMAKE_BUILD_TYPE:")), "") if cache.exists() else ""
    if build_type != "Release":
        subprocess.run(["cmake", "-S", ".", "-B", args.build, "-DCMAKE_BUILD_TYPE=Release"],
                       check=True)
    # Only what is measured, so that a fresh tree does not wait for every test program.
    subprocess.run(["cmake", "--build", args.build, "-j2", "--target", "bench_decode",
                    "bench_scan", "bench_png", "bench_preview", "window_path", "window_lists",
                    "tilvrane-cli"], check=True)

    with tempfile.TemporaryDirectory(prefix="tilvrane-figures-") as folder:
        work = Path(folder)
        run = Run(args, work)
        subprocess.run([str(HERE / "default_lists.sh"), str(run.lists)], check=True)

        # Google Benchmark programs. Qt's PNG reader needs a Qt platform; offscreen needs no
        # display.
        offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        run.gbench("bench_decode")
        run.gbench("bench_scan")
        run.gbench("bench_png", offscreen)
        run.gbench("bench_preview", offscreen)

        # The command-line converter against its yardsticks.
        run.converter_case(SIDE, args.slow_side == SIDE)
        if args.slow_side != SIDE:
            run.converter_case(args.slow_side, True)

        # The window's whole path, beside the converter.
        huge = ["--huge"] if args.huge else []
        run.note_load("window")
        print("== the window's Start, jump and Save beside tilvrane-cli convert", file=sys.stderr)
        with open(work / "window.md", "w") as window:
            subprocess.run([str(HERE / "window_start.sh"), *huge, args.build, str(work / "window")],
                           stdout=window, check=True)
        run.note_load("lists")
        print("== the window with lists of 10 million lines", file=sys.stderr)
        with open(work / "lists.md", "w") as lists:
            subprocess.run([str(HERE / "window_lists.sh"), args.build], stdout=lists, check=True)
        load_end = loadavg()

        # The table and the plot.
        Path("docs").mkdir(exist_ok=True)
        commit = output(["git", "rev-parse", "--short", "HEAD"]).strip() or "none"
        if subprocess.run(["git", "diff", "--quiet", "HEAD", "--"],
                          stderr=subprocess.DEVNULL).returncode != 0:
            commit += " (with uncommitted changes)"
        cpu = next((line.split(": ", 1)[1] for line in open("/proc/cpuinfo")
                    if line.startswith("model name")), "")
        memory_kib = next(int(line.split()[1]) for line in open("/proc/meminfo")
                          if line.startswith("MemTotal"))
        machine = {
            "date": time.strftime("%Y-%m-%d %H:%M %Z"),
            "nproc": str(len(os.sched_getaffinity(0))),
            "cpu": cpu.strip(),
            "memory": f"{memory_kib / 1048576:.1f} GiB",
            "compiler": output(["g++", "--version"]).splitlines()[0],
            "qt": output(["pkg-config", "--modversion", "Qt6Core"]).strip() or "unknown",
            "commit": commit,
            "load_start": load_start,
            "load_end": load_end,
            "runs": args.runs,
            "slow_runs": args.slow_runs,
            "repetitions": REPETITIONS,
            "side": SIDE,
            "slow_side": args.slow_side,
        }
        (work / "machine.txt").write_text("".join(f"{key} {value}\n"
                                                  for key, value in machine.items()))
        write_figures(work, Path("docs/figures.md"))
        plot_figures(work, time.strftime("%Y-%m-%d"), machine["nproc"], load_start, REPETITIONS)

    # The README's table, from the figures just written.
    subprocess.run([PYTHON, str(HERE / "readme_figures.py"), str(ROOT)], check=True)
    print("wrote docs/figures.md, docs/figures.png and the figures table of README.md",
          file=sys.stderr)


if __name__ == "__main__":
    main()
