#!/usr/bin/env bash
# tilvrane-cli's manual page against the program's own --help: a section for every command and
# every command within one (palette export, palette import), each option that command's help
# names, and the PNG input that the main help announces.
#
#   tests/packaging/man_page_test.sh TILVRANE_CLI MANUAL_PAGE_GZ
set -euo pipefail
cli=$1
page=$(MANWIDTH=400 man -l "$2" 2>/dev/null | col -b)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

commands_of() {
    "$cli" "$@" --help | awk '/^Subcommands:/ { inside = 1; next } inside && /^  [a-z]/ { print $1 } inside && /^$/ { exit }'
}

check() {
    grep -qxE "   $*" <<<"$page" || fail "no section \"$*\""
    grep -qF -- "tilvrane-cli $* " <<<"$page" || fail "no usage line for \"$*\""
    local option
    for option in $("$cli" "$@" --help | grep -oE -- '^ +(-[A-Za-z],)?--[a-z][-a-z]*' | sed 's/.*,//; s/ //g'); do
        awk -v title="   $*" -v option="$option" '
            $0 == title { inside = 1; next }
            inside && /^   [a-z]/ { exit }
            inside && index($0, option) { found = 1 }
            END { exit !found }' <<<"$page" || fail "\"$*\" lacks $option"
    done
    local command
    for command in $(commands_of "$@"); do
        check "$@" "$command"
    done
}

for command in $(commands_of); do
    check "$command"
done
grep -q "BMP or PNG" <<<"$page" || fail "PNG input is not named"
[[ $failures -eq 0 ]] || exit 1
echo "the manual page covers every command of --help"
