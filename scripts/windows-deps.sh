#!/usr/bin/env bash
# Fills PREFIX with what the Windows build links besides mingw-w64's own libraries, all built with
# cmake/mingw-w64-x86_64.cmake:
#   libspng, static, from Debian's source package of the version the Linux build uses (fetched
#     as scripts/source-entries.sh lets apt);
#   GoogleTest, static, from the sources Debian ships in /usr/src/googletest (with "tests");
#   CLI11 and nlohmann-json, which are headers only, copied with their CMake package files.
#
#   scripts/windows-deps.sh PREFIX [tests]
set -euo pipefail

prefix=$(realpath -m "$1")
with_tests=${2:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
mingw_root=/usr/x86_64-w64-mingw32
jobs=${JOBS:-$(nproc)}
mkdir -p "$prefix/src"

configure_for_windows() {
    local source=$1 build=$2
    shift 2
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
}

if [[ ! -f $prefix/lib/libspng_static.a ]]; then
    version=$(dpkg-query -W -f='${Version}' libspng-dev 2>/dev/null || true)
    "$source_dir/scripts/source-entries.sh" libspng
    rm -rf "$prefix/src/spng" "$prefix/src/spng-build" && mkdir -p "$prefix/src/spng"
    (cd "$prefix/src/spng" && apt-get source -qq "libspng${version:+=$version}" 2>&1 |
        grep -v '^W: Download is performed unsandboxed' || true)
    spng_source=$(find "$prefix/src/spng" -mindepth 1 -maxdepth 1 -type d -name 'libspng-*')
    [[ -n $spng_source ]] || { echo "apt-get source libspng gave no sources" >&2; exit 1; }
    # As Debian builds it: no architecture-specific code paths. Only the static library is built
    # (its build files need the shared one configured too).
    configure_for_windows "$spng_source" "$prefix/src/spng-build" -DBUILD_EXAMPLES=OFF \
        -DENABLE_OPT=OFF -DZLIB_LIBRARY="$mingw_root/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$mingw_root/include"
    cmake --build "$prefix/src/spng-build" -j "$jobs" --target spng_static >/dev/null
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$spng_source/spng/spng.h" "$prefix/include/"
    cp "$prefix/src/spng-build/libspng_static.a" "$prefix/lib/"
fi

# The static library under the name the project asks pkg-config for, with zlib's static library
# beside it, where the link finds it before zlib's DLL import library.
mkdir -p "$prefix/lib/pkgconfig"
cp -a "$mingw_root/lib/libz.a" "$prefix/lib/"
cat >"$prefix/lib/pkgconfig/spng.pc" <<PC
Name: spng
Description: PNG decoding and encoding library, static, for Windows
Version: $(basename "$prefix"/src/spng/libspng-* | sed 's/^libspng-//')
Libs: -L$prefix/lib -lspng_static -lz
Cflags: -I$prefix/include -DSPNG_STATIC
PC

for package in CLI11 nlohmann_json; do
    mkdir -p "$prefix/share/cmake"
    cp -a "/usr/share/cmake/$package" "$prefix/share/cmake/"
done
mkdir -p "$prefix/include"
cp -a /usr/include/CLI /usr/include/nlohmann "$prefix/include/"

if [[ $with_tests == tests && ! -f $prefix/lib/libgtest.a ]]; then
    configure_for_windows /usr/src/googletest "$prefix/src/googletest-build" -DBUILD_GMOCK=ON
    cmake --build "$prefix/src/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$prefix/src/googletest-build" >/dev/null
fi
