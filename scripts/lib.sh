# The set-up the project's shell scripts share. Sourced, never run:
#   source "$(dirname "$0")/../scripts/lib.sh"
# It only defines; it starts nothing and changes no option of the script that sources it, which
# may or may not run under set -e and set -u.
#   k306_root        the tree's root folder (absolute)
#   k306_jobs        the number of parallel compile jobs: K306_JOBS, else the number of processors
#   fail MESSAGE     says "FAIL: MESSAGE" and counts it in failures (0 when sourced)
#   xvfb_start SCREEN [LOG] / xvfb_stop      an X server of the script's own, DISPLAY exported
#   wine_environment PREFIX                  wine's variables for the prefix PREFIX
#   wine_start PREFIX / wine_stop            one wine server with a display of its own
#   emscripten_environment                   what Debian's emscripten needs from the environment

k306_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
k306_jobs=${K306_JOBS:-$(nproc)}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts Xvfb on a display number of its own choosing (-displayfd), so that runs side by side do
# not collide, waits until it answers and exports DISPLAY; xvfb_pid holds its process. -noreset:
# a server whose last client leaves would otherwise reset, refusing connections meanwhile.
#   xvfb_start WIDTHxHEIGHTxDEPTH [LOG]   LOG receives the server's messages (/dev/null by default)
# Returns 1, saying so and showing LOG, when the server ends without a display or none appears
# within ten seconds.
xvfb_pid=""
xvfb_start() {
  local screen=$1 log=${2:-/dev/null} display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$display_file" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    echo "Xvfb did not start"
    [ "$log" = /dev/null ] || cat "$log"
    return 1
  fi
  DISPLAY=":$(head -n 1 "$display_file")"
  export DISPLAY
  rm -f "$display_file"
}
# Stops the server xvfb_start started, if any; safe to call from an exit trap at any time.
xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}

# wine's variables for the prefix PREFIX (created on first use), exported.
wine_environment() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them and installing them would ask for a download. No
  # menu builder writing .desktop files and icons into the home folder, no D-Bus daemon of wine's.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  # wine reads the Unix arguments in the locale's encoding: UTF-8, as the Linux build does.
  export LC_ALL=C.UTF-8
}

# One wine server for the whole script in the prefix PREFIX, started here with its output away
# from the script's, and the prefix prepared (its first start takes a while): the server and the
# helper processes wineboot starts then belong to no test, so none of them holds a test's pipes
# open after the test ends. The server gets an X display of its own from its start (a server
# that once ran without one cannot create windows), 1280x1024.
wine_server_started=no
wine_start() {
  wine_environment "$1"
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true # a server left by an interrupted run
  wineserver -w >/dev/null 2>&1 || true
  xvfb_start 1280x1024x24 || return 1
  wineserver -p </dev/null >/dev/null 2>&1
  wine_server_started=yes
  wine wineboot --init </dev/null >/dev/null 2>&1
  # No window manager runs on this display: windows that wine leaves to one wait two seconds for
  # it whenever they close. Wine places its windows itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}
# Ends the server wine_start started, and its display; safe to call from an exit trap at any time
# (it touches no server it did not start).
wine_stop() {
  if [ "$wine_server_started" = yes ]; then
    wineserver -k >/dev/null 2>&1 || true
  fi
  wine_server_started=no
  xvfb_stop
}

# Debian's emscripten finds its JavaScript optimizer's modules (acorn) only through NODE_PATH.
emscripten_environment() {
  export NODE_PATH=/usr/share/nodejs
}
