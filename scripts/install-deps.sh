#!/usr/bin/env bash
# Installs the Debian packages one use of the project needs, and only those that are missing, so
# that a second run costs one dpkg-query.
#   scripts/install-deps.sh run       the window: build and open it
#   scripts/install-deps.sh test      everything ./test.sh builds and runs on Linux
#   scripts/install-deps.sh windows   the Windows cross build and wine
#   scripts/install-deps.sh web       the WebAssembly page and its browser tests
# Several groups may be named at once.
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-liberation2
              qt6-qpa-plugins libicu-dev libcli11-dev)
test_packages=(libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool
               imagemagick clang libclang-rt-14-dev clang-format appstream desktop-file-utils
               dpkg-dev file libcli11-dev python3 man-db groff-base bash-completion
               at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi)
windows_packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 googletest
                  libcli11-dev)
web_packages=(cmake ninja-build emscripten nodejs chromium chromium-driver python3-selenium
              fonts-liberation2 googletest)

wanted=()
for group in "${@:-run}"; do
  case $group in
    run) wanted+=("${run_packages[@]}") ;;
    test) wanted+=("${run_packages[@]}" "${test_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    web)
      wanted+=("${web_packages[@]}")
      # The benchmark's Lighthouse comes from npm: Debian's package, unless the installed node
      # brings its own npm.
      command -v npm >/dev/null || wanted+=(npm)
      ;;
    *) echo "install-deps.sh: unknown group '$group' (run, test, windows, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
