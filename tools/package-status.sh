# Sourced by the set-up scripts: what dpkg says about a Debian package.
# PKG means the machine's own architecture (or architecture all), PKG:ARCH
# that architecture. dpkg-query prints one line for each architecture that
# knows a multiarch package (amd64 and i386 once the Windows command has run),
# so each line is read on its own.

package_status_lines() {
  dpkg-query -W -f='${Architecture} ${db:Status-Status} ${Version}\n' "$1" 2> /dev/null || true
}

package_wanted_arch() {
  case "$1" in
    *:*) echo "${1#*:}" ;;
    *) dpkg --print-architecture ;;
  esac
}

# The installed version, or "missing".
package_version() {
  local want arch status version
  want=$(package_wanted_arch "$1")
  while read -r arch status version; do
    if [ "$status" = installed ] && { [ "$arch" = "$want" ] || [ "$arch" = all ]; }; then
      echo "$version"
      return 0
    fi
  done < <(package_status_lines "$1")
  echo missing
}

# Exit status 0 when the package is installed.
package_installed() { [ "$(package_version "$1")" != missing ]; }

# The package names of a list file: one a line, # starts a comment.
package_list() {
  sed 's/\s*#.*//' "$1" | grep -v '^\s*$' || true
}
