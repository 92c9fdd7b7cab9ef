#!/bin/sh
# Peak memory (maximum resident set) of tilvrane-cli's commands whose memory should follow what
# they need: the unmatched mask of colors and convert, a BMP through a pipe against the same
# file by name, check --json on long lists, and convert refusing lists longer than the table.
# Each line gives the peak beside what it may cost: the decoded picture (or the list files' size)
# plus 64 MB.
#
#   bench/cli_memory.sh [TILVRANE_CLI [WORK_DIR]]
#
# TILVRANE_CLI defaults to build/bin/tilvrane-cli, WORK_DIR to a new folder under /tmp (removed at
# the end). SIZES (default "4096x16384 16384x16384") are the pictures, 24-bit BMPs of the eleven
# built-in colours with a stripe of one unmatched colour; LIST_LINES (default 10000000) the
# length of the long lists. The 16384 x 16384 picture takes 805 MB on the disk and 1 GiB decoded.
set -eu

cli=${1:-build/bin/tilvrane-cli}
if [ ! -x "$cli" ]; then
    echo "no tilvrane-cli at $cli; build it first (cmake --build build --target tilvrane-cli)" >&2
    exit 2
fi
sizes=${SIZES:-4096x16384 16384x16384}
list_lines=${LIST_LINES:-10000000}
if [ -n "${2:-}" ]; then
    work=$2
    mkdir -p "$work"
    keep=1
else
    work=$(mktemp -d /tmp/tilvrane-memory-XXXXXX)
    keep=0
fi
cleanup() {
    rm -f "$work"/picture.bmp "$work"/map.xml "$work"/mask.png "$work"/report.txt "$work"/time.log
    rm -rf "$work"/lists "$work"/long
    if [ "$keep" = 0 ]; then
        rmdir "$work" 2>/dev/null || true
    fi
}
trap cleanup EXIT

"$(dirname "$0")/default_lists.sh" "$work/lists"

# A WIDTH x HEIGHT 24-bit bottom-up BMP: runs of the eleven built-in colours, and every 64th row
# one colour that no pair holds, so that the mask has holes. Written a row at a time.
make_picture() {
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
colors = [(204, 0, 51), (0, 102, 0), (0, 0, 0), (153, 153, 153), (153, 204, 255), (51, 102, 153),
          (0, 102, 255), (255, 255, 204), (102, 102, 102), (0, 204, 0), (0, 255, 0)]
stride = (width * 3 + 3) // 4 * 4
pattern = b"".join(bytes(colors[(i // 7) % 11]) for i in range(7 * 11 * 8))
wide = pattern * (width * 3 // len(pattern) + 2)
padding = b"\0" * (stride - width * 3)
hole = bytes((1, 2, 3)) * width + padding
with open(path, "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + stride * height, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835,
                        0, 0))
    for y in range(height):
        start = (y * 15) % len(pattern)
        f.write(hole if y % 64 == 0 else wide[start:start + width * 3] + padding)
PY
}

# Lists of `lines` lines each: items 1, 2, ... and colours 1, 2, ..., CR LF ended.
make_long_lists() {
    mkdir -p "$work/long"
    seq 1 "$1" | sed 's/$/\r/' > "$work/long/listId.txt"
    cp "$work/long/listId.txt" "$work/long/ListColor.txt"
}

# Runs a command under /usr/bin/time -v, its output to $work/report.txt; prints
# "peak_mb status". A failing command is measured too: its status tells how it ended.
peak() {
    status=0
    /usr/bin/time -v -o "$work/time.log" "$@" > "$work/report.txt" 2>&1 || status=$?
    awk -v status="$status" '/Maximum resident set size/ { peak = $NF }
        END { printf "%.1f %d\n", peak / 1024, status }' "$work/time.log"
}

# "what: peak MB (status), bound MB" where the bound is `base_mb` plus 64 MB.
report() {
    what=$1
    base_mb=$2
    shift 2
    set -- $(peak "$@")
    awk -v what="$what" -v mb="$1" -v st="$2" -v base="$base_mb" 'BEGIN {
        bound = base + 64
        printf "%-44s peak %8.1f MB, status %d; bound %.1f MB: %s\n", what, mb, st, bound,
            (mb <= bound ? "met" : "MISSED")
    }'
}

for size in $sizes; do
    width=${size%x*}
    height=${size#*x}
    make_picture "$width" "$height" "$work/picture.bmp"
    picture_mb=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.1f", w * h * 4 / 1048576 }')
    echo "== $width x $height picture ($picture_mb MB decoded)"
    report "convert -o FILE" "$picture_mb" \
        "$cli" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet
    report "convert -o FILE --unmatched MASK" "$picture_mb" \
        "$cli" convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet \
        --unmatched "$work/mask.png"
    report "colors" "$picture_mb" "$cli" colors "$work/picture.bmp" --lists "$work/lists"
    report "colors --mask MASK" "$picture_mb" \
        "$cli" colors "$work/picture.bmp" --lists "$work/lists" --mask "$work/mask.png"
    report "convert - (the BMP through a pipe)" "$picture_mb" \
        sh -c 'cat "$1" | "$2" convert - --lists "$3" -o "$4" --quiet' sh \
        "$work/picture.bmp" "$cli" "$work/lists" "$work/map.xml"
    # The masks once more with the address space limited to twice the picture, at least 2 GiB.
    limit_kb=$(awk -v mb="$picture_mb" 'BEGIN { kb = mb * 2048; printf "%d", (kb < 2097152 ? 2097152 : kb) }')
    limited() {
        status=0
        (ulimit -v "$limit_kb" && "$@" > /dev/null 2>&1) || status=$?
        echo "$status"
    }
    printf '%-44s status %d under ulimit -v %d\n' "convert --unmatched MASK" "$(limited "$cli" \
        convert "$work/picture.bmp" --lists "$work/lists" -o "$work/map.xml" --quiet \
        --unmatched "$work/mask.png")" "$limit_kb"
    printf '%-44s status %d under ulimit -v %d\n' "colors --mask MASK" "$(limited "$cli" \
        colors "$work/picture.bmp" --lists "$work/lists" --mask "$work/mask.png")" "$limit_kb"
    rm -f "$work/picture.bmp" "$work/map.xml" "$work/mask.png"
done

make_long_lists "$list_lines"
lists_mb=$(du -bc "$work/long/listId.txt" "$work/long/ListColor.txt" | awk 'END { printf "%.1f", $1 / 1048576 }')
echo "== lists of $list_lines lines each ($lists_mb MB in both files)"
report "check" "$lists_mb" "$cli" check --lists "$work/long"
report "check --json" "$lists_mb" "$cli" check --json --lists "$work/long"
make_picture 16 16 "$work/picture.bmp"
report "convert (refused: more pairs than the table)" "$lists_mb" \
    "$cli" convert "$work/picture.bmp" --lists "$work/long" -o "$work/map.xml" --quiet
report "colors (refused: more pairs than the table)" "$lists_mb" \
    "$cli" colors "$work/picture.bmp" --lists "$work/long"
