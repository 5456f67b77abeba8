#!/usr/bin/env bash
# The bash completion of k306-capacity, called as bash calls it: COMP_WORDS holds the words of the
# command line as bash cut them (with '=' a word of its own, as bash's default word breaks give),
# COMP_CWORD the index of the word being completed; the replies are read from COMPREPLY.
# Usage: cli_completion.sh COMPLETION_FILE
set -uo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
source "$1"

passes=0
# check "EXPECTED REPLIES" WORD... : the replies, in order, separated by blanks.
check() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _k306_capacity k306-capacity "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local actual="${COMPREPLY[*]}"
  if [ "$actual" = "$expected" ]; then
    passes=$((passes + 1))
  else
    fail "words [$*]
  expected: $expected
  got:      $actual"
  fi
}

all="--type --used --wiring --firmware --record --harm1 --harm2 --period --lang --start"
all+=" --for-days --until --all-periods --what-if --at --calendar --remind --note --json --help"
captions="Frequence URMS UTHD UCF VRMS VTHD AKF VUNB VFLK ARMS ATHD ACF AUNB VKF W VAR VA PF DPF TAN"

# The registration bash reads.
[ "$(complete -p k306-capacity)" = "complete -F _k306_capacity k306-capacity" ] ||
  fail "not registered: $(complete -p k306-capacity 2>&1)"

# Option names.
check "$all" k306-capacity ""
check "$all" k306-capacity -
check "--firmware --for-days" k306-capacity --f
check "--harm1 --harm2 --help" k306-capacity --h
check "--wiring --what-if" k306-capacity --w
check "--calendar" k306-capacity --c
check "--record --remind" k306-capacity --re
check "--all-periods" k306-capacity --type K306 --al
check "" k306-capacity --colour
# Option names again after a value and after a flag.
check "--json" k306-capacity --period 60 --js
check "--used --until" k306-capacity --json --u
check "--all-periods --at" k306-capacity --what-if --a

# Fixed values, after "--name " and after "--name=" as bash cuts it.
check "K306 K304" k306-capacity --type ""
check "K304" k306-capacity --type K304
check "K306 K304" k306-capacity --type = ""
check "K306 K304" k306-capacity --type =
check "K306" k306-capacity --type = K306
check "none single two three3 three4" k306-capacity --wiring ""
check "three3 three4" k306-capacity --wiring = thr
check "none 1.4 1.5" k306-capacity --firmware ""
check "1.4 1.5" k306-capacity --firmware 1
check "fr en de" k306-capacity --lang ""
check "de" k306-capacity --lang d
check "1 5 20 60 120 300 600 900" k306-capacity --period ""
check "60 600" k306-capacity --period 6
check "" k306-capacity --period 7
# With '=' not among the word breaks, the word stays whole and so do the replies.
check "--type=K306 --type=K304" k306-capacity --type=K
check "--lang=fr" k306-capacity --lang=f

# Quantity captions, the first and after a comma.
check "$captions" k306-capacity --record ""
check "VRMS VTHD VUNB VFLK VKF VAR VA" k306-capacity --record V
check "URMS,AKF URMS,ARMS URMS,ATHD URMS,ACF URMS,AUNB" k306-capacity --record URMS,A
check "W,URMS,VAR W,URMS,VA" k306-capacity --record W,URMS,VA
check "URMS,PF" k306-capacity --record = URMS,P
check "--record=W,TAN" k306-capacity --record=W,T
check "" k306-capacity --record URMS,X

# "now" for --at; the files of the folder for --calendar.
check "now" k306-capacity --at ""
check "now" k306-capacity --at = n
check "--at=now" k306-capacity --at=
check "" k306-capacity --at 0
files=$(mktemp -d)
touch "$files/survey-north.ics" "$files/survey-south.ics" "$files/notes.txt"
check "$files/survey-north.ics $files/survey-south.ics" k306-capacity --calendar "$files/su"
check "--calendar=$files/notes.txt" k306-capacity --calendar="$files/n"
rm -r "$files"

# Values of their own: nothing to offer.
check "" k306-capacity --used ""
check "" k306-capacity --harm1 ""
check "" k306-capacity --start ""
check "" k306-capacity --for-days ""
check "" k306-capacity --until = ""
check "" k306-capacity --remind ""
check "" k306-capacity --note ""

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
