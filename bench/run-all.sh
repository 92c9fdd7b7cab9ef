#!/usr/bin/env bash
# Builds the Release tree if needed, runs every benchmark once and writes the figures for people to
# read: docs/figures.md (tables, with the machine and its load), docs/figures.png (plots) and the
# figures table of README.md (bench/readme_figures.py, from docs/figures.md).
#
#   bench/run-all.sh [--build DIR] [--runs N] [--slow-runs N] [--slow-side N] [--huge]
#
#   --build DIR      the Release build tree (default build-bench, apart from the trees that
#                    `make` and other work use); configured if it has no cache or another type
#   --runs N         timed runs of each converter command; the best counts (default 5)
#   --slow-runs N    the same for the ImageMagick + awk pipeline (default 3)
#   --huge           also time the window and the converter on a 9000 x 9000 picture (about
#                    3.5 GB of XML a run: check the room on the disk)
#   --slow-side N    that pipeline's picture side (default 1024: at 2048 one run takes about a
#                    minute); tilvrane-cli and the NumPy script are timed at that side too
#
# Google Benchmark programs run three repetitions each and the best repetition counts. The
# converter is timed with hyperfine, each run after `sync`, on pictures kept in the page cache.
# Installs what it needs and is missing (gnuplot, hyperfine, ImageMagick, Debian's python3-numpy
# and GNU time) with scripts/install-deps.sh bench. Not part of `make test`: it takes several
# minutes and needs a quiet machine to mean much.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cd "$root"

build=build-bench
runs=5
slow_runs=3
slow_side=1024
side=2048
huge=
repetitions=3

usage() {
    sed -n '5,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit "${1:-2}"
}
while [ $# -gt 0 ]; do
    case $1 in
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    --runs) [ $# -ge 2 ] || usage; runs=$2; shift 2 ;;
    --slow-runs) [ $# -ge 2 ] || usage; slow_runs=$2; shift 2 ;;
    --slow-side) [ $# -ge 2 ] || usage; slow_side=$2; shift 2 ;;
    --huge) huge=--huge; shift ;;
    -h | --help) usage 0 ;;
    *) echo "unknown argument: $1" >&2; usage ;;
    esac
done

fail() {
    echo "run-all.sh: $*" >&2
    exit 1
}

scripts/install-deps.sh bench
# Debian's interpreter, which has python3-numpy; another python3 may come first on PATH.
python=/usr/bin/python3
for tool in gnuplot hyperfine convert cmp /usr/bin/time "$python"; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
"$python" -c 'import numpy' 2>/dev/null || fail "python3-numpy is missing"

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
load_start=$(loadavg)

# --- Build -----------------------------------------------------------------------------------
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [ "$type" != Release ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
# Only what is measured, so that a fresh tree does not wait for every test program.
cmake --build "$build" -j2 --target bench_decode bench_scan bench_png bench_preview window_path \
    window_lists tilvrane-cli
bin=$build/bin
cli=$bin/tilvrane-cli

work=$(mktemp -d /tmp/tilvrane-figures-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/default_lists.sh" "$work/lists" # the eleven built-in pairs

# --- Google Benchmark programs -----------------------------------------------------------------
gbench() {
    local name=$1
    echo "== $name (best of $repetitions repetitions)" >&2
    echo "$name $(loadavg)" >>"$work/loads.txt"
    "$bin/$name" --benchmark_format=json --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=false >"$work/$name.json"
}
gbench bench_decode
gbench bench_scan
# Qt's PNG reader needs a Qt platform; offscreen needs no display.
QT_QPA_PLATFORM=offscreen gbench bench_png
QT_QPA_PLATFORM=offscreen gbench bench_preview

# --- The command-line converter against its yardsticks ----------------------------------------
# A size x size BMP whose every pixel matches the default lists.
make_picture() {
    "$python" "$here/make_picture.py" "$1" "$2"
}

q() { printf '%q' "$1"; }

# One command, a first untimed run that also gives the peak memory and the output to compare,
# then `hyperfine`. Arguments: key, runs, output file, command (a shell command line).
# Appends "key runs best_s mean_s peak_kb" to timings.txt.
time_command() {
    local key=$1 count=$2 output=$3 command=$4
    echo "== $key (best of $count)" >&2
    rm -f "$output"
    sync
    /usr/bin/time -f '%M' -o "$work/peak.txt" sh -c "$command"
    local peak
    peak=$(tail -n 1 "$work/peak.txt")
    if [ -n "${reference:-}" ]; then
        cmp "$reference" "$output" ||
            fail "$key wrote a document that differs from tilvrane-cli's ($output vs $reference)"
    fi
    hyperfine --runs "$count" --prepare "rm -f $(q "$output"); sync" --style basic \
        --export-json "$work/$key.json" "$command" >&2
    "$python" - "$work/$key.json" "$key" "$count" "$peak" >>"$work/timings.txt" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))["results"][0]
print(sys.argv[2], sys.argv[3], result["min"], result["mean"], sys.argv[4])
PY
}

# The NumPy script does no BLAS work; these variables only slow a current NumPy down.
numpy="env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $python $(q "$here/baselines/numpy_convert.py")"
imagemagick=$(q "$here/baselines/imagemagick_awk.sh")
lists=$(q "$work/lists")

converter_case() {
    local size=$1 with_pipeline=$2
    local picture=$work/picture-$size.bmp ours=$work/ours-$size.xml out=$work/out.xml
    echo "converter $size $(loadavg)" >>"$work/loads.txt"
    make_picture "$size" "$picture"
    local p
    p=$(q "$picture")
    reference=
    time_command "cli_file_$size" "$runs" "$ours" \
        "$(q "$cli") convert $p --lists $lists -o $(q "$ours") --quiet"
    tail -c 6 "$ours" | grep -q '</map>' || fail "tilvrane-cli wrote an incomplete document"
    stat -c "%s" "$ours" >"$work/bytes-$size.txt"
    reference=$ours
    time_command "cli_sync_$size" "$runs" "$out" \
        "$(q "$cli") convert $p --lists $lists -o $(q "$out") --quiet --sync"
    time_command "cli_stdout_$size" "$runs" "$out" \
        "$(q "$cli") convert $p --lists $lists --quiet > $(q "$out")"
    time_command "numpy_$size" "$runs" "$out" "$numpy $p --lists $lists -o $(q "$out")"
    if [ "$with_pipeline" = 1 ]; then
        time_command "imagemagick_awk_$size" "$slow_runs" "$out" \
            "$imagemagick $p --lists $lists -o $(q "$out")"
    fi
    # Copies of the same bytes from the page cache: the floor for writing the document.
    cat "$ours" >/dev/null
    time_command "cat_$size" "$runs" "$out" "cat $(q "$ours") > $(q "$out")"
    time_command "cat_fsync_$size" "$runs" "$out" "cat $(q "$ours") > $(q "$out") && sync $(q "$out")"
    reference=
    rm -f "$picture" "$ours" "$out"
}
converter_case "$side" $([ "$slow_side" = "$side" ] && echo 1 || echo 0)
if [ "$slow_side" != "$side" ]; then
    converter_case "$slow_side" 1
fi

# --- The window's whole path, beside the converter --------------------------------------------
echo "window $(loadavg)" >>"$work/loads.txt"
echo "== the window's Start, jump and Save beside tilvrane-cli convert" >&2
"$here/window_start.sh" $huge "$build" "$work/window" >"$work/window.md"
echo "lists $(loadavg)" >>"$work/loads.txt"
echo "== the window with lists of 10 million lines" >&2
"$here/window_lists.sh" "$build" >"$work/lists.md"

load_end=$(loadavg)

# --- The table and the plot ----------------------------------------------------------------------
mkdir -p docs
{
    echo "date $(date '+%Y-%m-%d %H:%M %Z')"
    echo "nproc $(nproc)"
    echo "cpu $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "memory $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
    echo "compiler $(g++ --version | head -n 1)"
    echo "qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)"
    echo "commit $(git rev-parse --short HEAD 2>/dev/null || echo none)$(git diff --quiet HEAD -- 2>/dev/null || echo ' (with uncommitted changes)')"
    echo "load_start $load_start"
    echo "load_end $load_end"
    echo "runs $runs"
    echo "slow_runs $slow_runs"
    echo "repetitions $repetitions"
    echo "side $side"
    echo "slow_side $slow_side"
} >"$work/machine.txt"

"$python" - "$work" docs/figures.md <<'PY'
import json, sys
from pathlib import Path

work, target = Path(sys.argv[1]), Path(sys.argv[2])
machine = dict(line.rstrip("\n").split(" ", 1) for line in open(work / "machine.txt"))
# "step words... load1 load5 load15" a line.
loads = {" ".join(words[:-3]): " ".join(words[-3:])
         for words in (line.split() for line in open(work / "loads.txt"))}


def best_runs(program):
    """Per benchmark name, the repetition with the least real time."""
    best = {}
    for run in json.load(open(work / f"{program}.json"))["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"]
        if name not in best or run["real_time"] < best[name]["real_time"]:
            best[name] = run
    return best


def ms(run):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


lines = []
out = lines.append
out("# Benchmark figures")
out("")
out("Made by `bench/run-all.sh`; the plots are in `figures.png`. Times are the best of the runs "
    "named; the machine is shared, so compare figures of one run with each other rather than "
    "with another run's.")
out("")
out("| Machine | |")
out("|---|---|")
out(f"| Date | {machine['date']} |")
out(f"| nproc | {machine['nproc']} |")
out(f"| CPU | {machine['cpu']} |")
out(f"| Memory | {machine['memory']} |")
out(f"| Compiler | {machine['compiler']} |")
out(f"| Qt | {machine['qt']} |")
out(f"| Commit | {machine['commit']} |")
context = json.load(open(work / "bench_scan.json"))["context"]
out(f"| Google Benchmark library | {context.get('library_build_type', 'unknown')} build (Debian's "
    "package; affects only its own bookkeeping) |")
out(f"| Load average (1, 5, 15 min) at start | {machine['load_start']} |")
for step, load in loads.items():
    out(f"| Load average before {step} | {load} |")
out(f"| Load average at end | {machine['load_end']} |")
out("")

# Decoding.
decode = {}
for run in json.load(open(work / "bench_decode.json"))["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    kind = run["run_name"].split("/", 1)[1]
    entry = decode.setdefault(kind, {"ours": float("inf"), "qt": float("inf")})
    entry["ours"] = min(entry["ours"], run["ours_ms"])
    entry["qt"] = min(entry["qt"], run["qt_ms"])
reps = machine["repetitions"]
out("## Decoding a 2048 x 2048 BMP: ours against Qt's QImage loader")
out("")
out(f"`bench_decode`; each figure is the best of {reps} repetitions, both decoders timed in the "
    "same iterations. Ratio: Qt's best time over ours (above 1: ours is faster). Where Qt keeps palette "
    "indices its time includes the conversion to 32-bit pixels, which ours gives directly.")
out("")
out("| BMP kind | ours ms | Qt ms | Qt / ours |")
out("|---|---:|---:|---:|")
with open(work / "decode.dat", "w") as dat:
    for kind, entry in decode.items():
        ratio = entry["qt"] / entry["ours"]
        out(f"| {kind} | {entry['ours']:.2f} | {entry['qt']:.2f} | {ratio:.2f} |")
        dat.write(f"{kind} {entry['ours']:.4f} {entry['qt']:.4f}\n")
out("")

# Scan by picture size.
scan = best_runs("bench_scan")
sides = sorted(int(name.split(":")[1].split("/")[0]) for name in scan
               if name.startswith("BM_ScanAllMatched/"))
out("## Scan, every pixel matched (eleven default colours)")
out("")
out(f"`bench_scan`; best of {reps} repetitions. The scan formats the tile lines of the whole "
    "picture, as Save File and the converter write them (scan / memcpy: its time over a `memcpy` "
    "of the bytes it wrote, in the same iterations). Pixels per second = pixels / time.")
out("")
out("| Picture | Pixels | Document MB | Scan ms | Scan Mpx/s | Scan / memcpy |")
out("|---|---:|---:|---:|---:|---:|")
with open(work / "sizes.dat", "w") as dat:
    for side in sides:
        s = scan[f"BM_ScanAllMatched/side:{side}/manual_time"]
        mpx = side * side / 1e6
        rate = mpx / (ms(s) / 1e3)
        out(f"| {side} x {side} | {mpx:.1f} M | {s['output_MB']:.0f} | {ms(s):.1f} | "
            f"{rate:.1f} | {s['scan_over_memcpy']:.2f} |")
        dat.write(f"{mpx:.4f} {ms(s):.4f} {rate:.4f}\n")
none = scan.get("BM_ScanNoneMatched/manual_time")
if none:
    out("")
    out(f"A 4096 x 4096 picture with no matching pixel scans at "
        f"{none['pixels_per_second'] / 1e6:.0f} Mpx/s ({ms(none):.1f} ms).")
out("")

# PNG decoding.
png = best_runs("bench_png")["Decode"]
out("## Decoding a 2048 x 2048 PNG: ours against our BMP path and Qt's PNG reader")
out("")
out(f"`bench_png`; the best of {reps} repetitions, the three timed in the same iterations on a "
    f"map-like picture ({png['png_kib']:.0f} KiB as PNG).")
out("")
out("| Decoder | ms |")
out("|---|---:|")
out(f"| ours, PNG (libspng) | {png['png_ms']:.2f} |")
out(f"| ours, the same pixels as BMP | {png['bmp_ms']:.2f} |")
out(f"| Qt's PNG reader | {png['qt_png_ms']:.2f} |")
out("")
out(f"Qt / ours = {png['qt_per_ours']:.2f}; our PNG / our BMP = {png['png_per_bmp']:.2f}.")
out("")

# The preview's zoom and holes.
preview = best_runs("bench_preview")


def zoom_text(code):
    return f"1/{-int(code)}" if int(code) < 0 else f"{code}x"


out("## The preview of a 9000 x 9000 picture: a zoom step and the holes")
out("")
out(f"`bench_preview`; the best of {reps} repetitions, on the offscreen platform, in a scroll box "
    f"the size of a maximized window's ({preview['PlainRepaintAtZoom1/real_time']['viewport_px'] / 1e6:.2f} Mpx "
    "in sight). Each figure includes the repaint of everything in sight; the target is 50 ms.")
out("")
out("| What | ms |")
out("|---|---:|")
for name, run in preview.items():
    parts = name.split("/")
    if parts[0] == "ZoomStep":
        label = f"a zoom step between {zoom_text(parts[1])} and {zoom_text(parts[2])}"
    elif parts[0] == "HolesOn":
        label = f"the holes switched on at {zoom_text(parts[1])}"
    elif parts[0] == "PlainRepaintAtZoom1":
        label = "the plain picture repainted at 1:1, as the preview always painted it"
    else:
        label = "the first count of the holes for the tooltip, once after each change of the lists"
    out(f"| {label} | {ms(run):.2f} |")
out("")

# The converter.
timings = {}
for line in open(work / "timings.txt"):
    key, count, best, mean, peak = line.split()
    timings[key] = {"runs": int(count), "best": float(best), "mean": float(mean),
                    "peak": int(peak) / 1024}
side, slow_side = machine["side"], machine["slow_side"]
# Key, label in the table, label in the plot, bar colour (1 ours, 2 other converters, 3 copies).
labels = [
    ("cli_file", "`tilvrane-cli convert -o FILE` (atomic replace)", "tilvrane-cli -o FILE", 1),
    ("cli_sync", "`tilvrane-cli convert -o FILE --sync` (atomic replace, with fsync)",
     "tilvrane-cli -o FILE --sync", 1),
    ("cli_stdout", "`tilvrane-cli convert > FILE`", "tilvrane-cli > FILE", 1),
    ("numpy", "`bench/baselines/numpy_convert.py -o FILE`", "numpy_convert.py", 2),
    ("imagemagick_awk", "`bench/baselines/imagemagick_awk.sh -o FILE` (`convert txt:-` and awk)",
     "imagemagick_awk.sh", 2),
    ("cat", "`cat DOCUMENT > FILE` (copy of the same bytes)", "cat", 3),
    ("cat_fsync", "`cat DOCUMENT > FILE && sync FILE`", "cat + fsync", 3),
]
out("## The command-line converter against other ways to get the same document")
out("")
out("24-bit bottom-up BMPs whose every pixel is one of the eleven built-in colours, so every "
    "pixel gives a tile line; the built-in lists. Each command's document was checked byte for "
    "byte (`cmp`) against tilvrane-cli's before it was timed. Timed with hyperfine, `sync` before "
    "each run, the picture and the copied document in the page cache; peak memory from one run "
    "under GNU time. x ours: the time over `tilvrane-cli convert > FILE` on the same picture.")
if slow_side != side:
    out("")
    out(f"The ImageMagick + awk pipeline takes about a minute for a {side} x {side} picture "
        f"(nearly all of it in ImageMagick's text output), so it runs on a {slow_side} x "
        f"{slow_side} picture, with the other commands again for comparison.")
out("")
out("| Picture | Command | Best s | Mean s | Runs | Output MB/s | Peak MB | x ours |")
out("|---|---|---:|---:|---:|---:|---:|---:|")
with open(work / "convert.dat", "w") as dat:
    for size in ([side] if slow_side == side else [side, slow_side]):
        document_mb = int(open(work / f"bytes-{size}.txt").read()) / 1e6
        ours = timings[f"cli_stdout_{size}"]["best"]
        for key, label, short, colour in labels:
            t = timings.get(f"{key}_{size}")
            if not t:
                continue
            out(f"| {size} x {size} | {label} | {t['best']:.3f} | {t['mean']:.3f} | {t['runs']} | "
                f"{document_mb / t['best']:.0f} | {t['peak']:.0f} | {t['best'] / ours:.2f} |")
            dat.write(f"\"{short}, {size}x{size}\" {t['best']:.4f} {colour}\n")
        out(f"| {size} x {size} | document size | | | | {document_mb:.1f} MB | | |")
for size in ([side] if slow_side == side else [side, slow_side]):
    t = {key: timings[f"{key}_{size}"]["best"] for key, *_ in labels
         if f"{key}_{size}" in timings}
    out("")
    out(f"At {size} x {size}: convert -o FILE / cat = {t['cli_file'] / t['cat']:.2f}; "
        f"convert -o FILE --sync / (cat + fsync) = {t['cli_sync'] / t['cat_fsync']:.2f}; "
        f"convert > FILE / cat = "
        f"{t['cli_stdout'] / t['cat']:.2f}; NumPy / ours = {t['numpy'] / t['cli_stdout']:.1f}"
        + (f"; ImageMagick + awk / ours = {t['imagemagick_awk'] / t['cli_stdout']:.0f}"
           if "imagemagick_awk" in t else "") + ".")
out("")

out("## The window's Start against the converter")
out("")
out("`bench/window_start.sh`: the real main window on the offscreen platform (`bench/window_path`):"
    " a picture loaded through the dialog seam, a click on Start with the clock stopped when the "
    "time box is shown, Ctrl+End with its repaint, and Save File; beside "
    "`tilvrane-cli convert -o FILE` of the same picture and lists, best of the runs, then both "
    "again while `yes > /dev/null` keeps one core busy. Save File always waits until the "
    "document is on the disk, so it is also set beside `convert -o FILE --sync`. The saved "
    "document is checked byte for byte against the converter's. The converter's columns here "
    "serve the ratios of this run and are not the converter's own figures: each converter run "
    "here replaces the document that the run before it left, so its time includes the system's "
    "freeing of that file, while the converter's own section removes its output before each "
    "run. The README quotes the converter's own section.")
out("")
lines.extend(open(work / "window.md").read().splitlines())
out("")
out("## The window with huge lists")
out("")
out("`bench/window_lists.sh`: the window opened over list files of 10 million lines each, and of "
    "one line of 10 MB; time to the first paint of the window and of the options panel, peak "
    "memory beside the files' size.")
out("")
lines.extend(open(work / "lists.md").read().splitlines())
out("")
target.write_text("\n".join(lines))
PY

gnuplot <<GP
set terminal pngcairo size 1500,1100 font "Liberation Sans,11" noenhanced
set output "docs/figures.png"
set multiplot layout 2,2 title "Tilvrane benchmarks, $(date '+%Y-%m-%d'), $(nproc) cores, load average $load_start at start (see figures.md)" font ",13"
set grid ytics
set key top left

set title "Decoding a 2048 x 2048 BMP (best of $repetitions; labels: Qt's time over ours)"
set ylabel "ms (lower is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
plot "$work/decode.dat" using 2:xtic(1) title "ours" lc rgb "#1f77b4", \
     "" using 3 title "Qt QImage" lc rgb "#ff7f0e", \
     "" using (\$0):(\$3):(sprintf("%.1fx", \$3 / \$2)) with labels offset 0,1 notitle

set title "Scan: time against picture size (every pixel matched)"
set offsets 0, 0, 0, 0
set style data linespoints
set logscale xy
set xlabel "million pixels"
set ylabel "ms (log scale, lower is better)"
set xtics (1, 4, 16)
set xrange [0.8:20]
set autoscale y
plot "$work/sizes.dat" using 1:2 title "scan" lw 2 pt 7

set title "Scan: throughput"
unset logscale y
set ylabel "million pixels per second (higher is better)"
set yrange [0:*]
set key center right
plot "$work/sizes.dat" using 1:3 title "scan" lw 2 pt 7

set title "Picture to document, best of runs\nblue: tilvrane-cli, orange: other converters, grey: copying the bytes"
set xrange [1e-3:100]
set yrange [*:*] reverse
set offsets 0, 0, 0.5, 0.5
set xlabel "seconds (log scale, lower is better)"
unset ylabel
set xtics auto
set grid xtics noytics
set key off
set palette defined (1 "#1f77b4", 2 "#ff7f0e", 3 "#7f7f7f")
set cbrange [1:3]
unset colorbox
plot "$work/convert.dat" using (1e-3):0:(1e-3):2:(\$0 - 0.35):(\$0 + 0.35):3:ytic(1) \
        with boxxyerror lc palette fs solid 0.8, \
     "" using 2:0:(sprintf(" %.3g s", \$2)) with labels left
unset multiplot
GP

# The README's table, from the figures just written.
"$python" "$here/readme_figures.py" "$root"

echo "wrote docs/figures.md, docs/figures.png and the figures table of README.md" >&2
