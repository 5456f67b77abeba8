#!/usr/bin/env bash
# Installs what the build and the tests need, builds into build/ and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
