#!/usr/bin/env bash
# Runs a program as a normal user: as "nobody" when started by root (which ignores permissions),
# as the caller otherwise.
#
#   cmake/as-normal-user.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    exec "$@"
fi
# A home of its own, so that nothing the command does lands in root's or nobody's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown nobody: "$home"
# The program runs from a copy there: the tree it was built in may be closed to others, as root's
# own home is on Debian.
source=$(command -v -- "$1") || { echo "$0: no program $1" >&2; exit 127; }
program=$home/$(basename "$source")
cp "$source" "$program"
shift
# RLIMIT_NICE raised where root may raise it, so that the user may give back a priority it lowered.
limit=()
if prlimit --nice=20 true 2>/dev/null; then
    limit=(prlimit --nice=20)
fi
"${limit[@]}" env -u XDG_DATA_HOME HOME="$home" TMPDIR=/tmp \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$program" "$@"
