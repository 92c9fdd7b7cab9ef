#!/usr/bin/env bash
# What the page edition needs that a Debian machine lacks, installed with apt-get:
#
#   scripts/web-deps.sh build DIR   emscripten, and the sources of zlib and libspng unpacked in DIR
#                                   (from Debian's source packages, scripts/source-entries.sh)
#   scripts/web-deps.sh test        that, and for the page's tests node and npm, Debian's three
#                                   browser engines (Chromium, Firefox ESR, WebKitGTK's WebDriver
#                                   and MiniBrowser) and Xvfb for WebKit's window
set -euo pipefail

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

install_missing() {
    local missing=()
    for p in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

# Unpacks Debian's source package $1 into DIR/$1 unless it is there.
fetch_source() {
    local name=$1 dir=$2
    [[ -f "$dir/$name/.unpacked" ]] && return 0
    rm -rf "${dir:?}/$name" "$dir/$name.work"
    mkdir -p "$dir/$name.work"
    # The newest version first; a mirror may lack some (security updates' sources, say).
    local version fetched=
    for version in $(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -u -r -V); do
        if (cd "$dir/$name.work" && apt-get source -qq "$name=$version" >/dev/null 2>&1); then
            fetched=$version
            break
        fi
        rm -rf "${dir:?}/$name.work" && mkdir -p "$dir/$name.work"
    done
    [[ -n $fetched ]] || { echo "cannot fetch the source package $name" >&2; exit 1; }
    local unpacked
    unpacked=$(find "$dir/$name.work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir/$name"
    rm -rf "$dir/$name.work"
    touch "$dir/$name/.unpacked"
}

case ${1:-} in
build)
    [[ $# -eq 2 ]] || { echo "usage: $0 build DIR" >&2; exit 2; }
    install_missing emscripten dpkg-dev cmake make
    # npm installs the bundler of the one-file page; Debian's only when none is there.
    command -v npm >/dev/null || install_missing nodejs npm
    "$(dirname "$0")/source-entries.sh" zlib
    mkdir -p "$2"
    fetch_source zlib "$2"
    fetch_source libspng "$2"
    ;;
test)
    # bubblewrap and xdg-dbus-proxy make WebKit's web process sandbox for a normal user.
    install_missing emscripten chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 \
        bubblewrap xdg-dbus-proxy xvfb xauth
    # Node.js and npm may come from elsewhere than Debian; Debian's are taken for what is missing.
    command -v node >/dev/null || install_missing nodejs
    command -v npm >/dev/null || install_missing npm
    ;;
*)
    echo "usage: $0 build DIR | test" >&2
    exit 2
    ;;
esac
