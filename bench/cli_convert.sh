#!/bin/sh
# Measures `tilvrane-cli convert` against `cat` copying a file of the same size into the same
# folder, in one run, and reports the time ratio and the peak memory of both.
#
#   bench/cli_convert.sh [--huge] [TILVRANE_CLI [WORK_DIR]]
#
# TILVRANE_CLI defaults to build/bin/tilvrane-cli, WORK_DIR to a new folder under /tmp (removed at
# the end). The pictures are 2048 x 2048 and 4096 x 4096, 24 bits, every pixel one of the eleven
# built-in colours, so every pixel becomes a tile line (about 190 MB and 760 MB of XML). Each
# figure is the best of five runs (three at 4096, one for the huge picture), each started after a
# sync. convert --sync is set beside cat + fsync. Targets: convert -o within 1.2x of the copy at
# both sizes, peak memory under the decoded picture plus 64 MB. --huge adds a 9000 x 9000 run
# (about 3.5 GB of XML; check the room on the disk first) and reports its time and peak memory.
set -eu

huge=0
if [ "${1:-}" = "--huge" ]; then
    huge=1
    shift
fi
cli=${1:-build/bin/tilvrane-cli}
if [ ! -x "$cli" ]; then
    echo "no tilvrane-cli at $cli; build it first (cmake --build build --target tilvrane-cli)" >&2
    exit 2
fi
if [ -n "${2:-}" ]; then
    work=$2
    mkdir -p "$work"
    keep=1
else
    work=$(mktemp -d /tmp/tilvrane-bench-XXXXXX)
    keep=0
fi
cleanup() {
    rm -f "$work"/picture.bmp "$work"/map.xml "$work"/source.bin "$work"/copy.bin
    rm -rf "$work"/lists
    if [ "$keep" = 0 ]; then
        rmdir "$work" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The eleven built-in pairs, whatever lies beside the program.
"$(dirname "$0")/default_lists.sh" "$work/lists"

# A size x size BMP whose every pixel matches the default lists.
make_picture() {
    python3 "$(dirname "$0")/make_picture.py" "$1" "$2"
}

# Runs a command under /usr/bin/time -v; prints "seconds peak_kb". The time comes from the
# clock in nanoseconds around the run, since GNU time reports wall time only to 0.01 s. Dirty
# pages of earlier steps are flushed first, so that their writeback is not charged to this one.
measure_once() {
    sync
    log="$work/time.log"
    start=$(date +%s%N)
    /usr/bin/time -v -o "$log" "$@"
    end=$(date +%s%N)
    awk -F': ' -v ns=$((end - start)) '
        /Maximum resident set size/ { peak = $2 }
        END { printf "%.4f %d\n", ns / 1e9, peak }' "$log"
    rm -f "$log"
}

# The best time and the highest peak of $runs runs; the file named first is removed after each.
measure() {
    output=$1
    shift
    i=0
    while [ "$i" -lt "$runs" ]; do
        measure_once "$@"
        if [ "$i" -lt $((runs - 1)) ]; then
            rm -f "$output"
        fi
        i=$((i + 1))
    done | sort -n | awk 'NR == 1 { best = $1 } $2 > peak { peak = $2 } END { print best, peak }'
}

run_case() {
    size=$1
    runs=$2
    echo "== ${size} x ${size} picture, 24 bits, every pixel matched (best of $runs)"
    make_picture "$size" "$work/picture.bmp"
    picture_mb=$(awk -v s="$size" 'BEGIN { printf "%.1f", s * s * 4 / 1048576 }')

    set -- $(measure "$work/map.xml" \
        "$cli" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet)
    convert_s=$1
    convert_kb=$2
    bytes=$(stat -c %s "$work/map.xml")
    tail -c 6 "$work/map.xml" | grep -q '</map>' || { echo "the document is incomplete" >&2; exit 1; }
    rm -f "$work/map.xml"
    # With --sync the document is on the disk before it replaces the old one.
    set -- $(measure "$work/map.xml" \
        "$cli" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet --sync)
    synced_s=$1
    rm -f "$work/map.xml"
    # The same to standard output redirected to a file: no temporary file.
    set -- $(measure "$work/map.xml" sh -c '"$1" convert "$2" --lists "$3" --quiet > "$4"' sh \
        "$cli" "$work/picture.bmp" "$work/lists" "$work/map.xml")
    stream_s=$1

    # A source file of the same size, in the page cache like the picture the converter read.
    mv "$work/map.xml" "$work/source.bin"
    cat "$work/source.bin" >/dev/null
    set -- $(measure "$work/copy.bin" sh -c 'cat "$1" > "$2"' sh "$work/source.bin" "$work/copy.bin")
    cat_s=$1
    cat_kb=$2
    rm -f "$work/copy.bin"
    # The copy to set beside convert --sync.
    set -- $(measure "$work/copy.bin" \
        sh -c 'cat "$1" > "$2" && sync "$2"' sh "$work/source.bin" "$work/copy.bin")
    sync_s=$1
    rm -f "$work/copy.bin" "$work/source.bin" "$work/picture.bmp"

    awk -v b="$bytes" -v cs="$convert_s" -v ck="$convert_kb" -v ps="$cat_s" -v pk="$cat_kb" \
        -v ss="$sync_s" -v ts="$stream_s" -v ys="$synced_s" -v pm="$picture_mb" -v size="$size" 'BEGIN {
        printf "document:                          %.1f MB\n", b / 1048576
        printf "convert -o FILE:                   %.3f s, %.1f MB/s, peak %.1f MB\n", cs, b / 1048576 / cs, ck / 1024
        printf "convert -o FILE --sync:            %.3f s\n", ys
        printf "convert > FILE:                    %.3f s\n", ts
        printf "cat copy:                          %.3f s, peak %.1f MB\n", ps, pk / 1024
        printf "cat copy + fsync:                  %.3f s\n", ss
        printf "ratio convert -o / cat:            %.2f\n", cs / ps
        printf "ratio convert -o --sync / cat+fsync: %.2f\n", ys / ss
        printf "ratio convert > / cat:             %.2f\n", ts / ps
        printf "decoded picture:                   %.1f MB; peak - picture: %.1f MB\n", pm, ck / 1024 - pm
        if (size == 2048 || size == 4096) {
            printf "time target (<= 1.2x cat):         %s\n", (cs / ps <= 1.2 ? "met" : "MISSED")
            printf "memory target (< picture + 64 MB): %s\n", (ck / 1024 < pm + 64 ? "met" : "MISSED")
        }
    }'
}

run_case 2048 5
run_case 4096 3
if [ "$huge" = 1 ]; then
    df -h "$work" | tail -1 | awk '{ print "free on " $6 ": " $4 }'
    run_case 9000 1
fi
