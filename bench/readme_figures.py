"""The figures table of README.md, made from docs/figures.md so that the two always agree.

bench/run_all.py runs this after writing docs/figures.md. The table sits in README.md between the
two marker lines below and is never typed by hand.

Usage: readme_figures.py [--check] [ROOT]
  (no option)  rewrite the table in ROOT/README.md (ROOT: default the checkout holding this file)
  --check      only compare; exit 1 when README.md's table differs from docs/figures.md
"""

import re
import sys
from pathlib import Path

BEGIN = "<!-- Figures table: written by bench/run_all.py from docs/figures.md; do not edit. -->"
END = "<!-- End of the figures table. -->"


def tables(markdown):
    """Every table of the document as a list of rows, each a dict from header cell to cell."""
    found, header, rows = [], None, None
    for line in markdown.splitlines() + [""]:
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if header is None:
                header, rows = cells, []
            elif not all(re.fullmatch(r":?-+:?", cell) for cell in cells if cell):
                rows.append(dict(zip(header, cells)))
        elif header is not None:
            found.append(rows)
            header = None
    return found


def row(all_tables, **match):
    for rows in all_tables:
        for r in rows:
            if all(r.get(key) == value for key, value in match.items()):
                return r
    raise SystemExit(f"docs/figures.md has no row with {match}")


def row_with(all_tables, column, **match):
    """The row that has `column` and matches `match`."""
    for rows in all_tables:
        for r in rows:
            if column in r and all(r.get(key) == value for key, value in match.items()):
                return r
    raise SystemExit(f"docs/figures.md has no row with {column} and {match}")


def summary(figures):
    all_tables = tables(figures)
    machine = {r["Machine"]: r[""] for r in all_tables[0]}
    decode = all_tables[1]
    ratios = [float(r["Qt / ours"]) for r in decode]
    by_kind = {r["BMP kind"]: r for r in decode}
    scan = row(all_tables, Picture="2048 x 2048", Pixels="4.2 M")
    cli_file = row(all_tables, Picture="2048 x 2048",
                   Command="`tilvrane-cli convert -o FILE` (atomic replace)")
    numpy = row(all_tables, Picture="2048 x 2048",
                Command="`bench/baselines/numpy_convert.py -o FILE`")
    cat = row(all_tables, Picture="2048 x 2048",
              Command="`cat DOCUMENT > FILE` (copy of the same bytes)")
    window = row_with(all_tables, "Start s", Picture="2048 x 2048")
    busy = row_with(all_tables, "Start s", Picture="2048 x 2048, one core busy")
    lists = row_with(all_tables, "Open s", Lists="10 million lines each")
    png = re.search(r"Qt / ours = (\S+); our PNG / our BMP = (\S+)\.", figures)
    none = re.search(r"A 4096 x 4096 picture with no matching pixel scans at (\S+) Mpx/s \((\S+) ms\)",
                     figures)
    lines = [
        BEGIN,
        f"Measured by `bench/run_all.py` on {machine['Date']} at commit {machine['Commit']}: "
        f"{machine['nproc']} cores of an {machine['CPU']}, {machine['Memory']}, "
        f"{machine['Compiler']}, Qt {machine['Qt']}, load average "
        f"{machine['Load average (1, 5, 15 min) at start']} at start. Every figure is from "
        "[docs/figures.md](docs/figures.md), which has the whole run.",
        "",
        "| What | Figure |",
        "|---|---|",
        f"| Decoding a 2048 x 2048 BMP, against Qt's own loader | {min(ratios):.1f}x to "
        f"{max(ratios):.1f}x faster by kind (24-bit {by_kind['Bgr24']['ours ms']} ms, 8-bit RLE "
        f"{by_kind['Rle8']['ours ms']} ms) |",
        f"| Scan of a 2048 x 2048 picture, every pixel matched ({scan['Document MB']} MB of XML) | "
        f"{scan['Scan ms']} ms, {scan['Scan Mpx/s']} million pixels a second, "
        f"{scan['Scan / memcpy']}x a `memcpy` of the output |",
        f"| Start in the window on that picture, click to time box | {window['Start s']} s "
        f"({busy['Start s']} s with one core busy), {window['Start / convert']}x the converter's "
        f"time in the same run; window peak memory {window['Window peak MB']} MB |",
        f"| Jump to the last line of that document, with its repaint | "
        f"{window['Jump to last line ms']} ms |",
        f"| Save File of that document (written to the disk) | {window['Save File s']} s, "
        f"{window['Save / convert --sync']}x the converter's with `--sync` in the same run |",
        f"| Opening the window with lists of 10 million lines each | {lists['Open s']} s, "
        f"the options panel {lists['Options s']} s, peak memory {lists['Peak MB']} MB |",
    ]
    if png:
        lines.append(f"| Decoding a 2048 x 2048 PNG (`tilvrane-cli`), against Qt's PNG reader | "
                     f"{png.group(1)}x faster |")
    if none:
        lines.append(f"| Scan of a 4096 x 4096 picture, nothing matched | {none.group(1)} million "
                     f"pixels a second ({none.group(2)} ms) |")
    lines += [
        f"| `tilvrane-cli convert -o FILE` of a 2048 x 2048 picture | {cli_file['Best s']} s, "
        f"{cli_file['Peak MB']} MB peak memory; `cat` of the same bytes {cat['Best s']} s; "
        f"a NumPy script {numpy['Best s']} s |",
        END,
    ]
    return "\n".join(lines)


# A measured figure: a number with a unit of time, or a speed-up.
FIGURE = re.compile(r"\b\d+(\.\d+)?\s?(s|ms|seconds)\b|\b\d+(\.\d+)?x (faster|slower|a|the)\b")


def problems(readme):
    """What breaks the rules that README.md quotes each figure once, all from its table."""
    found = []
    start, end = readme.find(BEGIN), readme.find(END)
    outside = readme[:start] + readme[end + len(END):]
    for line in outside.splitlines():
        if FIGURE.search(line):
            found.append(f"a figure typed outside the table: {line.strip()}")
    # A command timed by two harnesses would give two figures for one thing.
    quoted = {}
    for row in readme[start:end].splitlines():
        for command in set(re.findall(r"`([^`]+)`", row)):
            quoted[command] = quoted.get(command, 0) + 1
    found += [f"`{command}` is quoted {count} times" for command, count in quoted.items()
              if count > 1]
    return found


def main(args):
    check = "--check" in args
    rest = [a for a in args if a != "--check"]
    root = Path(rest[0]) if rest else Path(__file__).resolve().parent.parent
    readme_path = root / "README.md"
    readme = readme_path.read_text()
    table = summary((root / "docs" / "figures.md").read_text())
    start, end = readme.find(BEGIN), readme.find(END)
    if start < 0 or end < start:
        raise SystemExit(f"{readme_path} lacks the figures table's marker lines")
    updated = readme[:start] + table + readme[end + len(END):]
    if check:
        if updated != readme:
            print(f"{readme_path}: the figures table differs from docs/figures.md; "
                  "run bench/readme_figures.py", file=sys.stderr)
            return 1
        for problem in problems(readme):
            print(f"{readme_path}: {problem}", file=sys.stderr)
        return 1 if problems(readme) else 0
    readme_path.write_text(updated)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
