#!/bin/sh
# The window with list files far beyond the table's 1000 pairs: 10 million item lines and as many
# colour lines, and a list of one 10 MB line. Prints the time to open the window and the options
# panel and the peak memory beside the size of the files. Targets: each under 1 s, memory at most
# twice the files plus 64 MB.
#
#   bench/window_lists.sh [BUILD_DIR]
set -eu
build=${1:-build}
work=$(mktemp -d /tmp/tilvrane-lists-XXXXXX)
trap 'rm -rf "$work"' EXIT

run() {
    label=$1
    files_mb=$(du -cm "$work"/listId.txt "$work"/ListColor.txt | tail -1 | cut -f1)
    QT_QPA_PLATFORM=offscreen "$build/bin/window_lists" "$work" | tr '\n' ' ' |
        awk -v label="$label" -v files="$files_mb" '{
            for (i = 1; i < NF; i += 2) f[$i] = $(i + 1)
            printf "| %s | %d | %.3f | %.3f | %.1f | %d |\n", label, files, f["open_seconds"],
                f["options_seconds"], f["peak_mb"], 2 * files + 64
        }'
}

echo "| Lists | Files MB | Open s | Options s | Peak MB | 2 x files + 64 MB |"
echo "|---|---:|---:|---:|---:|---:|"
seq 1 10000000 | sed 's/$/\r/' > "$work/listId.txt"
seq 255 10000254 | sed 's/$/\r/' > "$work/ListColor.txt"
run "10 million lines each"
head -c 10000000 /dev/zero | tr '\0' '7' > "$work/listId.txt"
printf '\r\n' >> "$work/listId.txt"
printf '255\r\n' > "$work/ListColor.txt"
run "one line of 10 MB"
