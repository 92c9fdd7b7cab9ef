#!/usr/bin/env bash
# The typical use of the real program, driven through the accessibility bus on a desktop of its
# own: typical_use.sh TILVRANE TILVRANE_CLI. The time limit ends every process of the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Debian's interpreter: the accessibility bindings (python3-pyatspi) are installed for it.
exec timeout -k 10 170 bash "$here/a11y_session.sh" /usr/bin/python3 "$here/typical_use.py" "$@"
