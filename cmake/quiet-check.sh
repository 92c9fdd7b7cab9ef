#!/usr/bin/env bash
# Runs a checking tool and fails when it fails or says anything: warnings count as failures.
set -uo pipefail
output=$("$@" 2>&1)
status=$?
[[ -n "$output" ]] && echo "$output"
[[ $status -eq 0 && -z "$output" ]]
