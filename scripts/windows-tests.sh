#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine:
#
#   scripts/windows-tests.sh BUILD_TREE JOBS
#
# A Wine process now and then stalls on start or exit, and with it every process of the same Wine
# folder. So a test that has not ended after its time fails, and when any test failed, Wine's
# server for the folder is stopped and the failed tests run once more, one at a time. A test that
# fails both times fails the run.
set -euo pipefail
tree=$(realpath "$1")
jobs=$2
export WINEPREFIX=$tree/wine

run() {
    ctest --test-dir "$tree" --output-on-failure --timeout 180 "$@"
}

run -j "$jobs" && exit 0
echo "Some tests failed under Wine; stopping Wine's server and running them again."
/usr/lib/wine/wineserver -k 2>/dev/null || true
run -j 1 --rerun-failed
