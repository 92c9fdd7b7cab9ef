#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests and the benchmarks need and the machine lacks.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    libcli11-dev nlohmann-json3-dev libspng-dev
    fonts-liberation
    xvfb xauth xdotool
    at-spi2-core dbus-x11 python3-pyatspi imagemagick
    gnuplot-nox hyperfine python3-numpy time # bench/run-all.sh, with imagemagick
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
