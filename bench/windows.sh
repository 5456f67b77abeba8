#!/usr/bin/env bash
# Times one whole run of k306-capacity, the Linux build next to the Windows build under wine, with
# hyperfine (warm-up runs, then at least 30 timed runs each; mean, standard deviation and range).
# The wine server is started once beforehand, as it is on a desktop where wine is already in use,
# so each timed run is a whole Windows process but not the server's start-up.
# Needs scripts/build-windows.sh to have run (build-win/ and build-win/host/). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=build-win/host/k306-capacity
windows=build-win/k306-capacity.exe
[ -x "$linux" ] && [ -f "$windows" ] || { echo "run scripts/build-windows.sh first" >&2; exit 1; }

export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
wineserver -p </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine wineboot </dev/null >/dev/null 2>&1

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
