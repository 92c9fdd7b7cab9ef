#!/usr/bin/env bash
# Runs a Windows program under Wine without a display or questions: the Wine folder is
# $WINEPREFIX, or wine/ in the current build tree (CMake runs tests inside the tree), made on first
# use. Wine's own messages are silenced; the program's standard streams and exit status pass through.
set -euo pipefail
if [[ -z ${WINEPREFIX:-} ]]; then
    tree=$PWD
    while [[ $tree != / && ! -f $tree/CMakeCache.txt ]]; do
        tree=$(dirname "$tree")
    done
    [[ -f $tree/CMakeCache.txt ]] || tree=$PWD
    export WINEPREFIX=$tree/wine
fi
export WINEDEBUG=-all
# Wine spells Windows file names in the locale's character set: UTF-8, whatever the caller's.
export LC_ALL=C.UTF-8
# No downloads of Wine's .NET or browser parts, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
