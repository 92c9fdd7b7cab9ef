#!/bin/sh
# Writes the eleven built-in pairs as the two list files into the folder DIR, as the window saves
# them, so that benchmarks name a list folder that holds its files.
#
#   bench/default_lists.sh DIR
set -eu
mkdir -p "$1"
printf '%s\r\n' 4608 2767 101 724 231 351 598 671 918 4756 6353 > "$1/listId.txt"
printf '%s\r\n' 13369395 26112 0 10066329 10079487 3368601 26367 16777164 6710886 52224 65280 \
    > "$1/ListColor.txt"
