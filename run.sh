#!/usr/bin/env bash
# Installs what the window needs, builds it into build/ and opens it.
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/scripts/lib.sh"
cd "$k306_root"
scripts/install-deps.sh run

# Without the tests, the window needs only the packages installed above; ./test.sh adds them.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target calcul-k306 -j "$k306_jobs"
exec build/calcul-k306
