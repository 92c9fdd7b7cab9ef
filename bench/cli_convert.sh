#!/bin/sh
# Measures `tilvrane-cli convert` against `cat` writing the same bytes, in one run, and reports
# the medians and the best of interleaved runs, the time ratios and the peak memory.
#
#   bench/cli_convert.sh [--huge] [--variants] [--runs N] [--compare OTHER_CLI]... [TILVRANE_CLI [WORK_DIR]]
#
# TILVRANE_CLI defaults to build/bin/tilvrane-cli, WORK_DIR to a new folder under /tmp (removed at
# the end). The pictures are 2048 x 2048 and 4096 x 4096, 24 bits, every pixel one of the eleven
# built-in colours, so every pixel becomes a tile line (about 190 MB and 760 MB of XML). Each
# round runs every command once, each after a sync, the binaries one after another, so that a
# change of the machine's load meets them all; N rounds (default 9 at 2048, 5 at 4096, one for
# the huge picture). The copies are `cat` of a file of the document's size that is in the page
# cache, as the picture is:
#   convert -o FILE          against cat DOC > FILE
#   convert -o FILE --sync   against cat DOC > FILE && sync FILE
#   convert -o - | cat       against cat DOC | cat, both into /dev/null
#   convert > FILE           (standard output a file: no temporary file)
# and the first binary's `render DOC -o PICTURE.bmp`, the document drawn back, against its convert.
# --compare adds a binary timed beside the first (another build, say), in the same rounds.
# Targets: convert -o FILE within 1.2x of its copy at both sizes, and the pipe within 1.2x of its
# `cat`; render within 3x of convert; peak memory under the decoded picture plus 64 MB. --huge adds
# a 9000 x 9000 run (about 3.5 GB of XML; check the room on the disk first). --variants gives every
# pair three weighted variants (a ListVariant.txt), so that every tile takes the variant path; a
# binary that knows no variants ignores the file.
#
# For steady figures pin the run to a few quiet processors (`taskset -c 12,13 bench/...`); with a
# busy loop on one of them (`taskset -c 13 sh -c 'while :; do :; done'`) it measures the converter
# sharing its processors with other work.
set -eu

huge=0
variants=0
runs_given=
clis=
while [ $# -gt 0 ]; do
    case $1 in
    --huge)
        huge=1
        shift
        ;;
    --variants)
        variants=1
        shift
        ;;
    --runs)
        runs_given=$2
        shift 2
        ;;
    --compare)
        clis="$clis $2"
        shift 2
        ;;
    *)
        break
        ;;
    esac
done
cli=${1:-build/bin/tilvrane-cli}
clis="$cli$clis"
for one in $clis; do
    if [ ! -x "$one" ]; then
        echo "no tilvrane-cli at $one; build it first (cmake --build build --target tilvrane-cli)" >&2
        exit 2
    fi
done
if [ -n "${2:-}" ]; then
    work=$2
    mkdir -p "$work"
    keep=1
else
    work=$(mktemp -d /tmp/tilvrane-bench-XXXXXX)
    keep=0
fi
cleanup() {
    rm -f "$work"/picture.bmp "$work"/map.xml "$work"/source.bin "$work"/copy.bin "$work"/back.bmp
    rm -rf "$work"/lists "$work"/times
    if [ "$keep" = 0 ]; then
        rmdir "$work" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The eleven built-in pairs, whatever lies beside the program.
"$(dirname "$0")/default_lists.sh" "$work/lists"
if [ "$variants" = 1 ]; then
    for item in 4608 2767 101 724 231 351 598 671 918 4756 6353; do
        printf '%s*3 %s %s*2\r\n' "$item" $((item + 1)) $((item + 2))
    done > "$work/lists/ListVariant.txt"
fi

# Runs a command under /usr/bin/time -v; appends "seconds peak_kb" to the file named first. The
# time comes from the clock in nanoseconds around the run, since GNU time reports wall time only
# to 0.01 s. Dirty pages of earlier steps are flushed first, so that their writeback is not
# charged to this one; the file named second, the command's output, is removed after the run.
measure_once() {
    record=$1
    output=$2
    shift 2
    sync
    log="$work/time.log"
    start=$(date +%s%N)
    /usr/bin/time -v -o "$log" "$@"
    end=$(date +%s%N)
    awk -F': ' -v ns=$((end - start)) '
        /Maximum resident set size/ { peak = $2 }
        END { printf "%.4f %d\n", ns / 1e9, peak }' "$log" >>"$record"
    rm -f "$log"
    # A run into a pipe names /dev/null, which is no output of its own to remove.
    [ "$output" = /dev/null ] || rm -f "$output"
}

# "median best peak_kb" of the runs recorded in a file.
summary() {
    sort -n "$1" | awk '{ t[NR] = $1; if ($2 > peak) peak = $2 }
        END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
              printf "%.4f %.4f %d\n", m, t[1], peak }'
}

# One round: each binary's four commands, then the three copies.
round() {
    n=0
    for one in $clis; do
        n=$((n + 1))
        measure_once "$work/times/convert.$n" "$work/map.xml" \
            "$one" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet
        # With --sync the document is on the disk before it replaces the old one.
        measure_once "$work/times/sync.$n" "$work/map.xml" \
            "$one" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet --sync
        measure_once "$work/times/pipe.$n" /dev/null sh -c \
            '"$1" convert "$2" --lists "$3" --quiet -o - | cat > /dev/null' sh \
            "$one" "$work/picture.bmp" "$work/lists"
        # To standard output redirected to a file: no temporary file.
        measure_once "$work/times/stream.$n" "$work/map.xml" sh -c \
            '"$1" convert "$2" --lists "$3" --quiet > "$4"' sh \
            "$one" "$work/picture.bmp" "$work/lists" "$work/map.xml"
    done
    measure_once "$work/times/render" "$work/back.bmp" \
        "$cli" render "$work/source.bin" --lists "$work/lists" -o "$work/back.bmp"
    measure_once "$work/times/cat" "$work/copy.bin" sh -c 'cat "$1" > "$2"' sh \
        "$work/source.bin" "$work/copy.bin"
    measure_once "$work/times/catsync" "$work/copy.bin" \
        sh -c 'cat "$1" > "$2" && sync "$2"' sh "$work/source.bin" "$work/copy.bin"
    measure_once "$work/times/catpipe" /dev/null sh -c 'cat "$1" | cat > /dev/null' sh \
        "$work/source.bin"
}

run_case() {
    size=$1
    runs=${runs_given:-$2}
    echo "== ${size} x ${size} picture, 24 bits, every pixel matched (median and best of $runs interleaved runs)"
    make_picture="$(dirname "$0")/make_picture.py"
    python3 "$make_picture" "$size" "$work/picture.bmp"
    picture_mb=$(awk -v s="$size" 'BEGIN { printf "%.1f", s * s * 4 / 1048576 }')

    # The document, checked, and a file of its bytes for the copies, in the page cache like the
    # picture the converter reads.
    "$cli" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/source.bin" --quiet
    tail -c 6 "$work/source.bin" | grep -q '</map>' || { echo "the document is incomplete" >&2; exit 1; }
    bytes=$(stat -c %s "$work/source.bin")
    for one in $clis; do
        if [ "$variants" = 1 ]; then
            # A binary without variants writes the pairs' own items, of as many digits.
            other=$("$one" convert "$work/picture.bmp" --lists "$work/lists" -o - --quiet | wc -c)
            [ "$other" = "$bytes" ] || { echo "$one writes $other bytes, not $bytes" >&2; exit 1; }
            continue
        fi
        "$one" convert "$work/picture.bmp" --lists "$work/lists" -o - --quiet |
            cmp -s - "$work/source.bin" || { echo "$one writes other bytes" >&2; exit 1; }
    done
    cat "$work/source.bin" >/dev/null

    rm -rf "$work/times"
    mkdir "$work/times"
    i=0
    while [ "$i" -lt "$runs" ]; do
        round
        i=$((i + 1))
    done

    set -- $(summary "$work/times/cat")
    cat_m=$1 cat_b=$2 cat_kb=$3
    set -- $(summary "$work/times/catsync")
    catsync_m=$1 catsync_b=$2
    set -- $(summary "$work/times/catpipe")
    catpipe_m=$1 catpipe_b=$2
    awk -v b="$bytes" -v pm="$picture_mb" 'BEGIN { printf "document: %.1f MB; decoded picture: %s MB\n", b / 1048576, pm }'
    printf "%-40s %8s %8s %8s %8s\n" "command" "median s" "best s" "ratio" "peak MB"
    line() {
        awk -v name="$1" -v m="$2" -v b="$3" -v base="$4" -v kb="$5" 'BEGIN {
            printf "%-40s %8.3f %8.3f %8.2f %8.1f\n", name, m, b, m / base, kb / 1024 }'
    }
    line "cat DOC > FILE" "$cat_m" "$cat_b" "$cat_m" "$cat_kb"
    line "cat DOC > FILE && sync FILE" "$catsync_m" "$catsync_b" "$catsync_m" 0
    line "cat DOC | cat" "$catpipe_m" "$catpipe_b" "$catpipe_m" 0
    n=0
    for one in $clis; do
        n=$((n + 1))
        echo "-- $one (ratios: median over the median of its copy)"
        set -- $(summary "$work/times/convert.$n")
        convert_m=$1
        convert_kb=$3
        line "convert -o FILE" "$1" "$2" "$cat_m" "$3"
        set -- $(summary "$work/times/sync.$n")
        line "convert -o FILE --sync" "$1" "$2" "$catsync_m" "$3"
        set -- $(summary "$work/times/pipe.$n")
        pipe_m=$1
        line "convert -o - | cat" "$1" "$2" "$catpipe_m" "$3"
        set -- $(summary "$work/times/stream.$n")
        line "convert > FILE" "$1" "$2" "$cat_m" "$3"
        if [ "$n" = 1 ]; then
            set -- $(summary "$work/times/render")
            render_m=$1
            render_kb=$3
            line "render DOC -o PICTURE.bmp (over convert)" "$1" "$2" "$convert_m" "$3"
        fi
        if [ "$size" = 2048 ] || [ "$size" = 4096 ]; then
            awk -v c="$convert_m" -v p="$pipe_m" -v cat="$cat_m" -v cp="$catpipe_m" \
                -v kb="$convert_kb" -v pm="$picture_mb" -v r="$render_m" -v rkb="$render_kb" \
                -v first="$n" 'BEGIN {
                printf "time target (-o FILE <= 1.2x cat):   %s\n", (c / cat <= 1.2 ? "met" : "MISSED")
                printf "time target (pipe <= 1.2x cat):      %s\n", (p / cp <= 1.2 ? "met" : "MISSED")
                printf "memory target (< picture + 64 MB):   %s\n", (kb / 1024 < pm + 64 ? "met" : "MISSED")
                if (first == 1) {
                    printf "render target (<= 3x convert):       %s\n", (r / c <= 3 ? "met" : "MISSED")
                    printf "render memory (< picture + 64 MB):   %s\n", (rkb / 1024 < pm + 64 ? "met" : "MISSED")
                }
            }'
        fi
    done
    rm -f "$work/source.bin" "$work/picture.bmp"
}

run_case 2048 9
run_case 4096 5
if [ "$huge" = 1 ]; then
    df -h "$work" | tail -1 | awk '{ print "free on " $6 ": " $4 }'
    run_case 9000 1
fi
