#!/usr/bin/env bash
# Checks the Debian package that `make package` made in BUILD, as a user would meet it: lintian
# finds no error, the desktop entry and the AppStream data validate, apt-get installs it without
# recommended packages (what the window needs to open must be a dependency), the README, the docs,
# the manual pages and the bash completion are in place, the
# installed tilvrane-cli converts a picture and the installed window, run by a normal user on a
# virtual desktop, goes through "Options", "Change" and "Close" and saves the lists in that user's
# data folder. The package is removed again at the end.
#
#   scripts/package-check.sh [BUILD]    (default: build); needs root or sudo
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

deb=$(ls -t "$build"/tilvrane_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || { echo "no package in $build: run make package" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

echo "== lintian $(basename "$deb")"
lintian --fail-on error --display-level '>=warning' "$deb"

# A normal user with a fresh home of its own: "nobody" when this runs as root.
home=$(mktemp -d)
chmod 755 "$home"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    chown nobody: "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # Where X servers put their sockets; a normal user cannot create it.
    mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
fi
user() {
    env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR=/tmp LANG=C.UTF-8 "${as_user[@]}" "$@"
}

# Qt's GUI library only recommends its platform plugins. A build machine has them through
# qt6-base-dev, so the install below cannot show their absence: the dependency is checked as such.
echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
grep -qE '(^|, )qt6-qpa-plugins( |,|$)' <<<"$depends" || {
    echo "the package does not depend on qt6-qpa-plugins" >&2
    exit 1
}

echo "== install, without recommended packages"
export DEBIAN_FRONTEND=noninteractive
trap 'rm -rf "$home"; "${sudo_cmd[@]}" apt-get purge -y -qq tilvrane >/dev/null' EXIT
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
desktop-file-validate /usr/share/applications/tilvrane.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.tilvrane.tilvrane.metainfo.xml
for page in tilvrane tilvrane-cli; do
    [[ -f /usr/share/man/man1/$page.1.gz ]] || { echo "no manual page for $page" >&2; exit 1; }
done
for file in README.md docs/cli-workflow.md docs/figures.md docs/screenshot.png; do
    [[ -f /usr/share/doc/tilvrane/$file ]] || { echo "no /usr/share/doc/tilvrane/$file" >&2; exit 1; }
done
bash "$root/tests/packaging/man_page_test.sh" /usr/bin/tilvrane-cli /usr/share/man/man1/tilvrane-cli.1.gz
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    bash "$root/tests/packaging/completion_test.sh" \
        /usr/share/bash-completion/completions/tilvrane-cli /usr/bin/tilvrane-cli
fi

echo "== tilvrane-cli convert, as a normal user"
convert -size 4x3 xc:'#3300CC' -type TrueColor BMP3:"$home/picture.bmp"
chmod 644 "$home/picture.bmp"
user /usr/bin/tilvrane-cli convert "$home/picture.bmp" -o "$home/map.xml" --quiet
tiles=$(grep -c 'ground="4608"' "$home/map.xml")
[[ $tiles -eq 12 ]] || { echo "expected 12 tiles of item 4608, found $tiles" >&2; exit 1; }
echo "12 tiles"

echo "== the window, as a normal user"
user timeout -k 10 170 bash "$root/tests/e2e/a11y_session.sh" /usr/bin/python3 \
    "$root/tests/e2e/installed_use.py" /usr/bin/tilvrane
user /usr/bin/tilvrane-cli check
