#!/usr/bin/env bash
# Checks the archives that `make release` wrote in BUILD/release as their users meet them: the
# sums verify; each archive unpacks into one folder of a fresh folder whose name has a space and a
# letter beyond ASCII; its texts end their lines in CR LF. tilvrane-cli.exe is stripped and holds
# the version, the icon and the manifest; run under Wine by a normal user from the unpacked
# folder, it converts a picture to the bytes of the Linux converter and keeps its lists beside
# itself, or in %APPDATA%\tilvrane\ when its folder is read-only. The page of each archive then
# goes through the browser tests from the disk.
#
#   scripts/release-check.sh [BUILD]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
release=$build/release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
windows_zip=$release/tilvrane-$version-windows-x86_64.zip
page_zip=$release/tilvrane-$version-page.zip

fail() {
    echo "$*" >&2
    exit 1
}

work=$(mktemp -d)
chmod 755 "$work"
# cmake/as-normal-user.sh runs as "nobody" when this runs as root; what it writes must be its own.
give_to_user() {
    if [[ $(id -u) -eq 0 ]]; then chown -R nobody: "$@"; fi
}
as_user() {
    "$root/cmake/as-normal-user.sh" env WINEPREFIX="$work/wine" "$@"
}
# Runs the unpacked tilvrane-cli.exe of DIR under Wine as a normal user, from DIR.
wine_cli() {
    local dir=$1
    shift
    (cd "$dir" && as_user "$root/cmake/wine-run.sh" tilvrane-cli.exe "$@")
}
cleanup() {
    if [[ -d $work/wine ]]; then as_user /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
    chmod -R u+w "$work"
    rm -rf "$work"
}
trap cleanup EXIT

echo "== SHA256SUMS"
(cd "$release" && sha256sum --check --strict SHA256SUMS)
listed=$(awk '{print $2}' "$release/SHA256SUMS" | sort)
present=$(cd "$release" && ls | grep -vx SHA256SUMS | sort)
[[ $listed == "$present" ]] || fail "SHA256SUMS lists $listed, the folder holds $present"

# Unpacks ZIP into the fresh folder DEST, after checking that it holds exactly FOLDER/ and the
# FILES in it.
unpack() {
    local zip=$1 dest=$2 folder=$3
    shift 3
    local expected
    expected=$(printf '%s\n' "$folder/" "${@/#/$folder/}" | sort)
    [[ $(unzip -Z1 "$zip" | sort) == "$expected" ]] ||
        fail "$(basename "$zip") holds" $(unzip -Z1 "$zip") "instead of" $expected
    mkdir -p "$dest"
    unzip -q "$zip" -d "$dest"
}

crlf_text() {
    if grep -qv $'\r$' "$1" || [[ $(tail -c 1 "$1" | od -An -tx1) != " 0a" ]]; then
        fail "$1 has a line that does not end in CR LF"
    fi
}

# The browser tests of the page, on the file itself as the user opens it from the disk.
run_page_tests() {
    make -C "$root" test-web-file TILVRANE_HTML="$1/tilvrane.html"
}

echo "== $(basename "$windows_zip")"
windows_dir="$work/Tilvrane Ödland/tilvrane-$version"
unpack "$windows_zip" "$work/Tilvrane Ödland" "tilvrane-$version" \
    LICENSE.txt README.txt cli-workflow.txt tilvrane-cli.exe tilvrane.html
for text in README.txt LICENSE.txt cli-workflow.txt; do
    crlf_text "$windows_dir/$text"
done
grep -q "Version $version" "$windows_dir/README.txt" || fail "README.txt names no version $version"
exe=$windows_dir/tilvrane-cli.exe

[[ $(x86_64-w64-mingw32-nm "$exe" 2>&1) == *'no symbols'* ]] ||
    fail "tilvrane-cli.exe is not stripped"
version_strings=$(wrestool -x --raw --type=16 "$exe" | tr -d '\0')
for field in FileVersion ProductVersion; do
    grep -q "$field$version" <<<"$version_strings" ||
        fail "the version resource lacks $field $version"
done
echo "version resource: $version"
wrestool -x --type=14 "$exe" -o "$work/tilvrane.ico"
icon_sizes=$(icotool -l "$work/tilvrane.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
[[ $icon_sizes == "16 32 48 64 128 256 " ]] || fail "the icon has the sizes $icon_sizes"
echo "icon: $icon_sizes"
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
python3 - "$work/manifest.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET

settings = '{http://schemas.microsoft.com/SMI/%s/WindowsSettings}'
tree = ET.parse(sys.argv[1])
found = {
    'asInvoker':
        tree.find('.//{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel').get('level'),
    'activeCodePage': tree.find('.//' + settings % '2019' + 'activeCodePage').text,
    'longPathAware': tree.find('.//' + settings % '2016' + 'longPathAware').text,
    'supportedOS': len(tree.findall('.//{urn:schemas-microsoft-com:compatibility.v1}supportedOS')),
}
expected = {'asInvoker': 'asInvoker', 'activeCodePage': 'UTF-8', 'longPathAware': 'true',
            'supportedOS': 4}
if found != expected:
    sys.exit(f'the manifest says {found}, not {expected}')
print('manifest:', found)
PY

echo "== tilvrane-cli.exe under Wine, as a normal user, in \"Tilvrane Ödland\""
picture="Karte für Ödland.bmp"
# Built-in colours, one colour of no pair, and a pixel of each corner.
convert -size 7x5 xc:'#3300CC' -fill '#006600' -draw 'point 0,0' -fill '#123456' \
    -draw 'point 6,4' -fill black -draw 'rectangle 2,1 4,2' -type TrueColor \
    BMP3:"$windows_dir/$picture"
mkdir "$work/linux"
cp "$build/bin/tilvrane-cli" "$work/linux/"
"$work/linux/tilvrane-cli" convert "$windows_dir/$picture" -o "$work/linux/map.xml" --quiet
mkdir "$work/wine"
give_to_user "$work/wine" "$work/Tilvrane Ödland"
as_user "$root/cmake/wine-run.sh" wineboot.exe --init >/dev/null 2>&1
shown=$(wine_cli "$windows_dir" --version | tr -d '\r')
[[ $shown == "tilvrane-cli $version" ]] || fail "tilvrane-cli.exe --version says $shown"
wine_cli "$windows_dir" convert "$picture" -o "Karte für Ödland.xml" --quiet
cmp "$work/linux/map.xml" "$windows_dir/Karte für Ödland.xml"
echo "the document has the Linux converter's bytes"

# A palette taken back into the lists writes them where the program keeps them.
wine_cli "$windows_dir" palette export -o tilvrane.gpl
wine_cli "$windows_dir" palette import tilvrane.gpl
[[ -f $windows_dir/listId.txt && -f $windows_dir/ListColor.txt ]] ||
    fail "the lists were not written beside the program in its writable folder"
read_only_dir="$work/Program Files Ü/tilvrane-$version"
unpack "$windows_zip" "$work/Program Files Ü" "tilvrane-$version" \
    LICENSE.txt README.txt cli-workflow.txt tilvrane-cli.exe tilvrane.html
cp "$windows_dir/tilvrane.gpl" "$work/tilvrane.gpl"
chmod -R a+rX,a-w "$work/Program Files Ü"
wine_cli "$read_only_dir" palette import "Z:${work//\//\\}\\tilvrane.gpl"
appdata_lists=$(find "$work/wine/drive_c/users" -path '*/AppData/Roaming/tilvrane/listId.txt')
[[ -n $appdata_lists && ! -e $read_only_dir/listId.txt ]] ||
    fail "the lists of a read-only program folder were not written to %APPDATA%\\tilvrane"
echo "lists beside the program, or in %APPDATA%\\tilvrane when its folder is read-only"

echo "== $(basename "$page_zip")"
page_dir="$work/Karten Übersicht/tilvrane-$version-page"
unpack "$page_zip" "$work/Karten Übersicht" "tilvrane-$version-page" \
    LICENSE.txt README.txt tilvrane.html
for text in README.txt LICENSE.txt; do
    crlf_text "$page_dir/$text"
done
cmp "$page_dir/tilvrane.html" "$windows_dir/tilvrane.html"

echo "== the page from the disk"
run_page_tests "$windows_dir"
run_page_tests "$page_dir"
