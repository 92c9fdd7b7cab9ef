#!/usr/bin/env bash
# Proves that a fresh Debian 12 builds and tests the project with nothing but its own scripts: a
# bare bookworm root is made with mmdebstrap (apt, make, git, sudo, ca-certificates, from this
# machine's Debian archives and with its local certificate authorities), a normal user with
# password-less sudo clones this checkout's committed HEAD in it and runs CHECK_COMMAND.
#
#   sudo scripts/fresh-debian-check.sh [-d ROOT] [-k] [-r]
#
#   -d ROOT        the folder the root is made in (it must not exist, or be empty); by default a
#                  new folder in /var/tmp
#   -k             keep the root after the run (it is removed by default)
#   -r             clone and run as root instead of the normal user
#   CHECK_COMMAND  what the user runs in the clone (default: make test), e.g.
#                  CHECK_COMMAND='make JOBS=4 build-tests && ctest --test-dir build'
#
# The root is entered in mount and PID namespaces of its own with pivot_root rather than chroot,
# so that the user may make user namespaces there (the browsers' sandboxes need them; the kernel
# refuses them inside a plain chroot). Its mounts live and die with that namespace; the exit
# status is the command's. Not part of `make test`.
set -euo pipefail

usage() {
    sed -n '7,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

root=
keep=
user=tester
while getopts 'd:krh' option; do
    case $option in
    d) root=$OPTARG ;;
    k) keep=1 ;;
    r) user=root ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[[ $# -eq 0 ]] || usage
[[ $(id -u) -eq 0 ]] || { echo "$0: run as root (it makes a Debian root and mounts in it)" >&2; exit 2; }

command=${CHECK_COMMAND:-make test}
checkout=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
if [[ -n $(git -C "$checkout" status --porcelain --untracked-files=no) ]]; then
    echo "note: uncommitted changes in $checkout are not checked, only its HEAD"
fi
started=$SECONDS

export DEBIAN_FRONTEND=noninteractive
if ! command -v mmdebstrap >/dev/null; then
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends mmdebstrap
fi

if [[ -z $root ]]; then
    root=$(mktemp -d /var/tmp/fresh-debian.XXXXXX)
elif [[ -e $root ]]; then
    [[ -d $root && -z $(ls -A "$root") ]] || { echo "$0: $root exists and is not empty" >&2; exit 2; }
else
    mkdir -p "$root"
fi
root=$(realpath "$root")
[[ $root != / ]] || { echo "$0: the root cannot be /" >&2; exit 2; }

# shellcheck disable=SC2317 # called by the trap
mounts_under_root() {
    findmnt -rn -o TARGET | awk -v root="$root/" 'index($0, root) == 1'
}

work=$(mktemp -d)
namespace=
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local status=$?
    if [[ -n $namespace ]]; then
        # unshare ignores SIGTERM and SIGINT while it waits; its death kills the namespace.
        kill -KILL "$namespace" 2>/dev/null || true
        wait "$namespace" 2>/dev/null || true
    fi
    # Nothing is mounted under the root in this namespace; should anything be, it goes first, and
    # the root is left alone if it cannot.
    local mounted
    mounted=$(mounts_under_root | sort -r)
    for m in $mounted; do
        umount -l "$m" || true
    done
    rm -rf "$work"
    if [[ -z $keep ]]; then
        if [[ -n $(mounts_under_root) ]]; then
            echo "$0: $root still has mounts, left in place" >&2
        else
            rm -rf --one-file-system "$root"
        fi
    else
        echo "the root is kept in $root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The machine's active Debian binary archives, as deb822 stanzas.
sources=$work/debian.sources
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk -v RS= -v ORS='\n\n' '
        /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /(^|\n)URIs:[^\n]*debian/ &&
        !/(^|\n)Enabled:[ \t]*no/ {
            gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb"); sub(/^\n/, ""); print
        }' "$f" >>"$sources"
done
[[ -s $sources ]] || { echo "$0: no active Debian archive in /etc/apt/sources.list.d/*.sources" >&2; exit 1; }

# How this machine reaches its archives (a frozen snapshot's dates, a proxy) carries over.
apt_options=()
while IFS= read -r line; do
    apt_options+=(--aptopt="$line")
done < <(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' || true)

echo "== making a Debian 12 root in $root"
mmdebstrap --variant=apt --include=make,git,sudo,ca-certificates "${apt_options[@]}" \
    bookworm "$root" "$sources"

# The machine's local certificate authorities, as a company's machine has them.
shopt -s nullglob
authorities=(/usr/local/share/ca-certificates/*.crt)
shopt -u nullglob
if [[ ${#authorities[@]} -gt 0 ]]; then
    install -d "$root/usr/local/share/ca-certificates"
    cp "${authorities[@]}" "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null 2>&1
fi

hostname=fresh-debian
echo "$hostname" >"$root/etc/hostname"
cat >"$root/etc/hosts" <<HOSTS
127.0.0.1	localhost
127.0.1.1	$hostname
::1	localhost ip6-localhost ip6-loopback
HOSTS
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

if [[ $user != root ]]; then
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
fi
git -C "$checkout" bundle create "$root/var/tmp/project.bundle" HEAD 2>/dev/null
chmod 644 "$root/var/tmp/project.bundle"

# Run inside the new namespaces: the root becomes / with its own /proc, /sys, /dev, /dev/pts and
# /dev/shm, and the user clones and runs the command with a login's environment.
cat >"$work/enter.sh" <<'ENTER'
set -euo pipefail
root=$1 user=$2 hostname=$3 command=$4
hostname "$hostname"
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
# A root made with --variant=apt has no umount: the machine's is used before its root goes.
umount=$(command -v umount)
cd "$root"
mkdir -p .old-root
pivot_root . .old-root
cd /
"/.old-root$umount" -l /.old-root
rmdir /.old-root
as_user=(runuser --login "$user" --command)
echo "== user namespaces for $user: $("${as_user[@]}" 'unshare -U true && echo allowed || echo refused')"
"${as_user[@]}" 'git -c advice.detachedHead=false clone -q /var/tmp/project.bundle tilvrane'
echo "== $user runs: $command"
exec "${as_user[@]}" "cd tilvrane && $command"
ENTER

# In the background, so that a signal reaches the trap at once; when unshare goes, its child
# (the namespace's first process) is killed, and with it everything else in the namespace. The
# command gets back the SIGINT and SIGQUIT that a background job of a script ignores.
status=0
unshare --mount --propagation private --uts --pid --fork --kill-child \
    env --default-signal=INT,QUIT bash "$work/enter.sh" "$root" "$user" "$hostname" "$command" &
namespace=$!
wait "$namespace" || status=$?
namespace=
elapsed=$((SECONDS - started))
printf '== "%s" in a fresh Debian 12 ended with status %d after %dm%02ds\n' \
    "$command" "$status" $((elapsed / 60)) $((elapsed % 60))
exit "$status"
