#!/usr/bin/env bash
# The window's command line as a user types it: --help and --version answer on standard output
# without a display, a wrong option or a second picture is refused with status 2 before any
# window opens, and a picture argument still reaches Load image (a missing one is reported in a
# box, on a virtual X server).
#
#   tests/app/command_line_test.sh TILVRANE VERSION
set -euo pipefail
program=$1
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the program with no display at all; sets status, out and err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for option in --help -h; do
    run "$option"
    [[ $status -eq 0 ]] || fail "$option ended with status $status"
    grep -qE '^Usage: .*tilvrane \[options\] \[PICTURE\]$' <<<"$out" || fail "$option printed: $out"
    grep -qF -- '--version' <<<"$out" || fail "$option does not name --version"
    [[ -z "$err" ]] || fail "$option wrote to standard error: $err"
done

for option in --version -v; do
    run "$option"
    [[ $status -eq 0 && "$out" == "tilvrane $version" && -z "$err" ]] ||
        fail "$option: status $status, printed '$out', error '$err'"
done

refused() {
    local expected=$1
    shift
    run "$@"
    [[ $status -eq 2 ]] || fail "$* ended with status $status"
    [[ -z "$out" ]] || fail "$* printed: $out"
    grep -qF -- "tilvrane: $expected" <<<"$err" || fail "$* said: $err"
    grep -qF -- "tilvrane --help" <<<"$err" || fail "$* does not point to --help"
}
refused "Unknown option 'bogus'." --bogus
refused "Unknown option 'platform'." -platform offscreen
refused "Unknown option 'x'." map.bmp -x
refused "One picture at most." one.bmp two.bmp

# A picture argument opens the window and loads the picture: a missing one gets its box.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
cp "$program" "$work/tilvrane"
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    QT_QPA_PLATFORM=xcb ./tilvrane missing.bmp >/dev/null 2>&1 &
    pid=$!
    found=$(timeout 20 xdotool search --sync --name "^Tilvrane\$" | head -n 1) || true
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [[ -n "$found" ]]' || fail "tilvrane missing.bmp showed no box"
grep -qF "pictureFolder=$work" "$work/config/tilvrane/Tilvrane.conf" ||
    fail "the picture's folder is not remembered in the settings file"

[[ $failures -eq 0 ]] || exit 1
echo "--help, --version, wrong usage and a picture argument behave as a user expects"
