#!/usr/bin/env bash
# Times one whole run of k306-capacity, the Linux build next to the Windows build under wine, with
# hyperfine (warm-up runs, then at least 30 timed runs each; mean, standard deviation and range);
# then the Win32 window's start, from process start to its first whole paint, against a bare Win32
# program of the same 54 native controls (bench/win32/first_paint.cpp: one warm-up start of each,
# then 20 starts of each in turn; medians and their ratio), in an Xvfb display of its own.
# The wine server is started once beforehand, as it is on a desktop where wine is already in use,
# so each timed run is a whole Windows process but not the server's start-up.
# Needs scripts/build-windows.sh to have run (build-win/, and the Linux build it used: K306_HOST_BUILD
# or build-win/host/). Not part of the tests.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"
linux=${K306_HOST_BUILD:-build-win/host}/k306-capacity
windows=build-win/k306-capacity.exe
[ -x "$linux" ] && [ -f "$windows" ] && [ -f build-win/calcul-k306.exe ] ||
  { echo "run scripts/build-windows.sh first" >&2; exit 1; }

trap wine_stop EXIT
wine_start "$PWD/build-win/wineprefix"

if ! command -v hyperfine >/dev/null; then
  echo "hyperfine is not installed: k306-capacity is not timed"
else
arguments="--all-periods --lang de --start '31/12/99 23:59:59' --record URMS,ARMS,W --harm1 0:50"
hyperfine --warmup 5 --min-runs 30 -N --export-json build-win/bench-windows.json \
  --command-name "Linux k306-capacity" "$linux $arguments" \
  --command-name "k306-capacity.exe under wine" "wine $windows $arguments"

python3 - build-win/bench-windows.json <<'PY'
import json
import sys

for result in json.load(open(sys.argv[1]))["results"]:
    print(f"{result['command']:32} median {result['median'] * 1000:7.1f} ms, "
          f"min {result['min'] * 1000:7.1f} ms over {len(result['times'])} runs")
PY
fi

echo "== The window's start to its first whole paint, against a bare window of the same controls"
wine build-win/bench/win32/k306-first-paint.exe "$(winepath -w build-win/calcul-k306.exe)" \
  "K306 calcul Atelier Ohmique version $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)" \
  "$(winepath -w build-win/bench/win32/k306-bare-window.exe)" "bare window" 20
