#!/usr/bin/env bash
# The hardening flags that a configure gives the program's compile and link
# lines, case by case: what a release build adds, what a build without
# optimisation or with the sanitizers leaves out, and a packager's own flags
# going before ours. Configures only; nothing is built.
#   hardening-flags.sh SOURCE_DIR WORK_DIR [cmake options for every case...]
set -euo pipefail
source=$1
work=$2
shift 2
common=("$@")
rm -rf "$work"
mkdir -p "$work"
failures=0

# name | cmake options (;-separated) | flags the lines must have | flags they must not have
cases=(
  "release|-DCMAKE_BUILD_TYPE=RelWithDebInfo|-fstack-protector-strong -D_FORTIFY_SOURCE=2 -fPIE -pie -Wl,-z,relro -Wl,-z,now|"
  "minsize|-DCMAKE_BUILD_TYPE=MinSizeRel|-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wl,-z,now|"
  "debug|-DCMAKE_BUILD_TYPE=Debug|-fstack-protector-strong -fPIE -Wl,-z,now|-D_FORTIFY_SOURCE=2"
  "packager|-DCMAKE_BUILD_TYPE=None;-DCMAKE_C_FLAGS=-O2 -fstack-protector -D_FORTIFY_SOURCE=3;-DCMAKE_CXX_FLAGS=-O2 -fstack-protector -D_FORTIFY_SOURCE=3;-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,lazy|-fstack-protector -D_FORTIFY_SOURCE=3 -Wl,-z,lazy -Wl,-z,relro|-fstack-protector-strong -D_FORTIFY_SOURCE=2 -U_FORTIFY_SOURCE -Wl,-z,now"
  "packager_optimises|-DCMAKE_BUILD_TYPE=None;-DCMAKE_CXX_FLAGS=-O2|-D_FORTIFY_SOURCE=2 -fstack-protector-strong|"
  "sanitizers|-DCMAKE_BUILD_TYPE=RelWithDebInfo;-DZINTARA_SANITIZE=ON|-fsanitize=address,undefined|-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wl,-z,now"
  "off|-DCMAKE_BUILD_TYPE=RelWithDebInfo;-DZINTARA_HARDENING=OFF||-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wl,-z,now"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name options want unwanted <<< "$entry"
  IFS=';' read -r -a caseOptions <<< "$options"
  dir=$work/$name
  if ! cmake -S "$source" -B "$dir" -DBUILD_TESTING=OFF "${common[@]}" "${caseOptions[@]}" > "$work/$name.log" 2>&1; then
    cat "$work/$name.log"
    echo "FAIL: $name: configure failed"
    failures=1
    continue
  fi
  # The program's own compile flags and its link line, as words.
  target=$dir/app/CMakeFiles/zintara.dir
  if [ ! -f "$target/flags.make" ] || [ ! -f "$target/link.txt" ]; then
    echo "FAIL: $name: no compile flags or link line of the program in $target"
    failures=1
    continue
  fi
  lines=$(sed -n 's/^CXX_FLAGS = //p' "$target/flags.make"; cat "$target/link.txt")
  words=" $(tr -s ' \n' '  ' <<< "$lines") "
  for flag in $want; do
    [[ "$words" == *" $flag "* ]] || { echo "FAIL: $name: no $flag in: $lines"; failures=1; }
  done
  for flag in $unwanted; do
    [[ "$words" != *" $flag "* ]] || { echo "FAIL: $name: $flag in: $lines"; failures=1; }
  done
  [ "$failures" = 1 ] || echo "ok - $name"
done
exit $failures
