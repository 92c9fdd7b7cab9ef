#!/usr/bin/env bash
# Runs one command on a desktop of its own, as an assistive tool sees one: a virtual X server, a
# D-Bus session and the accessibility bus. `a11y_session.sh COMMAND [ARGS...]` exits with the
# command's status and ends the buses and the X server it started.
set -euo pipefail

# For both runs of this script: the first starts the X server, the second (inside the D-Bus
# session) the accessibility bus.

# Ends process $1: asks it to go, gives it up to 5 s, then kills it.
stop_pid() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
}

# Runs the command after $1 every 0.1 s, for up to 10 s and while process $1 lives, until it
# succeeds; fails if it never does.
wait_for() {
    local pid=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

if [[ -z "${TILVRANE_IN_A11Y_SESSION:-}" ]]; then
    for tool in Xvfb dbus-run-session dbus-send xdotool import; do
        command -v "$tool" >/dev/null ||
            { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
    done
    # The X server picks a free display number itself and tells it when it is ready, so runs one
    # right after another never meet a server that is still shutting down on the same number. It
    # never resets: a reset when the accessibility bus launcher lets go of the display would
    # refuse the program's connection if both happened at once.
    x_dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$x_dir/display" \
        >"$x_dir/log" 2>&1 </dev/null &
    x_pid=$!
    trap 'stop_pid "$x_pid"; rm -rf "$x_dir"' EXIT
    if ! wait_for "$x_pid" test -s "$x_dir/display"; then
        echo "the virtual X server did not start within 10 s:" >&2
        cat "$x_dir/log" >&2
        exit 1
    fi
    status=0
    env TILVRANE_IN_A11Y_SESSION=1 DISPLAY=":$(tr -d '[:space:]' <"$x_dir/display")" \
        dbus-run-session -- bash "$0" "$@" || status=$?
    if [[ $status -ne 0 && -s "$x_dir/log" ]]; then
        echo "virtual X server log:" >&2
        cat "$x_dir/log" >&2
    fi
    exit "$status"
fi

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x "$candidate" ]] && { launcher=$candidate; break; }
done
[[ -n "$launcher" ]] || { echo "at-spi-bus-launcher not found (package at-spi2-core)" >&2; exit 1; }

log=$(mktemp)
# The launcher and the buses it starts write to a file, never to the caller's pipes, so nothing
# they leave behind can keep a test runner waiting for end of output.
"$launcher" --launch-immediately >"$log" 2>&1 </dev/null &
launcher_pid=$!
trap 'stop_pid "$launcher_pid"; rm -f "$log"' EXIT

a11y_bus_up() {
    dbus-send --session --print-reply=literal --reply-timeout=1000 --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
        grep -q true
}
if ! wait_for "$launcher_pid" a11y_bus_up; then
    echo "the accessibility bus did not come up within 10 s:" >&2
    cat "$log" >&2
    exit 1
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
