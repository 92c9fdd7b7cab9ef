#!/usr/bin/env bash
# tilvrane-cli.exe interrupted under Wine while it writes a document: the temporary file goes, the
# old document stays whole, and the program ends with the status of Ctrl-C (0xC000013A, of which
# a POSIX parent sees the low byte). Wine hands an interrupt to a Windows program as Ctrl-C.
#
#   windows_interrupt.sh WINE-RUN TILVRANE-CLI.EXE
set -euo pipefail
wine_run=$1
program=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# 2048 x 2048 pixels, every one a tile, so that writing takes far longer than noticing it began.
python3 - <<'PY'
import struct
side = 2048
row = bytes([0xCC, 0x00, 0x33]) * side
data = row * side
head = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open("p.bmp", "wb").write(head + info + data)
PY
echo "an older document" >map.xml

"$wine_run" "$program" convert p.bmp -o map.xml 2>err.txt &
child=$!
for _ in $(seq 2000); do
    compgen -G 'map.xml.tmp-*' >/dev/null && break
    kill -0 "$child" 2>/dev/null || break
    sleep 0.01
done
compgen -G 'map.xml.tmp-*' >/dev/null || { echo "the conversion ended before it could be interrupted"; exit 1; }
kill -INT "$child"
status=0
wait "$child" || status=$?

fail=0
[[ $status -eq $((0xC000013A & 0xFF)) ]] || { echo "exit status $status"; fail=1; }
[[ $(ls) == $'err.txt\nmap.xml\np.bmp' ]] || { echo "left behind:" $(ls); fail=1; }
[[ $(cat map.xml) == "an older document" ]] || { echo "map.xml changed"; fail=1; }
exit $fail
