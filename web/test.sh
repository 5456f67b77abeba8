#!/usr/bin/env bash
# The web page's tests, one stage of ./test.sh: builds the page (build-web/, through web.sh) and
# k306-capacity (build/), whose output the page's figures are held against, then drives the page
# in Debian's chromium. Ends on one line: "web tests: N passed, M failed".
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${K306_JOBS:-$(nproc)}

./web.sh --build-only
# k306-capacity builds in the main tree (build/), whose configuration needs the window's packages.
scripts/install-deps.sh run
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target k306-capacity -j "$jobs"

# Debian's python3 carries python3-selenium; another python3 may come first on PATH.
exec /usr/bin/python3 web/tests/test_page.py
