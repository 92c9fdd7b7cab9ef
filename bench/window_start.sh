#!/bin/sh
# The window's Start against the converter, in one run: the user's whole path in the real window
# (bench/window_path: click to time box, jump to the last line, "Save File") beside
# `tilvrane-cli convert -o FILE` of the same picture and lists, then both again while another
# process keeps one core busy (the busy state lowers the window's thread priority).
#
#   bench/window_start.sh [--huge] [BUILD_DIR [WORK_DIR]]
#
# BUILD_DIR defaults to build (it needs bin/window_path and bin/tilvrane-cli), WORK_DIR to a new
# folder under /tmp. The picture is 2048 x 2048 with every pixel one of the eleven built-in
# colours; --huge adds 9000 x 9000 (about 3.5 GB of XML: check the room on the disk first).
# Targets: Start within 2x of convert; at 9000 x 9000 also peak memory at most twice the decoded
# picture plus 100 MB, the jump under 10 ms and Save within 1.5x of convert. Save File always
# waits until the document is on the disk, so it is also set beside convert --sync.
set -eu

huge=0
if [ "${1:-}" = "--huge" ]; then
    huge=1
    shift
fi
build=${1:-build}
for program in window_path tilvrane-cli; do
    if [ ! -x "$build/bin/$program" ]; then
        echo "no $build/bin/$program; build it first" >&2
        exit 2
    fi
done
work=${2:-$(mktemp -d /tmp/tilvrane-window-XXXXXX)}
"$(dirname "$0")/default_lists.sh" "$work/lists"
busy_pid=
cleanup() {
    [ -n "$busy_pid" ] && kill "$busy_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Seconds and peak kilobytes of one converter run, after a sync so that earlier writes are not
# charged to it; extra options (--sync) follow the command.
convert_once() {
    sync
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/peak" "$build/bin/tilvrane-cli" convert "$work/picture.bmp" \
        --lists "$work/lists" -o "$work/cli.xml" --quiet "$@"
    end=$(date +%s%N)
    echo "$(( end - start ))" "$(cat "$work/peak")" | awk '{ printf "%.4f %.1f\n", $1 / 1e9, $2 / 1024 }'
}

# The figures of one window run, as "name value" lines.
window_once() {
    sync
    QT_QPA_PLATFORM=offscreen "$build/bin/window_path" "$work/picture.bmp" "$work/lists" \
        "$work/window.xml"
}

best_of() { # runs, command; prints the line with the lowest first field
    n=$1
    shift
    i=0
    while [ "$i" -lt "$n" ]; do
        "$@"
        i=$((i + 1))
    done | sort -n | head -1
}

run_case() {
    size=$1
    runs=$2
    label=$3
    python3 "$(dirname "$0")/make_picture.py" "$size" "$work/picture.bmp"
    set -- $(best_of "$runs" convert_once --sync)
    synced_s=$1
    set -- $(best_of "$runs" convert_once)
    convert_s=$1
    convert_mb=$2
    rm -f "$work/window.xml"
    # The best window run by its Start time.
    window=$(i=0; while [ "$i" -lt "$runs" ]; do
        window_once | tr '\n' ' '
        echo
        i=$((i + 1))
    done | sort -k4 -n | head -1)
    cmp -s "$work/cli.xml" "$work/window.xml" || { echo "the window saved other bytes" >&2; exit 1; }
    echo "$window" | awk -v size="$size" -v cs="$convert_s" -v cm="$convert_mb" -v label="$label" \
        -v ys="$synced_s" '{
        for (i = 1; i < NF; i += 2) f[$i] = $(i + 1)
        picture = size * size * 4 / 1048576
        printf "| %d x %d%s | %.3f | %.3f | %.2f | %.1f | %.1f | %.1f | %.2f | %.3f | %.2f | %.3f | %.2f |\n",
            size, size, label, f["start_seconds"], cs, f["start_seconds"] / cs, f["peak_mb"],
            2 * picture + 100, cm, f["jump_ms"], f["save_seconds"], f["save_seconds"] / cs, ys,
            f["save_seconds"] / ys
    }'
    rm -f "$work/picture.bmp" "$work/cli.xml" "$work/window.xml"
}

echo "| Picture | Start s | convert -o s | Start / convert | Window peak MB | 2 x picture + 100 MB | convert peak MB | Jump to last line ms | Save File s | Save / convert | convert -o --sync s | Save / convert --sync |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
run_case 2048 5 ""
if [ "$huge" = 1 ]; then
    run_case 9000 1 ""
fi
yes > /dev/null &
busy_pid=$!
run_case 2048 5 ", one core busy"
if [ "$huge" = 1 ]; then
    run_case 9000 1 ", one core busy"
fi
