#!/usr/bin/env bash
# The same command lines given to the Linux k306-capacity and to k306-capacity.exe under wine must
# give the same bytes on standard output, the same bytes on standard error and the same exit
# status: LF line ends, and arguments read as UTF-8 whatever the Windows code page, plain and
# accented alike (precomposed letters, combining marks, other scripts, emoji).
# Usage: same_bytes.sh LINUX_PROGRAM WINE WINDOWS_PROGRAM
set -uo pipefail
linux=$1
wine=$2
windows=$3
export LC_ALL=C.UTF-8  # wine reads the arguments in the locale's encoding

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=()
# add ARG...: one command line, its arguments joined by the unit separator.
add() { local IFS=$'\x1f'; cases+=("$*"); }

add --start "01/01/05 00:00:00"
add --lang fr --start "29/02/04 12:00:00" --used 37 --wiring single --firmware 1.4
add --type K304 --lang de --start "31/12/99 23:59:59" --record URMS,ARMS,W --harm1 0:50:odd \
    --harm2=3:7 --period 900
add --all-periods --lang de --start "01/06/26 08:30:00" --record "Frequence,VRMS,PF" --used=5
add --all-periods --lang en --record "" --start "12/31/49 23:59:59" --wiring none --firmware none
add --help
add --period 7 --start "01/01/05 00:00:00"
add --used 101
add --record "Fréquence"
add --record "URMS,Ｗ"
add --lang "français"
add --lang "🇫🇷"
# Start dates read character by character: an accented letter, a letter with a combining mark
# and an emoji with its skin tone are one character each, here as separators.
add --lang fr --start "01é01/05 00:00:00"
add --start "01/"$'\xcc\x81'"01/05 00:00:00"
add --start "01👍🏽01/05 00:00:00" --all-periods
add --start "01/01/05 00:00:0é"
add --start "01/01/05 00:00:0"$'\xcc\x81'
add --start "0"$'\xcc\x81'"1/01/05 00:00:00"
add --start "０1/01/05 00:00:00"
add --start "01/01/05 00:00:00 한국어"
add --start "01/01/05 00:00:00" --type "K306 é"
add --start "01/01/05 00:00:00" --wiring 'three "4" wire\'
add --harm1 "1:5:ödd"
add --record "URMS?" --type K304
add --colour blue
add --type
# The planning answers: the minus sign and the accented words of the table, the standing in
# January (no change of the clocks in any zone), a note refused for its escape character.
add --what-if --lang fr --period 60 --record URMS,ARMS
add --what-if --json --lang de --type K304
add --start "01/01/05 00:00:00" --at "05/01/05 00:00:00" --lang de
add --calendar - --note "Poste Nord"$'\x1b'"[2J"
add --calendar - --remind "1d,,2h"

passed=0
failed=0
n=0
for line in "${cases[@]}"; do
  n=$((n + 1))
  IFS=$'\x1f' read -r -a args <<<"$line"
  "$linux" "${args[@]}" >"$work/linux.out" 2>"$work/linux.err"
  linux_status=$?
  "$wine" "$windows" "${args[@]}" >"$work/windows.out" 2>"$work/windows.err" </dev/null
  windows_status=$?
  shown=$(printf "'%s' " "${args[@]}")
  if cmp -s "$work/linux.out" "$work/windows.out" && cmp -s "$work/linux.err" "$work/windows.err" &&
      [ $linux_status = $windows_status ]; then
    passed=$((passed + 1))
    echo "ok $n: $shown(exit $linux_status)"
  else
    failed=$((failed + 1))
    echo "FAIL $n: $shown"
    echo "  exit status: Linux $linux_status, Windows $windows_status"
    for stream in out err; do
      if ! cmp -s "$work/linux.$stream" "$work/windows.$stream"; then
        echo "  standard $stream differs (< Linux, > Windows):"
        diff <(od -c "$work/linux.$stream") <(od -c "$work/windows.$stream") | head -n 12
      fi
    done
  fi
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
