#!/usr/bin/env bash
# zintara-add-to-xscreensaver over a table of ~/.xscreensaver files: the
# forms the settings write, hand-written lists, an entry already there (run
# twice, every case changes nothing the second time), no file and no list,
# the backup and a file kept behind a link. The real daemon reads what it
# writes in tests/hosts (ScreenSaverHostsTest).
#   add-to-xscreensaver-test.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $case: $*"
  failures=1
}

# The command beside a program, as either install puts them.
mkdir -p "$work/bin"
cp "$script" "$work/bin/zintara-add-to-xscreensaver"
printf '#!/bin/sh\n' > "$work/bin/zintara"
chmod 755 "$work/bin/zintara-add-to-xscreensaver" "$work/bin/zintara"
entry="  GL:				\"Zintara\"  $work/bin/zintara --root"
# A small app-defaults file: its list, an entry over two lines, a disabled one.
cat > "$work/XScreenSaver" << 'EOF'
*mode:			random
*programs:								      \
				maze --root				    \n\
-				pyro --root				    \n\
  GL: 				gears --root --count 3    \
				  --planetary			    \n
*pointerHysteresis:	10
EOF
defaultList='programs:								      \
				maze --root				    \n\
-				pyro --root				    \n\
  GL: 				gears --root --count 3    \
				  --planetary			    \n\
@ENTRY@ \n'

# Runs the command in HOME with the fixture's defaults; its output in $work/said.
run() {
  HOME=$home ZINTARA_XSCREENSAVER_DEFAULTS=${defaults-$work/XScreenSaver} \
    "$work/bin/zintara-add-to-xscreensaver" > "$work/said" 2>&1
}

# check NAME [STATUS] < TABLE-ROW: the case's file before (none when "-")
# and after, with @ENTRY@ for the entry the command adds and @N@ for the
# entry's place that it reports.
check() {
  case=$1
  home=$work/home-$case
  mkdir -p "$home"
  local before=$2 after=$3 place=$4 status=0
  after=${after//@ENTRY@/$entry}
  [ "$before" = - ] || printf '%s\n' "$before" > "$home/.xscreensaver"
  run || status=$?
  [ "$status" = 0 ] || { fail "status $status: $(cat "$work/said")"; return; }
  grep -q "(hack $place)" "$work/said" || fail "does not report hack $place: $(cat "$work/said")"
  diff -u <(printf '%s\n' "$after") "$home/.xscreensaver" > "$work/diff" || fail "the file differs (- expected):
$(cat "$work/diff")"
  if [ "$before" != - ] && [ "$before" != "$after" ]; then
    diff -u <(printf '%s\n' "$before") "$home/.xscreensaver.bak" > "$work/diff" || fail "the backup differs:
$(cat "$work/diff")"
  fi
  # A second run changes nothing and writes no second backup.
  cp "$home/.xscreensaver" "$work/first"
  run || fail "the second run failed: $(cat "$work/said")"
  cmp -s "$work/first" "$home/.xscreensaver" || fail "the second run changed the file"
  grep -q "already in the programs of .*(hack $place)" "$work/said" || fail "the second run says: $(cat "$work/said")"
  [ ! -e "$home/.xscreensaver.bak.1" ] || fail "the second run made another backup"
  if [ "$before" = "$after" ] && [ -e "$home/.xscreensaver.bak" ]; then fail "a backup without a change"; fi
}

# As xscreensaver-settings writes it: the list ends in a blank line, and
# "selected:" counts the entries from 0, so the new one goes last.
check settings_file '# XScreenSaver Preferences File

mode:		one
selected:	1

programs:								      \
				maze --root				    \n\
-				pyro --root				    \n\
  GL: 				"Gears (planetary)"  gears --root --count 3   \
				  --planetary			    \n\


pointerHysteresis:	10' '# XScreenSaver Preferences File

mode:		one
selected:	1

programs:								      \
				maze --root				    \n\
-				pyro --root				    \n\
  GL: 				"Gears (planetary)"  gears --root --count 3   \
				  --planetary			    \n\
@ENTRY@ \n\


pointerHysteresis:	10' 4

# Written by hand: the whole list on one line, without a final "\n".
check one_line 'programs: qix --root
timeout: 0:10:00' 'programs: qix --root \n\
@ENTRY@ \n
timeout: 0:10:00' 2

# The last entry ends the list, in the middle of the file.
check last_line_ends_it 'lock: False
programs:	\
	maze --root	\n\
	qix --root	\n
mode: random' 'lock: False
programs:	\
	maze --root	\n\
	qix --root	\n\
@ENTRY@ \n
mode: random' 3

# An empty list.
check empty_list 'programs:' 'programs:\
@ENTRY@ \n' 1

# Zintara already there: by name, by a path, disabled with a visual and a
# label; the list's entries are counted as the daemon counts them.
check there_by_name 'programs:	\
	maze --root	\n\
  GL:  "Zintara"  zintara --root	\n\
' 'programs:	\
	maze --root	\n\
  GL:  "Zintara"  zintara --root	\n\
' 2
check there_disabled 'programs: \
- GL: "Kaleidoscope" /opt/zintara/bin/zintara --root \n\
  qix --root \n' 'programs: \
- GL: "Kaleidoscope" /opt/zintara/bin/zintara --root \n\
  qix --root \n' 1
# A hack whose name only starts with it is another.
check other_with_the_name 'programs: zintara-like --root \n' 'programs: zintara-like --root \n\
@ENTRY@ \n' 2

# No list in the file: the daemon's own list goes at its end, then the entry.
check no_list 'mode: random' "mode: random

$defaultList" 4

# No file: a new one with the daemon's list.
case=no_file
home=$work/home-$case
mkdir -p "$home"
run || fail "status $?: $(cat "$work/said")"
grep -q '(hack 4), a new file' "$work/said" || fail "says: $(cat "$work/said")"
diff -u <(printf '%s\n' "${defaultList//@ENTRY@/$entry}") <(grep -v '^#' "$home/.xscreensaver" | sed '/./,$!d') > "$work/diff" ||
  fail "the new file's list differs (- expected): $(cat "$work/diff")"
[ "$(stat -c %a "$home/.xscreensaver")" = 644 ] || fail "mode $(stat -c %a "$home/.xscreensaver")"

# No file and no default list: nothing written, and what to do said.
case=no_file_no_defaults
home=$work/home-$case
mkdir -p "$home"
status=0
defaults=$work/none run || status=$?
[ "$status" = 1 ] || fail "status $status"
grep -q 'change any setting in xscreensaver-settings' "$work/said" || fail "says: $(cat "$work/said")"
[ ! -e "$home/.xscreensaver" ] || fail "wrote a file"

# A backup already there is kept; the file's mode stays.
case=backup_taken
home=$work/home-$case
mkdir -p "$home"
printf 'programs: qix --root \\n\n' > "$home/.xscreensaver"
chmod 600 "$home/.xscreensaver"
echo earlier > "$home/.xscreensaver.bak"
run || fail "status $?: $(cat "$work/said")"
[ "$(cat "$home/.xscreensaver.bak")" = earlier ] || fail "overwrote the earlier backup"
cmp -s <(printf 'programs: qix --root \\n\n') "$home/.xscreensaver.bak.1" || fail "no backup in .bak.1"
grep -q 'as it was is .*\.bak\.1' "$work/said" || fail "says: $(cat "$work/said")"
[ "$(stat -c %a "$home/.xscreensaver")" = 600 ] || fail "mode $(stat -c %a "$home/.xscreensaver")"

# A file behind a link is changed where it is, and the link stays.
case=linked_file
home=$work/home-$case
mkdir -p "$home" "$work/dotfiles"
printf 'programs: qix --root \\n\n' > "$work/dotfiles/xscreensaver"
ln -s "$work/dotfiles/xscreensaver" "$home/.xscreensaver"
run || fail "status $?: $(cat "$work/said")"
[ -L "$home/.xscreensaver" ] || fail "the link was replaced"
grep -qF '"Zintara"' "$work/dotfiles/xscreensaver" || fail "the linked file has no entry"

# Options: the hacks' help spellings, and anything else refused.
case=options
for option in -h -help --help; do
  "$work/bin/zintara-add-to-xscreensaver" "$option" > "$work/said" || fail "$option: status $?"
  grep -q '^Usage: zintara-add-to-xscreensaver' "$work/said" || fail "$option gives no usage"
done
status=0
"$work/bin/zintara-add-to-xscreensaver" --bogus > "$work/said" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q "unknown option '--bogus'" "$work/said" || fail "--bogus: status $status, $(cat "$work/said")"

# Without the program beside it there is nothing to add.
case=no_program
mkdir -p "$work/alone"
cp "$script" "$work/alone/zintara-add-to-xscreensaver"
status=0
HOME=$work/home-no_program bash "$work/alone/zintara-add-to-xscreensaver" > "$work/said" 2>&1 || status=$?
[ "$status" = 1 ] && grep -q 'no zintara beside this command' "$work/said" || fail "status $status, $(cat "$work/said")"

[ "$failures" = 0 ] && echo "all cases passed"
exit $failures
