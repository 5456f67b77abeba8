#!/usr/bin/env bash
# The set-up the scripts share (scripts/lib.sh), as a script sourcing it sees it: the job count
# from K306_JOBS, the tree's root wherever the script runs from, fail()'s count; an X server that
# cannot start is said with its own message, and a real one answers on the exported DISPLAY and
# ends when stopped; wine's server, here a stand-in that notes each call, gets its display and
# wine's environment from its start, and is never touched by a stop that did not start it.
#   script_library.sh
set -uo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
library=$k306_root/scripts/lib.sh
work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT

# The value a fresh script sees for a variable of the library, with the environment given.
#   sourced VARIABLE [NAME=VALUE...]
sourced() {
  local variable=$1
  shift
  (cd "$work" && env -u K306_JOBS "$@" bash -c 'source "$1" && echo "${!2}"' _ "$library" "$variable")
}

# --- The job count: K306_JOBS, else (unset or empty) the number of processors.
processors=$(nproc)
while read -r setting expected; do
  case $setting in
    unset) actual=$(sourced k306_jobs) ;;
    empty) actual=$(sourced k306_jobs K306_JOBS=) ;;
    *) actual=$(sourced k306_jobs K306_JOBS="$setting") ;;
  esac
  [ "$actual" = "$expected" ] || fail "K306_JOBS $setting: $actual jobs, not $expected"
done <<EOF
unset $processors
empty $processors
3 3
EOF

# --- The root: the tree's, also from a script run elsewhere.
tree=$(cd "$(dirname "$0")/.." && pwd)
[ "$(sourced k306_root)" = "$tree" ] || fail "k306_root is '$(sourced k306_root)', not $tree"

# --- fail(): each message on a line of its own, each counted.
said=$(bash -c 'source "$1"; fail one; fail "two words"; echo "count $failures"' _ "$library")
[ "$said" = $'FAIL: one\nFAIL: two words\ncount 2' ] || fail "fail() said: $said"

# --- An X server that ends at once: said, with its own message, and DISPLAY left as it was.
mkdir -p "$work/broken"
printf '#!/bin/sh\necho "no screens found" >&2\nexit 1\n' >"$work/broken/Xvfb"
chmod +x "$work/broken/Xvfb"
said=$(PATH=$work/broken:$PATH DISPLAY=:untouched bash -c \
  'source "$1"; xvfb_start 320x240x24 "$2"; echo "status $? DISPLAY $DISPLAY"' \
  _ "$library" "$work/broken.log")
[ "$said" = $'Xvfb did not start\nno screens found\nstatus 1 DISPLAY :untouched' ] ||
  fail "a server that cannot start: $said"

# --- A real server: it answers on DISPLAY, and is gone once stopped; a second stop is harmless.
saved_display=${DISPLAY:-}
if ! xvfb_start 320x240x24 "$work/xvfb.log"; then
  fail "Xvfb did not start"
else
  [[ $DISPLAY =~ ^:[0-9]+$ ]] || fail "DISPLAY is '$DISPLAY'"
  screen=$(xdpyinfo 2>&1)
  grep -q 'dimensions: *320x240 pixels' <<<"$screen" ||
    fail "no 320x240 screen answers on $DISPLAY: $(head -n 3 <<<"$screen")"
  pid=$xvfb_pid
  xvfb_stop
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$pid" 2>/dev/null || fail "Xvfb still runs after xvfb_stop"
  xvfb_stop || fail "a second xvfb_stop failed"
fi
DISPLAY=$saved_display

# --- wine's server, stood in for by wine and wineserver programs that note their calls with the
# display and the environment they got.
mkdir -p "$work/wine"
for program in wine wineserver; do
  cat >"$work/wine/$program" <<EOF
#!/bin/sh
echo "$program \$* | \$DISPLAY | \$WINEPREFIX | \$WINEDLLOVERRIDES | \$DBUS_SESSION_BUS_ADDRESS" \
  >>"$work/calls"
EOF
  chmod +x "$work/wine/$program"
done
: >"$work/calls"
prefix=$work/prefix
(
  trap xvfb_stop EXIT
  PATH=$work/wine:$PATH
  wine_stop
  [ -s "$work/calls" ] && fail "wine_stop before wine_start called: $(cat "$work/calls")"
  : >"$work/calls"
  wine_start "$prefix" || fail "wine_start failed"
  cp "$work/calls" "$work/started"
  echo "$xvfb_pid" >"$work/xvfb.pid"
  wine_stop
  exit $((failures > 0))
) || failures=$((failures + 1))
[ -d "$prefix" ] || fail "the prefix $prefix was not made"
server=$(grep '^wineserver -p ' "$work/started")
IFS='|' read -r _ display wineprefix overrides bus <<<"$server"
[[ $display =~ ^\ :[0-9]+\ $ ]] || fail "the wine server started without a display: $server"
[ "$wineprefix" = " $prefix " ] || fail "the wine server's prefix: $server"
[[ $overrides == *winemenubuilder.exe=d* ]] || fail "the menu builder is not kept out: $server"
[ "$bus" = " disabled:" ] || fail "wine may reach the session's D-Bus: $server"
grep -q '^wine wineboot ' "$work/started" || fail "the prefix was not prepared: $(cat "$work/started")"
grep -q '^wineserver -k ' <<<"$(tail -n 1 "$work/calls")" ||
  fail "wine_stop did not end the server: $(cat "$work/calls")"
pid=$(cat "$work/xvfb.pid")
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "wine_stop left the wine server's display running"

[ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
