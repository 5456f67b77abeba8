#!/usr/bin/env bash
# Starts the real program in a real X server, finds its window by its title, checks the title
# (with the program's version number), the window's size and that it is not blank, keeps a
# screenshot in the artefacts folder, and closes it.
# Usage: smoke.sh [--foreign-folder] [--wm-class NAME] PROGRAM ARTEFACTS_DIR CLOSE_WINDOW_TOOL VERSION
#   --foreign-folder  start a copy of the program from a folder whose name is not valid UTF-8
#   --wm-class NAME   the window's WM_CLASS must hold NAME (a desktop entry's StartupWMClass)
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
foreign_folder=no
wm_class=""
while [ $# -gt 0 ]; do
  case $1 in
    --foreign-folder) foreign_folder=yes; shift ;;
    --wm-class) wm_class=$2; shift 2 ;;
    *) break ;;
  esac
done
program=$1
artefacts=$2
close_window=$3
version=${4:?"usage: smoke.sh [--foreign-folder] PROGRAM ARTEFACTS_DIR CLOSE_WINDOW_TOOL VERSION"}
expected_title="K306 calcul Atelier Ohmique version $version"
mkdir -p "$artefacts"

work=$(mktemp -d)
if [ $foreign_folder = yes ]; then
  # Latin-1 letters and bytes that start no UTF-8 character.
  folder="$work/donn"$'\xe9'"es "$'\x80\xff'
  mkdir "$folder"
  cp "$program" "$folder/"
  program="$folder/$(basename "$program")"
fi
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start 1024x768x24 "$work/xvfb.log"

QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^K306' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window titled K306 appeared"; cat "$work/app.log"; exit 1; }
sleep 0.5  # let it paint

title=$(xdotool getwindowname "$window")
geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
import -window "$window" "$artefacts/window.png"
colours=$(identify -format '%k' "$artefacts/window.png")

# WM_CLASS(STRING) = "instance", "class": the names a desktop matches with a desktop entry.
classes=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
echo "title: $title"
echo "WM_CLASS: $classes"
if [ -n "$wm_class" ] && ! grep -qF "\"$wm_class\"" <<<"$classes"; then
  fail "WM_CLASS $classes does not hold \"$wm_class\", the desktop entry's StartupWMClass"
fi
echo "size: ${width}x${height}, colours in the screenshot: $colours"
[ "$title" = "$expected_title" ] || fail "title is not '$expected_title'"
[ "$width" = 727 ] && [ "$height" = 440 ] || fail "the window is not 727x440"
[ "$colours" -ge 16 ] || fail "the window looks blank"

# Close it as a window manager would; the program must end by itself, with exit code 0.
"$close_window" "$window"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not end when its window was closed"
else
  wait "$app_pid" && code=0 || code=$?
  [ "$code" = 0 ] || fail "exit code $code"
fi
app_pid=""
echo "screenshot: $artefacts/window.png"
[ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
