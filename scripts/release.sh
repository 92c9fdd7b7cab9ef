#!/usr/bin/env bash
# Writes the release archives into OUT from what the three builds made:
#
#   tilvrane-VERSION-windows-x86_64.zip  tilvrane-VERSION/: tilvrane-cli.exe, tilvrane.html, and
#                                        README.txt, LICENSE.txt and cli-workflow.txt in CR LF
#   tilvrane-VERSION-page.zip            tilvrane-VERSION-page/: tilvrane.html, README.txt and
#                                        LICENSE.txt, for macOS and every other browser
#   tilvrane_VERSION-N_amd64.deb         the Debian package from BUILD, as `make package` made it
#   SHA256SUMS                           of the three
#
#   scripts/release.sh OUT BUILD EXE PAGE
#
# VERSION is the project's version in BUILD. Every file in an archive has the time of the last
# commit (or SOURCE_DATE_EPOCH) and no owner, so that the same sources give the same archives.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1") build=$2 exe=$3 page=$4

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
deb=$(ls -t "$build"/tilvrane_"$version"-*_amd64.deb 2>/dev/null | head -n 1)
for input in "$exe" "$page" "$deb"; do
    [[ -f $input ]] || { echo "missing ${input:-the Debian package in $build}" >&2; exit 1; }
done
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
    stat -c %Y "$root/CMakeLists.txt")}

rm -rf "$out" && mkdir -p "$out"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

# A text for Notepad: the version filled in, CR LF after every line.
text() {
    sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"
}

# Zips the folder DIR of the staging area into OUT/NAME, its files in name order.
archive() {
    local dir=$1 name=$2
    find "$staging/$dir" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    find "$staging/$dir" -name '*.exe' -exec chmod 755 {} +
    find "$staging/$dir" -exec touch -h -d "@$epoch" {} +
    # zip keeps times as local time: UTC, so that every machine writes the same bytes.
    (cd "$staging" && find "$dir" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$out/$name")
}

windows=tilvrane-$version
mkdir "$staging/$windows"
cp "$exe" "$page" "$staging/$windows/"
text "$root/packaging/release/windows-README.txt" "$staging/$windows/README.txt"
text "$root/LICENSE" "$staging/$windows/LICENSE.txt"
# The workflow page without Markdown's fences and escapes, which Notepad would show as they are.
sed -e '/^ *```/d' -e 's/\\|/|/g' "$root/docs/cli-workflow.md" >"$staging/cli-workflow.md"
text "$staging/cli-workflow.md" "$staging/$windows/cli-workflow.txt"
archive "$windows" "$windows-windows-x86_64.zip"

browser=tilvrane-$version-page
mkdir "$staging/$browser"
cp "$page" "$staging/$browser/"
text "$root/packaging/release/page-README.txt" "$staging/$browser/README.txt"
text "$root/LICENSE" "$staging/$browser/LICENSE.txt"
archive "$browser" "$browser.zip"

cp "$deb" "$out/"
(cd "$out" &&
    sha256sum "$windows-windows-x86_64.zip" "$browser.zip" "$(basename "$deb")" >SHA256SUMS)
ls -l "$out"
