#!/usr/bin/env bash
# A long run of the XScreenSaver daemon's activate/deactivate cycle with the
# program as its only hack, for faults too rare for the default suite. Not a
# CTest test: run it by hand, best on the sanitizer build.
#
#   tests/hosts/daemon-stress.sh PROGRAM CYCLES [INSTANCES]
#
# Each instance has an Xvfb, a home and a daemon of its own, and repeats:
# activate, let the program draw for 0.1-1.0 s once its window is there,
# deactivate, and check that the program ended in order (status 0, or killed
# by the SIGTERM it re-raises after its orderly end) and wrote none of its
# own lines to standard error (its messages, the error box's text, a
# sanitizer's report; a library's warning, such as Mesa's about a shader
# cache it cannot create under an unwritable HOME, is not the program's). Core files are kept (in the instance's home), and so is the
# standard error of every cycle that failed; HOME/progress has the counts so
# far. Prints one line per instance, then the totals, and ends with status 1
# when any cycle failed. As root the daemon and the
# program run as the system user zintara-saver (the daemon runs no hack as
# root), as the daemon test does.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "$1")
cycles=$2
instances=${3:-1}
saver_user=zintara-saver
out=$(mktemp -d /tmp/zintara-stress-XXXXXX)
chmod 755 "$out"
. "$root/tools/xvfb.sh"

# Runs a command as the saver's user, keeping the environment.
as_saver() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid="$saver_user" --regid="$saver_user" --init-groups -- "$@"
  else
    "$@"
  fi
}

# True when FILE holds a line of the program's own: its messages start with
# its name, the error box's text with the box's caption, and the sanitizers'
# reports with their process marker or "runtime error".
program_name=$(basename "$program")
own_lines() {
  grep -qE "^($program_name|Error): |^==[0-9]+==|runtime error: " "$1" 2>/dev/null
}

if [ "$(id -u)" = 0 ] && ! id -u "$saver_user" >/dev/null 2>&1; then
  flock /tmp/zintara-saver-user.lock sh -c "id -u $saver_user >/dev/null 2>&1 || \
    useradd --system --no-create-home --shell /usr/sbin/nologin $saver_user"
fi

# Waits up to 10 s until a program that the recorder of RECORD started, other
# than the one numbered PREVIOUS, has a mapped window inside the one the
# daemon handed it; sets saver_pid to its number.
wait_for_window() {
  local record=$1 display=$2 previous=$3 recorder saver window
  for _ in $(seq 200); do
    recorder=$(pgrep -f -- "saver-recorder.sh $record " | head -1)
    saver=${recorder:+$(pgrep -P "$recorder" | head -1)}
    if [ -n "$saver" ] && [ "$saver" != "$previous" ]; then
      saver_pid=$saver
      window=$({ tr '\0' '\n' <"/proc/$saver/environ"; } 2>/dev/null | sed -n 's/^XSCREENSAVER_WINDOW=//p')
      if [ -n "$window" ] &&
        DISPLAY=$display xwininfo -children -id "$window" 2>/dev/null | grep -q '^ *1 child'; then
        return 0
      fi
    fi
    sleep 0.05
  done
  return 1
}

# One instance: its own server, daemon and count. Writes "clean failed" to
# its home's result file.
run_instance() {
  local home=$1
  if ! startXvfb 640x480 2>"$home/xvfb.log"; then
    echo "Xvfb did not start" >>"$home/failures.log"
    echo "0 1" >"$home/result"
    return
  fi
  local display=$DISPLAY
  local record=$home/saver
  printf 'mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nfade: False\nunfade: False\nsplash: False\nprograms: GL: "Zintara" /bin/sh %s %s %s -root \\n\n' \
    "$root/tests/hosts/saver-recorder.sh" "$record" "$program" >"$home/.xscreensaver"
  [ "$(id -u)" = 0 ] && chown -R "$saver_user:" "$home"
  # Cores go to the crashing process's directory: the daemon's, the home.
  (
    cd "$home" || exit 1
    ulimit -c unlimited
    export HOME=$home DISPLAY=$display
    export ASAN_OPTIONS="abort_on_error=1:disable_coredump=0:detect_leaks=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:abort_on_error=1:suppressions=$root/tests/sanitizer/ubsan.supp"
    as_saver xscreensaver -no-splash >"$home/daemon.log" 2>&1
  ) &
  local daemon=$!
  local command=(env HOME="$home" DISPLAY="$display" xscreensaver-command)
  local started=0
  for _ in $(seq 100); do
    if as_saver "${command[@]}" -version >/dev/null 2>&1; then
      started=1
      break
    fi
    sleep 0.1
  done
  local clean=0 failed=0 status
  saver_pid=none
  if [ $started = 1 ]; then
    for cycle in $(seq "$cycles"); do
      rm -f "$record.status" "$record.stderr"
      as_saver "${command[@]}" -activate >/dev/null 2>&1
      # Draws for a while once its window is in the daemon's.
      if wait_for_window "$record" "$display" "$saver_pid"; then
        sleep "0.$((1 + RANDOM % 9))$((RANDOM % 10))"
      else
        echo "cycle $cycle: no window within 10 s" >>"$home/failures.log"
      fi
      as_saver "${command[@]}" -deactivate >/dev/null 2>&1
      for _ in $(seq 300); do [ -s "$record.status" ] && break; sleep 0.05; done
      # It ends in order, then by the end signal's own default action.
      status=$(cat "$record.status" 2>/dev/null)
      if { [ "$status" = 0 ] || [ "$status" = 143 ]; } && ! own_lines "$record.stderr"; then
        clean=$((clean + 1))
      else
        failed=$((failed + 1))
        {
          echo "cycle $cycle: status '$(cat "$record.status" 2>/dev/null)'"
          cat "$record.stderr" 2>/dev/null
        } >>"$home/failures.log"
      fi
      echo "$clean $failed" >"$home/progress"
    done
  fi
  kill "$daemon" 2>/dev/null
  wait "$daemon" 2>/dev/null
  stopXvfb
  echo "$clean $failed" >"$home/result"
}

pids=()
for i in $(seq "$instances"); do
  mkdir -p "$out/$i"
  run_instance "$out/$i" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

total_clean=0 total_failed=0 cores=0
for i in $(seq "$instances"); do
  read -r clean failed <"$out/$i/result" || { clean=0; failed=0; }
  found=$(find "$out/$i" -maxdepth 1 -name 'core*' | wc -l)
  echo "instance $i: $clean clean, $failed failed, $found core files ($out/$i)"
  total_clean=$((total_clean + clean))
  total_failed=$((total_failed + failed))
  cores=$((cores + found))
done
echo "total: $total_clean clean, $total_failed failed, $cores core files; records in $out"
[ "$total_failed" = 0 ] && [ "$cores" = 0 ]
