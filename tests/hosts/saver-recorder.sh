#!/bin/sh
# Runs a saver for a host and records how it ended, since hosts keep that to
# themselves: saver-recorder.sh OUT PROGRAM [ARGUMENT...] writes the saver's
# standard error to OUT.stderr and, once it has ended, adds its exit status
# (128 + N for death by signal N) as a line to OUT.status. The end signals a host sends go on to the saver, and it ends
# as the saver did: with its status, or by the same signal, which hosts log.
out=$1
shift
"$@" 2>"$out.stderr" &
saver=$!
trap 'kill -TERM $saver' TERM
trap 'kill -INT $saver' INT
trap 'kill -HUP $saver' HUP
status=0
# A trapped signal cuts a wait short; wait again until the saver is gone.
while kill -0 "$saver" 2>/dev/null; do
  wait "$saver"
  status=$?
done
echo "$status" >>"$out.status"
if [ "$status" -gt 128 ]; then
  signal=$((status - 128))
  trap - "$signal"
  kill -s "$(kill -l "$signal")" $$
fi
exit "$status"
