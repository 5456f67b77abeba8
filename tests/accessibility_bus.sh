#!/usr/bin/env bash
# Starts the real program in a real X server with an accessibility bus, as a screen reader user
# runs it, and walks its drop-down lists over AT-SPI (accessibility_bus.py), typing keys with
# xdotool. Usage: accessibility_bus.sh PROGRAM. Exits 77 (skipped) when these tools are missing.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's, which has Debian's GObject bindings

launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ] || ! command -v dbus-run-session >/dev/null || ! command -v xdotool >/dev/null ||
   ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "skipped: needs at-spi2-core, dbus, xdotool and gir1.2-atspi-2.0"
  exit 77
fi

# Inside its own session bus: Xvfb, the accessibility bus, the program, then the walk. The
# server must not reset when its last client leaves (the accessibility bus launcher's first look
# at the display): xvfb_start's server does not.
run() {
  source "$here/../scripts/lib.sh"
  work=$(mktemp -d)
  pids=()
  trap 'kill "${pids[@]}" 2>/dev/null || true; xvfb_stop; wait; rm -rf "$work"' EXIT
  xvfb_start 1024x768x24 "$work/xvfb.log" || exit 1
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
  pids+=($!)
  "$python" "$here/accessibility_bus.py" || { cat "$work/xvfb.log" "$work/app.log"; exit 1; }
}
export -f run
export program here python launcher
dbus-run-session -- bash -c run 2> >(grep -v -e 'fd limit' -e 'Activating service' \
  -e 'Successfully activated' -e 'SpiRegistry' >&2)
