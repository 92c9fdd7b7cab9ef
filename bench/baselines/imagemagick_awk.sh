#!/usr/bin/env bash
# A shell pipeline that converts a BMP picture into the tile-map document: ImageMagick lists every
# pixel as text, awk looks its colour up and prints the tile lines. The pipeline yardstick for
# tilvrane-cli convert in bench/run_all.py.
#
#   imagemagick_awk.sh PICTURE [--lists DIR] [-o MAP]
#
# DIR holds listId.txt and ListColor.txt (a missing file stands for the eleven built-in pairs);
# MAP defaults to standard output. NUL bytes in a list file are read as ordinary bytes.
set -euo pipefail

usage() {
    echo "usage: $0 PICTURE [--lists DIR] [-o MAP]" >&2
    exit 2
}

picture=
lists=.
output=-
while [ $# -gt 0 ]; do
    case $1 in
    --lists) [ $# -ge 2 ] || usage; lists=$2; shift 2 ;;
    -o | --output) [ $# -ge 2 ] || usage; output=$2; shift 2 ;;
    -*) usage ;;
    *) [ -z "$picture" ] || usage; picture=$1; shift ;;
    esac
done
[ -n "$picture" ] || usage
[ "$output" = - ] || exec >"$output"

# "x,y: (r,g,b)  #RRGGBB  name", top row first; split at , : ( ) and blanks, $6 is the hex form.
convert "$picture" -alpha off -depth 8 txt:- |
    awk -v items_file="$lists/listId.txt" -v colors_file="$lists/ListColor.txt" '
    # The lines of a list file as numbers; an empty line counts as 0. Returns the line count, or
    # -1 when the file cannot be read.
    function read_list(path, values,    n, line, status) {
        n = 0
        while ((status = (getline line < path)) > 0) {
            gsub(/^[ \t]+|[ \t]+$/, "", line)
            values[++n] = line + 0
        }
        close(path)
        return status < 0 && n == 0 ? -1 : n
    }
    BEGIN {
        # The built-in pairs: item numbers and colour values (red | green << 8 | blue << 16).
        n = split("4608 2767 101 724 231 351 598 671 918 4756 6353", default_items, " ")
        split("13369395 26112 0 10066329 10079487 3368601 26367 16777164 6710886 52224 65280",
              default_colors, " ")
        RS = "\r\n|\r|\n"
        count = read_list(items_file, items)
        if (count < 0) {
            count = n
            for (i = 1; i <= n; i++) items[i] = default_items[i]
        }
        if (read_list(colors_file, colors) < 0) {
            for (i = 1; i <= n; i++) colors[i] = default_colors[i]
        }
        # Later pairs overwrite earlier ones: with a colour twice, the higher index wins.
        for (i = 1; i <= count; i++) {
            if (!(i in colors)) {
                print "the colour list is shorter than the item list" > "/dev/stderr"
                failed = 1
                exit 1
            }
            c = colors[i]
            if (c >= 0 && c <= 16777215) {
                ground[sprintf("#%02X%02X%02X", c % 256, int(c / 256) % 256, int(c / 65536))] = items[i]
            }
        }
        RS = "\n"
        FS = "[,:() ]+"
        printf "<?xml version=\"1.0\"?>\r\n<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">\r\n"
    }
    /^#/ { next }
    {
        key = substr($6, 1, 7)
        if (key in ground) {
            printf "<tile x=\"%d\" y=\"%d\" z=\"7\" ground=\"%s\"/>\r\n", $1 + 20, $2 + 20, ground[key]
        }
    }
    END {
        if (failed) exit 1
        printf "</map>"
    }'
