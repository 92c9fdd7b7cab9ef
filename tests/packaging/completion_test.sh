#!/usr/bin/env bash
# The bash completion of tilvrane-cli, as bash-completion runs it, against the built program:
# each case types a command line and names what must be offered (and what must not).
#
#   tests/packaging/completion_test.sh COMPLETION_FILE TILVRANE_CLI
set -uo pipefail
completion=$1
PATH=$(cd "$(dirname "$2")" && pwd):$PATH
source /usr/share/bash-completion/bash_completion || exit 1
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch map.bmp photo.PNG photo.png listId.txt colours.gpl table.act notes.md
mkdir lists

failures=0
# expect WORDS... gives OFFERED... [! NOT-OFFERED...]
expect() {
    local typed=()
    while [[ $1 != gives ]]; do
        typed+=("$1")
        shift
    done
    shift
    COMP_WORDS=(tilvrane-cli "${typed[@]}")
    COMP_CWORD=${#typed[@]}
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tilvrane_cli
    local offered=" ${COMPREPLY[*]} " want=yes word
    for word in "$@"; do
        if [[ $word == ! ]]; then
            want=no
        elif [[ $want == yes && $offered != *" $word "* ]]; then
            echo "FAIL: [${typed[*]}] offers ${COMPREPLY[*]:-nothing}, not $word" >&2
            failures=$((failures + 1))
        elif [[ $want == no && $offered == *" $word "* ]]; then
            echo "FAIL: [${typed[*]}] offers $word" >&2
            failures=$((failures + 1))
        fi
    done
}

expect "" gives convert colors check decode info palette ! map.bmp
expect - gives --help --version
expect palette "" gives export import ! convert
expect palette im gives import ! export
expect convert "" gives map.bmp photo.png photo.PNG lists ! listId.txt notes.md
expect colors "" gives map.bmp photo.png ! colours.gpl
expect convert --q gives --quiet ! --help
expect convert -o "" gives notes.md map.bmp
expect convert --unmatched "" gives photo.png ! map.bmp
expect convert --lists "" gives lists ! map.bmp
expect convert --items "" gives listId.txt ! map.bmp
expect convert -j "" gives ! map.bmp
expect convert -q "" gives map.bmp
expect palette export -o "" gives colours.gpl table.act ! map.bmp
expect palette export -- gives --output --lists --items --colors
expect palette import "" gives colours.gpl ! map.bmp table.act
[[ $failures -eq 0 ]] || exit 1
echo "completion cases pass"
