#!/usr/bin/env bash
# Builds the benchmarks into build-bench/ (Release) and runs them on Qt's offscreen platform, five
# repetitions each, then prints the medians, the ratios of the window's creation and click to the
# bare window's, and the targets: start-up within 1.2x of the bare window, a click within 1.15x of
# a bare check box click (and the former absolute one, a recalculation under 50 us). Extra arguments go to the benchmark program (e.g. --benchmark_filter=Creation).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"

build=build-bench
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK306_BENCHMARKS=ON \
        -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target k306-bench -j "$k306_jobs"

results="$build/bench-results.json"
QT_QPA_PLATFORM=offscreen "$build/bench/k306-bench" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    report = json.load(f)

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
medians = {}   # run name -> (real us, cpu us)
counters = {}  # run name -> the interleaved creation counters
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    name = b["run_name"]
    k = SCALE[b.get("time_unit", "ns")]
    medians[name] = (b["real_time"] * k, b["cpu_time"] * k)
    if "ratio" in b:
        counters[name] = (b["window_us"], b["bare_us"], b["ratio"])

print()
print("Medians of 5 repetitions (microseconds)")
print(f"{'benchmark':40} {'real':>12} {'cpu':>12}")
for name, (real, cpu) in medians.items():
    print(f"{name:40} {real:12.3f} {cpu:12.3f}")
print()

def ratio(a, b):
    if a in medians and b in medians:
        (ra, ca), (rb, cb) = medians[a], medians[b]
        print(f"{a} / {b}: real {ra / rb:.3f}, cpu {ca / cb:.3f}")

ratio("BM_WindowCreation", "BM_BareWindowCreation")
ratio("BM_WindowCreationShown", "BM_BareWindowCreationShown")
ratio("BM_WindowRecalculationClick", "BM_BareCheckBoxClick")
for name, (window, bare, r) in counters.items():
    print(f"{name}: window {window:.1f} us, bare {bare:.1f} us (cpu), ratio {r:.3f}")
title = medians.get("BM_WindowTitleFromVersionData")
plain = counters.get("BM_CreationRatioInterleaved/shown:0")
if title and plain:
    print(f"  of which reading the version data for the title: {title[1]:.1f} us; "
          f"without it the ratio would be {(plain[0] - title[1]) / plain[1]:.3f}")

print()
if "BM_WindowRecalculationClick" in medians:
    real, cpu = medians["BM_WindowRecalculationClick"]
    verdict = "met" if cpu < 50 else "MISSED"
    print(f"target, recalculation under 50 us: {cpu:.1f} us cpu, {real:.1f} us real: {verdict}")
if plain:
    verdict = "met" if plain[2] <= 1.2 else "MISSED"
    print(f"target, start-up within 1.2x of the bare window: {plain[2]:.3f} (interleaved): {verdict}")
click = counters.get("BM_ClickRatioInterleaved")
if click:
    verdict = "met" if click[2] <= 1.15 else "MISSED"
    print(f"target, click within 1.15x of a bare check box click: {click[2]:.3f} (interleaved): "
          f"{verdict}")
PY
