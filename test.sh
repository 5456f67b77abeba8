#!/usr/bin/env bash
# Installs what the build and the tests need, then, stopping at the first failure:
#   0. checks that every C++ file is formatted with the project's .clang-format, and that the
#      committed pictures are what resources/make_pictures.py draws;
#   1. builds into build/ and runs every test with ctest;
#   2. builds the same suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
#      and runs all of it there; any sanitizer report, in a test or in a program it starts, fails;
#   3. builds the engine, k306-capacity, the Win32 window, its installer and zip for Windows with
#      mingw-w64 into build-win/ and runs their tests under wine, the window's in an Xvfb display
#      (scripts/build-windows.sh);
#   4. builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time
#      (K306_FUZZ_SECONDS, 30 by default) from its seed corpus in fuzz/corpus/; any crash fails,
#      and the crashing input is kept in build-fuzz/crashes/<target>/;
#   5. builds the web page with emscripten into build-web/ and drives it in Debian's chromium,
#      its figures held against k306-capacity's (web/test.sh);
#   6. builds the release (scripts/release.sh) twice from scratch, from two copies of the tree in
#      two folders, and compares the artefacts byte for byte; then checks SHA256SUMS, runs lintian
#      on the .deb and reads the hardening back from the shipped programs (tests/release_check.sh).
# Build directories are configured only when they have no cache yet. K306_JOBS sets the number
# of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/scripts/lib.sh"
cd "$k306_root"
root=$PWD
fuzz_seconds=${K306_FUZZ_SECONDS:-30}

timings=()
stage_name=""
stage_started=0
stage() {
  finish_stage
  stage_name=$1
  stage_started=$SECONDS
  echo
  echo "==> $stage_name"
}
finish_stage() {
  if [ -n "$stage_name" ]; then
    timings+=("$(printf '%5d s  %s' $((SECONDS - stage_started)) "$stage_name")")
  fi
  stage_name=""
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

stage "Installing the packages the build and the tests need"
scripts/install-deps.sh test windows web release

stage "Checking the format of every C++ file (.clang-format) and the pictures"
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
  xargs -0 clang-format --dry-run --Werror
echo "every C++ file is formatted"
# The committed pictures are what their script draws.
/usr/bin/python3 resources/make_pictures.py --check
echo "the pictures in resources/ are what make_pictures.py draws"

stage "Building the program and its tests (build/)"
# ./run.sh may have configured build/ without the tests: switch them on.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja
elif grep -q '^BUILD_TESTING:BOOL=OFF' build/CMakeCache.txt; then
  cmake -S . -B build -DBUILD_TESTING=ON
fi
cmake --build build -j "$k306_jobs"

stage "Running the test suite (build/)"
ctest --test-dir build --output-on-failure | tee "$scratch/ctest-build.log"

stage "Building with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
[ -f build-asan/CMakeCache.txt ] ||
  cmake -S . -B build-asan -G Ninja -DK306_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-asan -j "$k306_jobs"

stage "Running the test suite under the sanitizers (build-asan/)"
# A report ends the program with status 86, which no test expects from a program it starts.
# AddressSanitizer (leaks included) also writes its reports to files, and gcc's UBSan runtime
# writes to stderr, which ctest keeps in its log: both are searched afterwards, so that a report
# from a program whose status or output a test ignores still fails here.
reports=$scratch/sanitizer-reports
mkdir -p "$reports"
sanitizer_env=(
  "ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:exitcode=86:log_path=$reports/asan"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86"
  "LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0"
)
status=0
env "${sanitizer_env[@]}" ctest --test-dir build-asan --output-on-failure |
  tee "$scratch/ctest-asan.log" || status=$?
found=0
for report in "$reports"/*; do
  [ -e "$report" ] || continue
  echo "--- sanitizer report $(basename "$report")"
  cat "$report"
  found=1
done
if grep -q 'runtime error:' build-asan/Testing/Temporary/LastTest.log; then
  echo "--- undefined behaviour reported in build-asan/Testing/Temporary/LastTest.log:"
  grep -B2 -A12 'runtime error:' build-asan/Testing/Temporary/LastTest.log
  found=1
fi
[ $found -eq 0 ] || { echo "FAIL: the sanitizers reported errors"; exit 1; }
[ $status -eq 0 ] || exit $status

stage "Building the engine, k306-capacity and the window for Windows, their tests under wine (build-win/)"
# The Linux tools it needs are those build/ already holds.
K306_HOST_BUILD=$root/build scripts/build-windows.sh | tee "$scratch/ctest-windows.log"

stage "Building the fuzz targets with clang (build-fuzz/)"
[ -f build-fuzz/CMakeCache.txt ] ||
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$k306_jobs"

# The longest input each target tries (0: libFuzzer's own choice). The start date reader rejects
# anything past 17 characters at once, so inputs much longer than its field only slow its
# fuzzing down; its longer seeds still reach the rejection path.
declare -A max_len=([fuzz_date]=64 [fuzz_integer]=0 [fuzz_version]=0 [fuzz_cli]=0)
fuzz_targets=(fuzz_date fuzz_integer fuzz_version fuzz_cli)
for target in "${fuzz_targets[@]}"; do
  stage "Fuzzing $target for ${fuzz_seconds} s"
  # New corpus entries go to a scratch directory first in the list, so the seeds stay as they are.
  mkdir -p "$scratch/$target/corpus" "$scratch/$target/tmp" "build-fuzz/crashes/$target"
  log=build-fuzz/$target.log
  if ! TMPDIR=$scratch/$target/tmp ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
       UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
       "build-fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
         -max_len="${max_len[$target]}" \
         -artifact_prefix="$root/build-fuzz/crashes/$target/" \
         "$scratch/$target/corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAIL: $target crashed; the input is in build-fuzz/crashes/$target/, the log in $log"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  echo "$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)," \
       "new inputs found: $(find "$scratch/$target/corpus" -type f | wc -l)"
done

stage "Testing the web page in Debian's chromium (build-web/)"
web/test.sh | tee "$scratch/web.log"

stage "Building the release twice and comparing the artefacts (build-repro/)"
tests/release_check.sh | tee "$scratch/release.log"
finish_stage

echo
echo "==> Time per stage"
printf '%s\n' "${timings[@]}"
echo "All stages passed."
# One closing line for the whole run: the ctest programs of both builds, the fuzz targets, the
# web page's tests and the release check.
ran=$(cat "$scratch"/ctest-*.log | sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' |
      awk '{n += $1} END {print n + 0}')
web=$(sed -n 's/^web tests: \([0-9]*\) passed, 0 failed$/\1/p' "$scratch/web.log")
release=$(sed -n 's/^release check: \([0-9]*\) passed, 0 failed$/\1/p' "$scratch/release.log")
echo "tests: $((ran + ${#fuzz_targets[@]} + web + release)) passed, 0 failed"
