#!/usr/bin/env bash
# Installs the Debian packages the build, the tests or the window need, and only those that are
# missing, so that a second run costs one dpkg-query. Usage: scripts/install-deps.sh run|test
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-liberation2
              qt6-qpa-plugins)
test_packages=(libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool
               imagemagick clang libclang-rt-14-dev appstream desktop-file-utils dpkg-dev file)

wanted=("${run_packages[@]}")
if [ "${1:-run}" = test ]; then wanted+=("${test_packages[@]}"); fi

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
