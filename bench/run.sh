#!/usr/bin/env bash
# Builds the benchmarks into build-bench/ (Release) and runs them on Qt's offscreen platform, five
# repetitions each, then prints the medians, the ratio of the window's creation to the bare
# window's, and the two targets: a recalculation under 50 us, start-up within 1.2x of the bare
# window. Extra arguments go to the benchmark program (e.g. --benchmark_filter=Creation).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK306_BENCHMARKS=ON \
        -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target k306-bench -j2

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
medians = {}
counters = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    name = b["run_name"]
    k = SCALE[b.get("time_unit", "ns")]
    medians[name] = (b["real_time"] * k, b["cpu_time"] * k)
    for key in ("window_us", "bare_us", "ratio"):
        if key in b:
            counters[key] = b[key]

print()
print("Medians of 5 repetitions (microseconds)")
print(f"{'benchmark':40} {'real':>12} {'cpu':>12}")
for name, (real, cpu) in medians.items():
    print(f"{name:40} {real:12.3f} {cpu:12.3f}")

def ratio(a, b):
    if a in medians and b in medians:
        ra, ca = medians[a]
        rb, cb = medians[b]
        print(f"{a} / {b}: real {ra / rb:.3f}, cpu {ca / cb:.3f}")
        return ca / cb
    return None

print()
creation = ratio("BM_WindowCreation", "BM_BareWindowCreation")
ratio("BM_WindowCreationShown", "BM_BareWindowCreationShown")
if counters:
    print(f"interleaved creation: window {counters['window_us']:.1f} us, "
          f"bare {counters['bare_us']:.1f} us, ratio {counters['ratio']:.3f}")
if "BM_WindowRecalculationClick" in medians:
    real, cpu = medians["BM_WindowRecalculationClick"]
    verdict = "met" if cpu < 50 else "MISSED"
    print(f"recalculation (click to results): {cpu:.1f} us cpu, {real:.1f} us real; "
          f"target < 50 us: {verdict}")
if creation is not None:
    verdict = "met" if creation <= 1.2 else "MISSED"
    print(f"creation / bare: {creation:.3f} (cpu medians); target <= 1.2: {verdict}")
PY
