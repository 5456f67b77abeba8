#!/usr/bin/env bash
# Builds the engine, the version data, k306-capacity, the Win32 window, their installer and zip and
# their tests for Windows with mingw-w64 (Release, the shipped programs stripped), then runs the
# Windows tests under wine through ctest, with a display of their own: the engine tests, the
# version resource test, the command-line tests against k306-capacity.exe and the byte-for-byte
# comparison of its output with the Linux build's, the shipped programs' size and imports, the
# window driven as a user would at 96 and 144 DPI, and the installer. Idempotent; leaves
# build-win/calcul-k306.exe, build-win/k306-capacity.exe, build-win/calcul-k306-<version>-setup.exe,
# build-win/calcul-k306-<version>-windows.zip and the window's screenshots in build-win/artefacts/.
#   scripts/build-windows.sh
#   K306_REPEAT_WINDOW_TESTS=30 scripts/build-windows.sh   only the window tests, 30 times in a row
#   K306_TESTS=win_window scripts/build-windows.sh          only the tests this expression matches
# The Windows build needs four Linux programs: the generators of the version data and of the
# installer's languages, the command-line test program and the Linux k306-capacity. They come
# from K306_HOST_BUILD, a Linux build of this tree that ./test.sh has already made, or else from
# build-win/host/, configured here without the window. build-win/wineprefix/ holds wine's own
# files.
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$k306_root
build="$root/build-win"
host=${K306_HOST_BUILD:-$build/host}

bash "$root/scripts/install-deps.sh" windows

echo "== Linux tools the Windows build needs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -G Ninja -DK306_GUI=OFF -DBUILD_TESTING=ON >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
fi
cmake --build "$host" --target k306-versiongen k306-languagegen k306-capacity test_cli -j"$k306_jobs"

echo "== Windows build (mingw-w64, static runtime)"
cmake -S "$root" -B "$build" -G Ninja \
      --toolchain "$root/scripts/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DK306_GUI=OFF -DBUILD_TESTING=ON \
      -DK306_VERSIONGEN="$host/version/k306-versiongen" -DK306_HOST_BUILD="$host"
cmake --build "$build" -j"$k306_jobs"

echo "== Windows tests under wine"
trap 'wine_stop; rm -f "$log"' EXIT
wine_start "$build/wineprefix"
cd "$build"
if [ -n "${K306_REPEAT_WINDOW_TESTS:-}" ]; then
  # Opt-in: the tests that drive a window, each run again and again until one fails, to tell a
  # solid test from a flaky one. The usual run does each test once.
  ctest --output-on-failure --repeat "until-fail:$K306_REPEAT_WINDOW_TESTS" \
        -R "${K306_TESTS:-^(win_window|test_win_peers)\$}"
else
  # K306_TESTS: a regular expression choosing some of the tests (all by default).
  ctest --output-on-failure ${K306_TESTS:+-R "$K306_TESTS"}
fi
