#!/usr/bin/env bash
# The web page's tests, one stage of ./test.sh: builds the page (build-web/, through web.sh) and
# k306-capacity (build/), whose output the page's figures are held against; runs the form's tests
# compiled to WebAssembly in node; then drives the page in Debian's chromium. Ends on one line:
# "web tests: N passed, M failed".
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
cd "$k306_root"

./web.sh --build-only
emscripten_environment
# The form's tests, the same source as on Linux and Windows, in WebAssembly. Node's own fetch
# would take the module's file name for an address, so node reads the file instead.
if cmake --build build-web-cmake --target help | grep -q '^test_form:'; then
  cmake --build build-web-cmake --target test_form -j "$k306_jobs"
  node --no-experimental-fetch build-web-cmake/tests/test_form.js
else
  echo "tests/test_form.cpp is missing: the form's tests are not run in WebAssembly" >&2
fi

# k306-capacity builds in the main tree (build/), whose configuration needs the window's packages.
scripts/install-deps.sh run
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target k306-capacity -j "$k306_jobs"

# axe-core, which the accessibility tests inject into the page, comes from npm (web/package.json).
if [ ! -f web/node_modules/axe-core/axe.min.js ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

# Debian's python3 carries python3-selenium; another python3 may come first on PATH.
exec /usr/bin/python3 web/tests/test_page.py
