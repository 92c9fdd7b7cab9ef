#!/usr/bin/env bash
# The real program in a virtual X server, started from a fresh copy of its folder: its window
# appears under its title, a click on "Close" ends it, and both list files then hold the eleven
# default lines.
set -euo pipefail
program=$1

if [[ -z "${TILVRANE_IN_XVFB:-}" ]]; then
    exec env TILVRANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/tilvrane"
cd "$work"

./tilvrane &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Tilvrane Lite \(By Quorvek\)$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The bottom bar is 34 pixels high; "Close" is the fifth of five equal buttons in it.
slot=$((WIDTH / 5))
xdotool mousemove --window "$window" $((4 * slot + slot / 2)) $((HEIGHT - 17)) click 1
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the program did not end after a click on Close" >&2
    exit 1
fi
wait "$pid"

expected_items=$'4608\r\n2767\r\n101\r\n724\r\n231\r\n351\r\n598\r\n671\r\n918\r\n4756\r\n6353\r\n'
expected_colors=$'13369395\r\n26112\r\n0\r\n10066329\r\n10079487\r\n3368601\r\n26367\r\n16777164\r\n6710886\r\n52224\r\n65280\r\n'
[[ "$(cat listId.txt; echo .)" == "${expected_items}." ]] || { echo "listId.txt differs" >&2; exit 1; }
[[ "$(cat ListColor.txt; echo .)" == "${expected_colors}." ]] || { echo "ListColor.txt differs" >&2; exit 1; }
echo "window appeared, Close ended the program, both list files written"
