#!/usr/bin/env bash
# scripts/install-deps.sh waits while another package manager holds dpkg's lock, and says so: a
# small program holds /var/lib/dpkg/lock-frontend as apt and dpkg do (an fcntl lock), and the
# script's apt-get is asked to install a package that is already there and must not be upgraded
# (a change to nothing, which still takes the lock). Once with the lock held for a few seconds,
# once for longer than the script is told to wait. Needs root, as apt does; skipped otherwise.
# Usage: install_deps_lock.sh INSTALL_DEPS_SCRIPT
set -uo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
script=$1
lock=/var/lib/dpkg/lock-frontend
python=/usr/bin/python3
if [ "$(id -u)" -ne 0 ] || [ ! -e "$lock" ] || ! command -v apt-get >/dev/null || [ ! -x "$python" ]; then
  echo "SKIP: needs root, apt-get, $lock and $python"
  exit 77
fi
work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

# Holds the lock for $1 seconds in the background; returns once it is held.
hold_lock() {
  "$python" -c '
import fcntl, sys, time
with open(sys.argv[1], "w") as f:
    fcntl.lockf(f, fcntl.LOCK_EX)
    print("held", flush=True)
    time.sleep(float(sys.argv[2]))
' "$lock" "$1" >"$work/held" &
  holder=$!
  for _ in $(seq 100); do
    grep -q held "$work/held" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the lock could not be held"
}

# Runs the script's apt-get, waiting at most $1 seconds; sets status, elapsed and the output.
run_apt_get() {
  local start=$SECONDS
  status=0
  (source "$script" && lock_timeout=$1 && apt_get -qq install -y --no-upgrade dpkg) \
    >"$work/out" 2>&1 || status=$?
  elapsed=$((SECONDS - start))
}

# 1. Held for 6 s, waiting up to 60: the script says it waits, then installs once the lock is free.
hold_lock 6
run_apt_get 60
holder_done=$(kill -0 "$holder" 2>/dev/null && echo no || echo yes)
wait "$holder"
[ "$status" -eq 0 ] || fail "apt-get did not succeed once the lock was free (status $status)"
grep -q "waiting for the lock $lock" "$work/out" || fail "nothing said while waiting"
[ "$holder_done" = yes ] && [ "$elapsed" -ge 4 ] || fail "apt-get did not wait for the lock"
grep -q "^E:" "$work/out" && fail "apt's error shown although it succeeded in the end"
cat "$work/out"

# 2. Held for 12 s, waiting up to 3: apt's own error and its status once the time is up.
hold_lock 12
run_apt_get 3
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=""
[ "$status" -eq 100 ] || fail "status $status after the time was up, not apt's 100"
grep -q "waiting for the lock" "$work/out" || fail "nothing said while waiting"
grep -q "^E: Could not get lock $lock" "$work/out" || fail "apt's error not shown at the end"
[ "$elapsed" -lt 15 ] || fail "waited $elapsed s, past the time given"

# 3. Not held: no word of waiting.
run_apt_get 60
[ "$status" -eq 0 ] || fail "apt-get failed with no lock held (status $status)"
grep -q "waiting" "$work/out" && fail "waiting announced with no lock held"

[ "$failures" -eq 0 ] && echo "install-deps.sh lock: all passed" || exit 1
