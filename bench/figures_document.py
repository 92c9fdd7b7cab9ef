"""docs/figures.md from the results that bench/run_all.py gathers in its work folder.

It also leaves there the data files that the plot reads (decode.dat, sizes.dat, convert.dat).
"""

import json
from pathlib import Path


def best_runs(work, program):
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


def zoom_text(code):
    return f"1/{-int(code)}" if int(code) < 0 else f"{code}x"


def write_figures(work: Path, target: Path):
    """Writes `target` from the results in `work`."""
    machine = dict(line.rstrip("\n").split(" ", 1) for line in open(work / "machine.txt"))
    # "step words... load1 load5 load15" a line.
    loads = {" ".join(words[:-3]): " ".join(words[-3:])
             for words in (line.split() for line in open(work / "loads.txt"))}

    lines = []
    out = lines.append
    out("# Benchmark figures")
    out("")
    out("Made by `bench/run_all.py`; the plots are in `figures.png`. Times are the best of the runs "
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
    scan = best_runs(work, "bench_scan")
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
    png = best_runs(work, "bench_png")["Decode"]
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
    preview = best_runs(work, "bench_preview")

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
