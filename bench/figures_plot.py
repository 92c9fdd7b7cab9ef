"""docs/figures.png: the plots of a run of bench/run_all.py, drawn by gnuplot from the data files
that figures_document.py leaves in the work folder."""

import subprocess
from pathlib import Path

SCRIPT = r"""set terminal pngcairo size 1500,1100 font "Liberation Sans,11" noenhanced
set output "docs/figures.png"
set multiplot layout 2,2 title "Tilvrane benchmarks, {day}, {cores} cores, load average {load_start} at start (see figures.md)" font ",13"
set grid ytics
set key top left

set title "Decoding a 2048 x 2048 BMP (best of {repetitions}; labels: Qt's time over ours)"
set ylabel "ms (lower is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
plot "{work}/decode.dat" using 2:xtic(1) title "ours" lc rgb "#1f77b4", \
     "" using 3 title "Qt QImage" lc rgb "#ff7f0e", \
     "" using ($0):($3):(sprintf("%.1fx", $3 / $2)) with labels offset 0,1 notitle

set title "Scan: time against picture size (every pixel matched)"
set offsets 0, 0, 0, 0
set style data linespoints
set logscale xy
set xlabel "million pixels"
set ylabel "ms (log scale, lower is better)"
set xtics (1, 4, 16)
set xrange [0.8:20]
set autoscale y
plot "{work}/sizes.dat" using 1:2 title "scan" lw 2 pt 7

set title "Scan: throughput"
unset logscale y
set ylabel "million pixels per second (higher is better)"
set yrange [0:*]
set key center right
plot "{work}/sizes.dat" using 1:3 title "scan" lw 2 pt 7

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
plot "{work}/convert.dat" using (1e-3):0:(1e-3):2:($0 - 0.35):($0 + 0.35):3:ytic(1) \
        with boxxyerror lc palette fs solid 0.8, \
     "" using 2:0:(sprintf(" %.3g s", $2)) with labels left
unset multiplot
"""


def plot_figures(work: Path, day: str, cores: int, load_start: str, repetitions: int):
    """Draws docs/figures.png (relative to the current folder) with gnuplot."""
    script = SCRIPT.format(work=work, day=day, cores=cores, load_start=load_start,
                           repetitions=repetitions)
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
