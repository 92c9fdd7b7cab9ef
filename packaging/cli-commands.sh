#!/usr/bin/env bash
# Writes, for help2man's --include, a COMMANDS section holding each tilvrane-cli command's own
# --help, the commands taken from the program's --help.
#
#   packaging/cli-commands.sh TILVRANE_CLI OUTPUT
set -euo pipefail
cli=$1
output=$2

commands=$("$cli" --help | awk '/^Subcommands:/ { inside = 1; next } inside && /^  [a-z]/ { print $1 } inside && /^$/ { exit }')
{
    echo "[COMMANDS]"
    for command in $commands; do
        echo ".SS $command"
        echo ".nf"
        # The options, without the footer that the main help already has; backslashes and lines
        # that start with a dot or a quote would read as roff.
        "$cli" "$command" --help | awk '/^Options:/ { options = 1 } options && /^$/ { exit } { print }' |
            sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
        echo ".fi"
    done
} >"$output"
