#!/usr/bin/env bash
# Times one whole run of k306-capacity, the Linux build next to the Windows build under wine, with
# hyperfine (warm-up runs, then at least 30 timed runs each; mean, standard deviation and range);
# then the Win32 window's start against a bare Win32 program showing the same window
# (bench/win32/bare_window.cpp), each as a whole process from its start to its first whole paint,
# in an Xvfb display of its own:
# - in wine server requests, which the machine's load does not move: the server logs every request
#   (wineserver -d1) while each program starts three times, the first as a warm-up, and
#   bench/win32/requests.py counts them (medians and their ratio);
# - in time: bench/win32/first_paint.cpp starts each once to warm up, then 20 times each in turn,
#   and prints the medians and their ratio.
# The load average is printed beside the times. The wine server is started beforehand, as it is on
# a desktop where wine is already in use, so each timed run is a whole Windows process but not the
# server's start-up.
# Needs scripts/build-windows.sh to have run (build-win/, and the Linux build it used: K306_HOST_BUILD
# or build-win/host/). Not part of the tests.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"
scripts/install-deps.sh windows bench
linux=${K306_HOST_BUILD:-build-win/host}/k306-capacity
windows=build-win/k306-capacity.exe
window=build-win/calcul-k306.exe
bare=build-win/bench/win32/k306-bare-window.exe
[ -x "$linux" ] && [ -f "$windows" ] && [ -f "$window" ] && [ -f "$bare" ] ||
  { echo "run scripts/build-windows.sh first" >&2; exit 1; }
title="K306 calcul Atelier Ohmique version $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)"
server_log=build-win/bench-wineserver.log

load() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"; }
# Starts of both programs, in turn, through first_paint.exe: a warm-up start of each, then RUNS,
# each window closed LINGER milliseconds after its first paint.
starts() {
  wine build-win/bench/win32/k306-first-paint.exe "$(winepath -w "$window")" "$title" \
    "$(winepath -w "$bare")" "$title" "$1" "${2:-0}"
}

trap 'wine_stop; rm -f "$server_log"' EXIT
wine_start "$PWD/build-win/wineprefix"

arguments="--all-periods --lang de --start '31/12/99 23:59:59' --record URMS,ARMS,W --harm1 0:50"
hyperfine --warmup 5 --min-runs 30 -N --export-json build-win/bench-windows.json \
  --command-name "Linux k306-capacity" "$linux $arguments" \
  --command-name "k306-capacity.exe under wine" "wine $windows $arguments"

/usr/bin/python3 - build-win/bench-windows.json <<'PY'
import json
import sys

for result in json.load(open(sys.argv[1]))["results"]:
    print(f"{result['command']:32} median {result['median'] * 1000:7.1f} ms, "
          f"min {result['min'] * 1000:7.1f} ms over {len(result['times'])} runs")
PY
load

echo "== The window's start to its first whole paint, against a bare window showing the same"
# The same server, logging: the window system's work each start asks for, request by request.
wineserver -k
wineserver -w
wineserver -f -d1 -p 2>"$server_log" &
starts 2 500 >/dev/null
wineserver -k
wineserver -w || true
/usr/bin/python3 bench/win32/requests.py "$server_log" calcul-k306.exe k306-bare-window.exe
rm -f "$server_log"
# Back to a server that logs nothing, for the times.
wineserver -p </dev/null >/dev/null 2>&1
starts 20
load
