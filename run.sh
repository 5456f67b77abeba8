#!/usr/bin/env bash
# Installs what the window needs, builds it into build/ and opens it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run

# Without the tests, the window needs only the packages installed above; ./test.sh adds them.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target calcul-k306
exec build/calcul-k306
