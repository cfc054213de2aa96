#!/usr/bin/env bash
# The README's promise checked on a bare machine: makes a minimal Debian 12
# (debootstrap --variant=minbase, from this machine's own apt sources) in a
# folder outside the repo, clones the repo into /root there and runs the
# README's run command, then .ci/run, as root with CI=true and no standard
# input. Prints each phase's time and result, and the first failure.
#   tools/bare-machine-check.sh [--ref REF] [--dir DIR] [--keep]
#     --ref REF   the branch, tag or commit to clone (default main)
#     --dir DIR   the folder for the machine and its logs (default a new
#                 folder under /var/tmp); it must not be inside the repo
#     --keep      keep the machine afterwards (a failed run keeps it anyway)
# Needs root. Everything runs in a private mount namespace, so the mounts
# (its root bound onto itself, proc, sys, a small /dev with devpts and /dev/shm, a tmpfs /tmp) are seen
# by nothing else and are gone on any exit; processes left in the machine
# are ended. Nothing outside DIR is written, except debootstrap installed on
# this machine when it is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
ref=main
dir=""
keep=0
usage() {
  echo "usage: bare-machine-check.sh [--ref REF] [--dir DIR] [--keep]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --ref) [ $# -ge 2 ] || usage; ref=$2; shift 2 ;;
    --dir) [ $# -ge 2 ] || usage; dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done
fail() {
  echo "bare-machine-check: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"

if [ -z "${ZINTARA_BARE_NAMESPACE:-}" ]; then
  bash "$here/install-deps.sh" <(echo debootstrap)
  args=(--ref "$ref")
  [ -z "$dir" ] || args+=(--dir "$dir")
  [ "$keep" = 0 ] || args+=(--keep)
  exec env ZINTARA_BARE_NAMESPACE=1 unshare --mount --propagation private bash "$0" "${args[@]}"
fi

commit=$(git -C "$root" rev-parse --verify -q "$ref^{commit}") || fail "no commit $ref in $root"
if [ -z "$dir" ]; then
  dir=$(mktemp -d /var/tmp/zintara-bare.XXXXXX)
else
  mkdir -p "$dir"
fi
dir=$(cd "$dir" && pwd)
case "$dir/" in "$root"/*) fail "$dir is inside the repo" ;; esac
machine=$dir/machine
[ ! -e "$machine" ] || fail "$machine exists already: give a new --dir"
report=$dir/report.txt
: > "$report"

mounts=()
failed=""
cleanup() {
  local status=$? pid i
  # Processes the runs left behind in the machine, found by their root.
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2> /dev/null)" = "$machine" ] && kill -KILL "${pid#/proc/}" 2> /dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2> /dev/null || umount -l "${mounts[i]}" 2> /dev/null || true
  done
  if [ "$keep" = 1 ] || [ -n "$failed" ] || [ "$status" -ne 0 ]; then
    echo "The machine is kept in $machine (remove it with rm -rf --one-file-system $dir)."
  elif findmnt -rn -o TARGET | grep -q "^$machine"; then
    echo "Mounts are left under $machine: it is not removed." >&2
  else
    rm -rf --one-file-system "$machine"
    echo "Logs: $dir"
  fi
}
trap cleanup EXIT

mountIn() { # TYPE OPTIONS TARGET
  mkdir -p "$machine$3"
  mount -t "$1" -o "$2" "$1" "$machine$3"
  mounts+=("$machine$3")
}

# What the machine has once it is up: the kernel's file systems and a /dev of
# the usual few devices.
mountSystem() {
  # The machine's root a mount of its own, as a real root is (the tests make
  # it private in namespaces of their own).
  mount --bind "$machine" "$machine"
  mounts+=("$machine")
  mountIn proc nosuid,nodev,noexec /proc
  mountIn sysfs ro,nosuid,nodev,noexec /sys
  mountIn tmpfs mode=755,nosuid /dev
  local d
  for d in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
    IFS=: read -r name major minor <<< "$d"
    mknod -m 666 "$machine/dev/$name" c "$major" "$minor"
  done
  ln -s /proc/self/fd "$machine/dev/fd"
  ln -s /proc/self/fd/0 "$machine/dev/stdin"
  ln -s /proc/self/fd/1 "$machine/dev/stdout"
  ln -s /proc/self/fd/2 "$machine/dev/stderr"
  ln -s pts/ptmx "$machine/dev/ptmx"
  mountIn devpts newinstance,ptmxmode=0666,mode=620,gid=5,nosuid,noexec /dev/pts
  mountIn tmpfs mode=1777,nosuid,nodev /dev/shm
  mountIn tmpfs mode=1777,nosuid,nodev /tmp
}

# The machine's own apt sources and its Acquire settings, as a machine set up
# from the same mirror would have them.
configureApt() {
  rm -f "$machine/etc/apt/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && cp "$f" "$machine$f"
  done
  grep -h '^Acquire::' /etc/apt/apt.conf.d/* > "$machine/etc/apt/apt.conf.d/00machine-acquire" || true
  cp /etc/resolv.conf "$machine/etc/resolv.conf"
  # No init runs in a chroot: packages' services are not started.
  printf '#!/bin/sh\nexit 101\n' > "$machine/usr/sbin/policy-rc.d"
  chmod 755 "$machine/usr/sbin/policy-rc.d"
}

# A phase runs with errexit off (it is tested by ||): each step says so.
cloneRepo() {
  local to=$machine/root/zintara
  if git -C "$root" show-ref --verify -q "refs/heads/$ref"; then
    git clone -q --no-hardlinks --branch "$ref" "$root" "$to" || return 1
  else
    git clone -q --no-hardlinks --no-checkout "$root" "$to" || return 1
    git -C "$to" checkout -q --detach "$commit" || return 1
  fi
  [ "$(git -C "$to" rev-parse HEAD)" = "$commit" ] && ls -ld "$machine/root" "$to"
}

# A command in the machine as a fresh root login would run it.
inMachine() {
  chroot "$machine" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/zintara && $1" < /dev/null
}

# Runs a phase with its output in DIR/NAME.log; on failure stops the check.
phase() {
  local name=$1 start status=0 seconds
  shift
  start=$(date +%s)
  echo "== $name ($(date -u +%H:%M:%S) UTC)"
  "$@" > "$dir/$name.log" 2>&1 || status=$?
  seconds=$(($(date +%s) - start))
  printf '%-12s %6ss  %s\n' "$name" "$seconds" "$([ "$status" = 0 ] && echo passed || echo "FAILED ($status)")" |
    tee -a "$report"
  [ "$status" = 0 ] && return 0
  failed=$name
  echo "First failure, in $dir/$name.log:"
  LC_ALL=C grep -n -m 3 -E 'FAILED|Failed|[Ee]rror|not found|Permission denied|cannot|No such' "$dir/$name.log" || true
  echo "-- its last lines:"
  tail -n 40 "$dir/$name.log"
  echo "-- report:"
  cat "$report"
  exit 1
}

mirror=$(XDG_CACHE_HOME=$dir/cache bash "$here/debian-source.sh" sources |
  awk '/^URIs:/ { uri = $2 } /^Suites: bookworm( |$)/ { print uri; exit }')
[ -n "$mirror" ] || fail "this machine's apt sources name no bookworm mirror"
echo "Commit $commit ($ref), mirror $mirror, folder $dir"
echo "commit $commit ($ref)" >> "$report"

phase debootstrap debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
  bookworm "$machine" "$mirror"
configureApt
mountSystem
phase clone cloneRepo
phase run inMachine 'bash tools/run.sh'
phase ci inMachine 'bash .ci/run'
echo "-- report:"
cat "$report"
