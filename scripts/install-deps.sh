#!/usr/bin/env bash
# Installs with apt-get what the machine lacks of one set of packages:
#
#   scripts/install-deps.sh run     building, running and installing the two programs (make run)
#   scripts/install-deps.sh [test]  that, and the tests, fuzzing, the benchmark programs and the
#                                   package checks (make test, make fuzz, make package and
#                                   make release)
#   scripts/install-deps.sh bench   that, and the tools that time and plot (bench/run_all.py)
#   scripts/install-deps.sh windows tilvrane-cli for Windows, built with mingw-w64 and tested
#                                   under Wine (make windows, make windows-tests)
set -euo pipefail

run_packages=(
    cmake make g++ pkg-config
    qt6-base-dev
    libcli11-dev nlohmann-json3-dev libspng-dev
    help2man # tilvrane-cli's manual page, made from its --help
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-liberation
    xvfb xauth xdotool
    libxcb1-dev # the pointer test moves the pointer through Qt's own connection to the X server
    at-spi2-core dbus-x11 python3-pyatspi imagemagick
    dpkg-dev file fakeroot lintian desktop-file-utils appstream # make package and its checks
    zip unzip # make release and its checks
    bash-completion # the completion test
)
# libspng comes as Debian's source package (apt-get source, which needs dpkg-dev), GoogleTest as
# the sources in /usr/src/googletest; both are built for Windows by scripts/windows-deps.sh.
windows_packages=(
    cmake make pkg-config libcli11-dev nlohmann-json3-dev googletest dpkg-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64
    icoutils # the program's icon, made from the PNGs
)

bench_packages=(
    gnuplot-nox hyperfine python3-numpy time # with imagemagick from the test set
)

case ${1:-test} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
*)
    echo "usage: $0 run|test|bench|windows" >&2
    exit 2
    ;;
esac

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
