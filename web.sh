#!/usr/bin/env bash
# The calculator as a web page: builds the engine with emscripten and the page's files into
# build-web/, then serves them at http://127.0.0.1:8306/ (this computer only) until Ctrl+C.
#   ./web.sh               install what is missing (Debian packages), build, serve
#   ./web.sh --build-only  install and build, then stop
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/scripts/lib.sh"
cd "$k306_root"

build_only=false
case ${1:-} in
  "") ;;
  --build-only) build_only=true ;;
  *) echo "usage: ./web.sh [--build-only]" >&2; exit 2 ;;
esac

scripts/install-deps.sh web

emscripten_environment
# build-web/ holds only what is published; the build tree lives beside it.
site=$PWD/build-web
rm -rf build-web/cmake
if [ ! -f build-web-cmake/CMakeCache.txt ]; then
  emcmake cmake -S web -B build-web-cmake -G Ninja -DK306_SITE_DIR="$site" >/dev/null
fi
cmake --build build-web-cmake -j "$k306_jobs"

# What a browser downloads on its first visit: the files directly in build-web/.
total=$(find build-web -maxdepth 1 -type f -printf '%s\n' | awk '{n += $1} END {print n}')
echo "build-web/: $(find build-web -maxdepth 1 -type f | wc -l) files, $total bytes"

$build_only && exit 0
exec /usr/bin/python3 web/serve.py build-web 8306
