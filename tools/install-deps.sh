#!/usr/bin/env bash
# Installs the Debian packages of the given lists that are missing; with no
# list, the program's own (tools/packages.txt). Runs no apt-get at all when
# nothing is missing.
#   tools/install-deps.sh [LIST...]     e.g. tools/packages.txt tools/test-packages.txt
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/package-status.sh"
[ $# -gt 0 ] || set -- "$here/packages.txt"
wanted=()
for list in "$@"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(package_list "$list")
done
missing=()
for pkg in "${wanted[@]}"; do
  package_installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null ||
    { echo "install-deps: missing ${missing[*]}; not root and no sudo to install them" >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
