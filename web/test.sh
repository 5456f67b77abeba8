#!/usr/bin/env bash
# The web page's tests, one stage of ./test.sh: builds the page (build-web/, through web.sh) and
# k306-capacity (build/), whose output the page's figures are held against, then drives the page
# in Debian's chromium. Ends on one line: "web tests: N passed, M failed".
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${K306_JOBS:-$(nproc)}

./web.sh --build-only
if [ ! -f build/CMakeCache.txt ]; then
  scripts/install-deps.sh run
  cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
fi
cmake --build build --target k306-capacity -j "$jobs"

# Debian's python3 carries python3-selenium; another python3 may come first on PATH.
exec /usr/bin/python3 web/tests/test_page.py
