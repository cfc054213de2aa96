#!/usr/bin/env bash
# Checks of the files that go with the program, each by the tool that reads
# it, where any warning fails:
#   check-files.sh settings FILE.xml PROGRAM   XScreenSaver's settings file: well-formed, the hack's
#                                              name, a description, and only window options, each
#                                              one that PROGRAM's --help lists
#   check-files.sh man FILE PROGRAM [VERSIONED]
#                                              the man page renders without a warning, with every
#                                              section and every option of PROGRAM's --help, its
#                                              words as the source has them (none run together),
#                                              and its header has the --version of VERSIONED (the
#                                              program itself unless named); the program's own
#                                              page, zintara(6), also has its keys and hosts
#   check-files.sh desktop FILE                the desktop entry validates without a warning
set -euo pipefail
kind=$1
file=$2
program=${3:-}
versioned=${4:-$program}
# The options that the program's usage lists.
usage_options() {
  "$program" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u
}
# The words of a man page's source in their order, its header and comments
# left out: the macros' names, quotes and font changes dropped, and the
# escapes for a hyphen and for nothing read as what they print.
source_words() {
  sed -e '/^['"'"'.]\\"/d' -e '/^\.TH /d' -e 's/^\.[A-Za-z]*//' -e 's/\\f[A-Z]//g' -e 's/\\f(..//g' \
    -e 's/\\(..//g' -e 's/\\-/-/g' -e 's/\\[&|^c]//g' -e 's/\\e/\\/g' -e 's/"//g' "$1" | LC_ALL=C grep -oE '[[:alnum:]]+'
}
# The words of the page as groff renders it, without hyphenation and without
# its header and footer lines.
rendered_words() {
  groff -man -Tascii -P-cbou -rHY=0 "$1" 2> /dev/null | grep . | sed '1d;$d' | LC_ALL=C grep -oE '[[:alnum:]]+'
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() {
  echo "FAIL: $file: $*"
  exit 1
}

case "$kind" in
  settings)
    xmllint --noout "$file" > "$out" 2>&1 || fail "not well-formed XML: $(cat "$out")"
    value() { xmllint --xpath "$1" "$file" 2> /dev/null || true; }
    [ "$(value 'string(/screensaver/@name)')" = zintara ] || fail "the screensaver element does not name the hack zintara"
    [ -n "$(value 'string(/screensaver/@_label)')" ] || fail "no _label"
    description=$(value 'string(/screensaver/_description)')
    for key in Escape Left Right M Down P; do
      grep -qw "$key" <<< "$description" || fail "the description does not say what $key does"
    done
    # The program has no settings: every argument the file can pass is a window option.
    value '//@*[starts-with(name(), "arg")]' | grep -o '"[^"]*"' | tr -d '"' | tr ' ' '\n' | grep . > "$out" || true
    [ -s "$out" ] || fail "no command argument: the daemon would not know to pass the window"
    while read -r arg; do
      case "$arg" in
        -root | --root) ;;
        *) fail "passes $arg, which is not a window option" ;;
      esac
      usage_options | grep -qxF -- "$arg" || fail "passes $arg, which the program's --help does not list"
    done < "$out"
    ;;
  man)
    groff -man -ww -z "$file" > "$out" 2>&1 || fail "groff failed: $(cat "$out")"
    [ ! -s "$out" ] || fail "groff warns: $(cat "$out")"
    sections=(NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS")
    if grep -q '^\.TH ZINTARA ' "$file"; then
      sections+=(KEYS)
      grep -q '^\.TH ZINTARA 6 ' "$file" || fail "not in section 6"
      grep -q 'XSCREENSAVER_WINDOW' "$file" || fail "says nothing of XSCREENSAVER_WINDOW"
    fi
    for section in "${sections[@]}"; do
      grep -q "^\.SH \"\?$section\"\?$" "$file" || fail "no $section section"
    done
    name=$(basename "$program" | tr '[:lower:]' '[:upper:]')
    version=$("$versioned" --version | head -n 1)
    grep -qE "^\.TH $name [0-9] \"[0-9]{4}-[0-9]{2}-[0-9]{2}\" \"$version\" " "$file" ||
      fail "its header has not $name, a date and the program's version ($version): $(grep '^\.TH' "$file")"
    # An alternating-font macro (.BR, .IR...) joins its arguments: words
    # given to it as arguments of their own run together.
    diff <(source_words "$file") <(rendered_words "$file") > "$out" ||
      fail "renders words other than its source's (< source, > rendered): $(cat "$out")"
    groff -man -Tascii -P-cbou "$file" 2> /dev/null > "$out"
    options=$(usage_options)
    [ -n "$options" ] || fail "$program --help lists no options"
    for option in $options; do
      grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$out" || fail "does not document $option, which --help lists"
    done
    ;;
  desktop)
    desktop-file-validate "$file" > "$out" 2>&1 || fail "invalid: $(cat "$out")"
    # Hints pass: a screen-saver entry's only category, Screensaver, is not a main one.
    ! grep -v ': hint: ' "$out" | grep -q . || fail "desktop-file-validate warns: $(cat "$out")"
    ;;
  *)
    echo "unknown kind: $kind" >&2
    exit 2
    ;;
esac
