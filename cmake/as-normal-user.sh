#!/usr/bin/env bash
# Runs a command as a normal user: as "nobody" when started by root (which ignores permissions),
# as the caller otherwise. The command's folder must be readable by everyone.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    exec "$@"
fi
# A home of its own, so that nothing the command does lands in root's or nobody's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown nobody: "$home"
# RLIMIT_NICE raised where root may raise it, so that the user may give back a priority it lowered.
limit=()
if prlimit --nice=20 true 2>/dev/null; then
    limit=(prlimit --nice=20)
fi
"${limit[@]}" env -u XDG_DATA_HOME HOME="$home" TMPDIR=/tmp \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
