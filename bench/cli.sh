#!/usr/bin/env bash
# The process cost of k306-capacity: a plain result and each output the planning and script
# options add, against a bare process (/bin/true) and against the tool's floor, a C++ iostream
# hello world built with the same flags (bench/hello/). Wall time with hyperfine (Debian's
# hyperfine), which the load of a shared machine makes noisy; then the instructions each run
# executes, counted by valgrind's callgrind, which the load does not change; then the plain result
# against the floor in instructions, in time (rounds of hyperfine that alternate the two, so that
# a change of load weighs on both alike) and in peak resident memory, as ratios. Builds build-rel/
# (Release, no tests) first. Extra arguments go to the first hyperfine (e.g. --runs 1000);
# K306_BENCH_ROUNDS sets the number of alternating rounds (40).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"
scripts/install-deps.sh bench

build=build-rel
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target k306-capacity k306-hello-world -j "$k306_jobs" >/dev/null
tool=$build/k306-capacity
floor=$build/k306-hello-world
plain="$tool --start '01/01/05 00:00:00'"

names=("bare process (/bin/true)" "C++ hello world (floor)" "plain result" "for-days" "until"
       "json" "all-periods json" "help" "bad input")
commands=("/bin/true"
          "$floor"
          "$plain"
          "$tool --record URMS,ARMS --for-days 7 --start '01/01/05 00:00:00'"
          "$tool --until '01/13/05 03:14:05' --start '01/01/05 00:00:00'"
          "$tool --json --start '01/01/05 00:00:00'"
          "$tool --all-periods --json --start '01/01/05 00:00:00'"
          "$tool --help"
          "$tool --type K305")

arguments=()
for i in "${!names[@]}"; do arguments+=(-n "${names[$i]}" "${commands[$i]}"); done
hyperfine -N --warmup 50 -i --export-markdown "$build/cli-bench.md" "$@" \
  "${arguments[@]}"
echo "Table written to $build/cli-bench.md"

floor_instructions=""
plain_instructions=""
if command -v valgrind >/dev/null; then
  echo
  echo "Instructions executed (callgrind), loading and start-up included:"
  for i in "${!names[@]}"; do
    count=$(eval "valgrind --tool=callgrind --callgrind-out-file=/dev/null ${commands[$i]}" \
              2>&1 >/dev/null | sed -n 's/.*Collected : //p' || true)
    printf '  %-26s %10s\n' "${names[$i]}" "$count"
    [ "${commands[$i]}" = "$floor" ] && floor_instructions=$count
    [ "${commands[$i]}" = "$plain" ] && plain_instructions=$count
  done
fi

# The plain result against the floor. Time: short rounds of hyperfine that each time both
# programs, the ratio of the two taken per round and the median of those ratios kept, for the wall
# time (medians of a round) and for the processor time (user and system, means of a round). Peak
# resident memory: the high-water mark GNU time reads from wait4 (a launcher as small as itself: a
# child's mark starts from its parent's size), the median of 20 runs each.
rounds=${K306_BENCH_ROUNDS:-40}
for round in $(seq "$rounds"); do
  hyperfine -N --warmup 3 --runs 15 -i --style none --export-json "$build/cli-floor-$round.json" \
    -n floor "$floor" -n tool "$plain" >/dev/null 2>&1
done
echo
echo "The plain result against the C++ hello world, load average $(cut -d' ' -f1-3 /proc/loadavg):"
/usr/bin/python3 - "$build" "$rounds" "$floor_instructions" "$plain_instructions" "$floor" \
  "$tool" <<'PY'
import json, os, statistics, subprocess, sys, tempfile

build, rounds, floor_count, tool_count, floor, tool = sys.argv[1:7]
if floor_count and tool_count:
    a, b = int(floor_count), int(tool_count)
    print(f"  instructions  {b / 1e6:9.3f} M  / {a / 1e6:9.3f} M     = {b / a:.3f}")

def cpu(result):  # hyperfine gives the mean processor time of a round's runs
    return result["user"] + result["system"]

wall = {"floor": [], "tool": [], "ratio": []}
processor = {"floor": [], "tool": [], "ratio": []}
for r in range(1, int(rounds) + 1):
    with open(f"{build}/cli-floor-{r}.json") as f:
        results = {x["command"]: x for x in json.load(f)["results"]}
    for kind, value in ((wall, lambda x: x["median"]), (processor, cpu)):
        a, b = value(results["floor"]), value(results["tool"])
        kind["floor"].append(a)
        kind["tool"].append(b)
        kind["ratio"].append(b / a)
for label, kind in (("wall time", wall), ("CPU time", processor)):
    m = statistics.median
    print(f"  {label:12}  {m(kind['tool']) * 1e3:9.3f} ms / {m(kind['floor']) * 1e3:9.3f} ms"
          f"    = {m(kind['ratio']):.3f}  (median of {rounds} alternating rounds;"
          f" {min(kind['ratio']):.3f} to {max(kind['ratio']):.3f})")

def peak_kib(argv):
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + argv,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(out.read().split()[-1])

if os.access("/usr/bin/time", os.X_OK):
    floor_rss, tool_rss = [], []
    for _ in range(20):
        floor_rss.append(peak_kib([floor]))
        tool_rss.append(peak_kib([tool, "--start", "01/01/05 00:00:00"]))
    a, b = statistics.median(floor_rss), statistics.median(tool_rss)
    print(f"  peak RSS      {b / 1024:9.2f} MiB / {a / 1024:9.2f} MiB    = {b / a:.3f}")
else:
    print("  peak RSS: not measured, it needs GNU time (apt-get install time)")
PY
