#!/usr/bin/env bash
# The Qt window against its floor, the bare window of the same widgets (bench/bare_window.h).
# Builds build-bench/ (Release) and:
#   1. runs the benchmarks on Qt's offscreen platform, five repetitions each, and prints the
#      medians and the ratios of the window's creation and click to the bare window's, each timed
#      in turn with it on the thread's processor clock;
#   2. counts with callgrind the instructions of one creation and of one click of each window;
#   3. starts calcul-k306 and the bare window program in turn in an Xvfb server, K306_BENCH_ROUNDS
#      times each (60 by default), and times each from its start to its first frame, in wall and
#      processor time (bench/first_frame.cpp); then counts the instructions of each whole process,
#      from its start until it has drawn its first frame and been closed, three times each;
#   4. prints the ratios against the targets: creation within 1.05 of the bare window in
#      instructions and processor time, a click within 1.05 of the bare click (which writes the
#      same two results), the whole process within 1.02 in instructions (its times, which the
#      machine's load moves by a tenth from one start to the next, with their spread), and the
#      load average beside them.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Creation).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"

scripts/install-deps.sh bench
build=build-bench
rounds=${K306_BENCH_ROUNDS:-60}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK306_BENCHMARKS=ON \
        -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target k306-bench k306-bare-window k306-first-frame calcul-k306 \
      -j "$k306_jobs"

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- 1. In-process benchmarks
results="$build/bench-results.json"
QT_QPA_PLATFORM=offscreen "$build/bench/k306-bench" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json "$@"

# --- 2. Instructions of one creation and one click (callgrind)
count() {  # FUNCTION BENCHMARK: "CALLS INSTRUCTIONS_PER_CALL"
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" \
    --toggle-collect="*$1*" "$build/bench/k306-bench" --benchmark_filter="$2" \
    --benchmark_min_time=0.5 >"$work/$1.log" 2>&1
  /usr/bin/python3 bench/callgrind_calls.py "$work/$1.out" "$1"
}
echo
echo "Counting instructions with callgrind..."
{
  echo "creation $(count 'createOnce' 'BM_WindowCreation$')"
  echo "bare-creation $(count 'createBareOnce' 'BM_BareWindowCreation$')"
  echo "click $(count 'clickCheckBox' 'BM_WindowRecalculationClick$')"
  echo "bare-click $(count 'clickBareCheckBox' 'BM_BareCheckBoxClick$')"
} >"$work/instructions.txt"

# --- 3. The whole process, from its start to its first frame, under X
xvfb_start 1024x768x24 "$work/xvfb.log"
export QT_QPA_PLATFORM=xcb
window_program=$build/calcul-k306
bare_program=$build/bench/k306-bare-window
first_frame=$build/bench/k306-first-frame
echo "Starting each program $rounds times, in turn, to its first frame..."
"$first_frame" "$window_program" >/dev/null 2>&1  # fonts and libraries in the page cache
"$first_frame" "$bare_program" >/dev/null 2>&1
for ((i = 0; i < rounds; i++)); do
  # Each pair in alternating order, so that neither always comes first.
  if ((i % 2 == 0)); then order=(window bare); else order=(bare window); fi
  for which in "${order[@]}"; do
    program=$window_program
    [ "$which" = bare ] && program=$bare_program
    echo "$which $i $("$first_frame" "$program" 2>>"$work/first-frame.log")" >>"$work/starts.txt"
  done
done
echo "Counting the instructions of each whole process (callgrind, three starts each)..."
for ((i = 0; i < 3; i++)); do
  for which in window bare; do
    program=$window_program
    [ "$which" = bare ] && program=$bare_program
    "$first_frame" --timeout 300 valgrind --tool=callgrind \
      --callgrind-out-file="$work/process-$which-$i.out" "$program" >/dev/null 2>>"$work/first-frame.log"
    echo "$which $(sed -n 's/^\(summary\|totals\): //p' "$work/process-$which-$i.out" | head -n 1)" \
      >>"$work/process-instructions.txt"
  done
done
xvfb_stop
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- 4. The figures
/usr/bin/python3 - "$results" "$work" "$load_before" "$load_after" "$(nproc)" <<'PY'
import json
import statistics
import sys

results, work, load_before, load_after, cores = sys.argv[1:]
with open(results) as f:
    report = json.load(f)

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
medians = {}   # run name -> (real us, cpu us)
counters = {}  # run name -> the interleaved counters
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

instructions = {}
with open(f"{work}/instructions.txt") as f:
    for line in f:
        what, calls, per_call = line.split()
        instructions[what] = int(per_call)

starts = {"window": [], "bare": []}
pairs = {}
with open(f"{work}/starts.txt") as f:
    for line in f:
        parts = line.split()
        if len(parts) != 4:
            continue
        which, i, wall, cpu = parts[0], int(parts[1]), int(parts[2]), int(parts[3])
        starts[which].append((wall, cpu))
        pairs.setdefault(i, {})[which] = (wall, cpu)
complete = [p for p in pairs.values() if len(p) == 2]
process = {"window": [], "bare": []}
with open(f"{work}/process-instructions.txt") as f:
    for line in f:
        which, total = line.split()
        process[which].append(int(total))

def median(values):
    return statistics.median(values) if values else float("nan")

print()
print(f"load average {load_before} before, {load_after} after, on {cores} processors")
print()
print("Creation (one window, start-up sequence included), against the bare window")
c, b = instructions["creation"], instructions["bare-creation"]
print(f"  instructions: {c / 1e6:.2f} M against {b / 1e6:.2f} M: {c / b:.3f}")
creation = counters.get("BM_CreationRatioInterleaved/shown:0")
if creation:
    print(f"  processor time, in turn: {creation[0]:.0f} us against {creation[1]:.0f} us: "
          f"{creation[2]:.3f}")
shown = counters.get("BM_CreationRatioInterleaved/shown:1")
if shown:
    print(f"  created, shown and painted, in turn: {shown[0]:.0f} us against {shown[1]:.0f} us: "
          f"{shown[2]:.3f}")
title = medians.get("BM_WindowTitleFromVersionData")
if title:
    print(f"  of which the title from the version data: {title[1]:.1f} us")
print()
print("Click on URMS to the two new results, against the bare click that writes them")
c, b = instructions["click"], instructions["bare-click"]
print(f"  instructions: {c / 1e3:.0f} K against {b / 1e3:.0f} K: {c / b:.3f}")
click = counters.get("BM_ClickRatioInterleaved")
if click:
    print(f"  processor time, in turn: {click[0]:.1f} us against {click[1]:.1f} us: {click[2]:.3f}")
print()
print(f"The whole process to its first frame under X ({len(complete)} pairs in turn)")
def spread(kind, index):
    window = median([s[index] for s in starts["window"]])
    bare = median([s[index] for s in starts["bare"]])
    ratios = sorted(p["window"][index] / p["bare"][index] for p in complete)
    quarter = len(ratios) // 4
    print(f"  {kind}: medians {window / 1e3:.1f} ms against {bare / 1e3:.1f} ms: {window / bare:.3f}; "
          f"the pairs' ratios from {ratios[0]:.2f} to {ratios[-1]:.2f}, their middle half "
          f"{ratios[quarter]:.2f} to {ratios[-1 - quarter]:.2f}, median {median(ratios):.3f}")
    return window / bare
wall = spread("wall", 0)
cpu = spread("processor", 1)
w, b = median(process["window"]), median(process["bare"])
print(f"  instructions of the whole run (start, first frame, closed): {w / 1e6:.1f} M against "
      f"{b / 1e6:.1f} M: {w / b:.3f}")

print()
def verdict(ok):
    return "met" if ok else "MISSED"
r = instructions["creation"] / instructions["bare-creation"]
print(f"target, creation within 1.05x in instructions: {r:.3f}: {verdict(r <= 1.05)}")
if creation:
    print(f"target, creation within 1.05x in processor time: {creation[2]:.3f}: "
          f"{verdict(creation[2] <= 1.05)}")
r = instructions["click"] / instructions["bare-click"]
print(f"target, click within 1.05x of the bare click in instructions: {r:.3f}: {verdict(r <= 1.05)}")
if click:
    print(f"target, click within 1.05x in processor time: {click[2]:.3f}: {verdict(click[2] <= 1.05)}")
r = w / b
print(f"target, whole process within 1.02x in instructions: {r:.3f}: {verdict(r <= 1.02)}")
print(f"  (its processor time, medians: {cpu:.3f}; wall time: {wall:.3f})")
PY
