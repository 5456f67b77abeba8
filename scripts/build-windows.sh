#!/usr/bin/env bash
# Builds the engine, the version data, k306-capacity and their tests for Windows with mingw-w64,
# then runs the Windows tests under wine through ctest: the engine tests, the version resource
# test, the command-line tests against k306-capacity.exe and the byte-for-byte comparison of its
# output with the Linux build's. Idempotent; leaves build-win/k306-capacity.exe.
#   scripts/build-windows.sh
# The Windows build needs three Linux programs: the generator of the version data, the
# command-line test program and the Linux k306-capacity. They come from K306_HOST_BUILD, a Linux
# build of this tree that ./test.sh has already made, or else from build-win/host/, configured here
# without the window. build-win/wineprefix/ holds wine's own files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-win"
host=${K306_HOST_BUILD:-$build/host}
jobs=${K306_JOBS:-2}

bash "$root/scripts/install-deps.sh" windows

echo "== Linux tools the Windows build needs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -G Ninja -DK306_GUI=OFF -DBUILD_TESTING=ON >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
fi
cmake --build "$host" --target k306-versiongen k306-capacity test_cli -j"$jobs"

echo "== Windows build (mingw-w64, static runtime)"
cmake -S "$root" -B "$build" -G Ninja \
      --toolchain "$root/scripts/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DK306_GUI=OFF -DBUILD_TESTING=ON \
      -DK306_VERSIONGEN="$host/version/k306-versiongen" -DK306_HOST_BUILD="$host"
cmake --build "$build" -j"$jobs"

echo "== Windows tests under wine"
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them and installing them would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
# wine reads the Unix arguments in the locale's encoding: UTF-8, as the Linux build does.
export LC_ALL=C.UTF-8
# One wine server for the whole run, started here with its output away from ours, and the prefix
# prepared (its first start takes a while): the server and the helper processes wineboot starts
# then belong to no test, so none of them holds a test's pipes open after the test ends.
mkdir -p "$WINEPREFIX"
wineserver -k >/dev/null 2>&1 || true  # a server left by an interrupted run
wineserver -w >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true; rm -f "$log"' EXIT
wine wineboot --init </dev/null >/dev/null 2>&1
cd "$build"
ctest --output-on-failure
