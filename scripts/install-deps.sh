#!/usr/bin/env bash
# Installs the Debian packages one use of the project needs, and only those that are missing, so
# that a second run costs one dpkg-query.
#   scripts/install-deps.sh run       the window: build and open it
#   scripts/install-deps.sh test      everything ./test.sh builds and runs on Linux
#   scripts/install-deps.sh windows   the Windows cross build and wine
#   scripts/install-deps.sh web       the WebAssembly page and its browser tests
#   scripts/install-deps.sh release   scripts/release.sh and its checks: every group above, plus
#                                     diffoscope, lintian and hardening-check
#   scripts/install-deps.sh bench     the benchmarks in bench/: the test group, plus valgrind,
#                                     hyperfine and GNU time
# Several groups may be named at once. When another package manager holds apt's or dpkg's lock
# (automatic updates on a freshly booted system), it says so and waits for it, up to
# K306_APT_LOCK_TIMEOUT seconds (300 by default).
set -euo pipefail

# Besides the build: the font the layout is measured with, Qt's X11 and Wayland platforms and
# Qt's translations of its own texts (context menus) into French and German.
run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-liberation2
              qt6-qpa-plugins qt6-wayland qt6-translations-l10n libicu-dev)
test_packages=(libx11-dev libxdamage-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool
               imagemagick clang libclang-rt-14-dev clang-format appstream desktop-file-utils
               dpkg-dev file python3 man-db groff-base bash-completion
               at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi
               # The calendar reminder is read by a real iCalendar library and imported into a
               # real calendar program.
               python3-icalendar khal)
# SoftHSM stands in for a signing token (PKCS#11, reached through OpenSSL's pkcs11 engine; gnutls'
# p11tool fills it); olefile rewrites the MSI's summary information; xdotool sees the windows the
# installer tests open.
windows_packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 googletest
                  nsis msitools wixl osslsigncode openssl xvfb xdotool imagemagick
                  softhsm2 libengine-pkcs11-openssl gnutls-bin python3-olefile)
web_packages=(cmake ninja-build emscripten nodejs chromium chromium-driver python3-selenium
              fonts-liberation2 googletest)
# diffoscope shows where two builds differ (unzip and msitools let it look inside the zips and the
# MSI), lintian checks the .deb, devscripts brings hardening-check.
# The benchmarks count instructions with valgrind, time whole processes with hyperfine and read
# their peak memory from GNU time.
bench_packages=(valgrind hyperfine time)
release_packages=(diffoscope unzip msitools lintian devscripts binutils)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
lock_timeout=${K306_APT_LOCK_TIMEOUT:-300}

# apt-get with its arguments, waiting while another package manager holds a lock. apt waits for
# the dpkg lock only when DPkg::Lock::Timeout asks it to, silently under -qq, and never for the
# lock of its package lists (apt-get update): so each attempt asks apt not to wait, and this
# function waits between attempts, saying so, until the lock is free or the time is up.
apt_get() {
  local errors status said=0 deadline=$((SECONDS + lock_timeout))
  errors=$(mktemp)
  while true; do
    status=0
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=0 "$@" \
      2>"$errors" || status=$?
    if [ $status -ne 0 ] && grep -q "Could not get lock" "$errors" && [ $SECONDS -lt $deadline ]; then
      if [ $((said++ % 12)) -eq 0 ]; then
        echo "install-deps.sh: waiting for the lock" \
             "$(sed -n 's/^E: Could not get lock //p' "$errors" | head -n 1);" \
             "$((deadline - SECONDS)) s at most..." >&2
      fi
      sleep 5
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return $status
  done
}

main() {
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
      bench) wanted+=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
      release)
        wanted+=("${run_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
                 "${release_packages[@]}")
        ;;
      *) echo "install-deps.sh: unknown group '$group' (run, test, windows, web, bench, release)" >&2
         return 2 ;;
    esac
  done

  missing=()
  for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  apt_get -qq update
  apt_get -qq install -y --no-install-recommends "${missing[@]}"
}

# Sourced (by the test of the lock), it only defines apt_get.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
