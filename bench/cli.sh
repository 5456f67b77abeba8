#!/usr/bin/env bash
# The process cost of k306-capacity: a plain result and each output the planning and script
# options add, against a bare process (/bin/true). Wall time with hyperfine (Debian's hyperfine),
# which the load of a shared machine makes noisy; then the instructions each run executes, counted
# by valgrind's callgrind, which the load does not change. Builds build-rel/ (Release, no tests)
# first. Extra arguments go to hyperfine (e.g. --runs 1000).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"
command -v hyperfine >/dev/null || { echo "bench/cli.sh needs hyperfine: apt-get install hyperfine" >&2; exit 1; }

build=build-rel
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target k306-capacity -j "$k306_jobs" >/dev/null
tool=$build/k306-capacity

names=("bare process (/bin/true)" "plain result" "for-days" "until" "json" "all-periods json"
       "help" "bad input")
commands=("/bin/true"
          "$tool --start '01/01/05 00:00:00'"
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

if command -v valgrind >/dev/null; then
  echo
  echo "Instructions executed (callgrind), loading and start-up included:"
  for i in "${!names[@]}"; do
    count=$(eval "valgrind --tool=callgrind --callgrind-out-file=/dev/null ${commands[$i]}" \
              2>&1 >/dev/null | sed -n 's/.*Collected : //p' || true)
    printf '  %-26s %10s\n' "${names[$i]}" "$count"
  done
fi
