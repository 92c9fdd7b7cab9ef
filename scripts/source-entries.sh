#!/usr/bin/env bash
# Makes `apt-get source PACKAGE` work: when apt knows no source package for it, a deb-src entry is
# added beside every deb entry of the machine's own archives, with the same options (the key that
# signs the archive among them), so that sources come from where the binary packages come from.
#
#   scripts/source-entries.sh PACKAGE
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 PACKAGE" >&2; exit 2; }
package=$1
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# An earlier set-up for the Windows build wrote this entry without the archive's key: where the
# machine's entries name their key, apt then refuses to read any of its sources.
stale=/etc/apt/sources.list.d/tilvrane-windows-src.list
if [[ -f $stale ]]; then
    "${sudo_cmd[@]}" rm -f "$stale"
fi

if apt-get source --print-uris -qq "$package" >/dev/null 2>&1; then
    exit 0
fi
list=/etc/apt/sources.list.d/tilvrane-deb-src.sources
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$list" ]] || continue
    sed -n 's/^Types:[[:space:]]*deb$/Types: deb-src/; p' "$f" >>"$tmp"
    echo >>"$tmp"
done
if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tilvrane-deb-src.list >/dev/null || true
fi
if grep -q '^Types: deb-src' "$tmp"; then
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"
fi
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
