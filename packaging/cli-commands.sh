#!/usr/bin/env bash
# Writes, for help2man's --include, a COMMANDS section holding each tilvrane-cli command's own
# --help, the commands taken from the program's --help and, for a command that holds commands of
# its own (palette), from that command's --help in turn.
#
#   packaging/cli-commands.sh TILVRANE_CLI OUTPUT
set -euo pipefail
cli=$1
output=$2

# The commands that `tilvrane-cli PATH... --help` lists, one a line.
commands_of() {
    "$cli" "$@" --help | awk '/^Subcommands:/ { inside = 1; next } inside && /^  [a-z]/ { print $1 } inside && /^$/ { exit }'
}

# A section for the command PATH..., then one for each command within it.
section() {
    echo ".SS $*"
    echo ".nf"
    # The usage, positionals, options and the commands within, without the footer that the main
    # help already has; backslashes and lines that start with a dot or a quote would read as roff.
    "$cli" "$@" --help | awk '
        /^(Positionals|Options|Subcommands):/ { body = 1; if (blank) print ""; blank = 0 }
        body && /^$/ { blank = 1; next }
        blank { exit }
        { print }' |
        sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
    echo ".fi"
    local command
    for command in $(commands_of "$@"); do
        section "$@" "$command"
    done
}

{
    echo "[COMMANDS]"
    for command in $(commands_of); do
        section "$command"
    done
} >"$output"
