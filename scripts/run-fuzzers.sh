#!/usr/bin/env bash
# Runs every libFuzzer target of a FUZZ=ON build for a bounded time each, starting from its seed
# corpus. A crash, leak or sanitizer report fails the run. Inputs that reach new code are merged
# into the seed corpus, so a developer can commit them.
set -euo pipefail
build=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

status=0
for fuzzer in "$build"/bin/fuzz_*; do
    name=$(basename "$fuzzer")
    seeds="$root/fuzz/corpus/$name"
    found=$(mktemp -d)
    artifacts=$(mktemp -d)
    echo "== $name: ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$found" "$seeds" 2>"$found.log"; then
        tail -n 40 "$found.log"
        echo "$name failed; the input that failed is in $artifacts" >&2
        status=1
        continue
    fi
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$found.log" || true
    "$fuzzer" -merge=1 "$seeds" "$found" 2>/dev/null >/dev/null
    rm -rf "$found" "$found.log" "$artifacts"
done
exit $status
