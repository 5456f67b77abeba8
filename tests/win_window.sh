#!/usr/bin/env bash
# The Win32 window under wine, driven by test_win_window.exe: every test at 96 DPI, then the layout,
# the screenshot and the bare program's likeness to the window again with the display at 144 DPI,
# then the colours and the screenshot under two high-contrast schemes (white on black, black on
# white). The screenshots stay in ARTEFACTS as
# window-96dpi.png, window-144dpi.png, window-white-on-black.png and window-black-on-white.png.
# Runs in scripts/build-windows.sh's wine and display.
#   win_window.sh TEST_WIN_WINDOW_EXE ARTEFACTS
set -euo pipefail
driver=$1
artefacts=$2
[ -n "${DISPLAY:-}" ] || { echo "win_window.sh: no display (scripts/build-windows.sh starts one)"; exit 1; }
mkdir -p "$artefacts"

# The DPI of wine's display, read by each program as it starts.
# A registry value written, tried again when wine's reg fails (it can under a heavy load), and the
# failure said rather than ending the script without a word.
reg_add() {
  local attempt
  for attempt in 1 2 3; do
    wine reg add "$@" /f >/dev/null 2>&1 && return 0
    sleep 1
  done
  echo "win_window.sh: could not write the registry value: $*"
  return 1
}
set_dpi() {
  reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1"
}
# The colours of the scheme: the ordinary one (wine's own, no values in the registry), or a
# high-contrast one: its face and window colours against their texts, disabled text and 3D edges
# included.
colours='HKCU\Control Panel\Colors'
set_scheme() {
  wine reg delete "$colours" /f >/dev/null 2>&1 || true
  [ "$1" = ordinary ] && return 0
  local face=$2 text=$3 grey=$4
  local name
  for name in ButtonFace Window Menu 3DLight ButtonLight; do
    reg_add "$colours" /v "$name" /d "$face"
  done
  for name in ButtonText WindowText MenuText WindowFrame ButtonHilight ButtonShadow ButtonDkShadow; do
    reg_add "$colours" /v "$name" /d "$text"
  done
  reg_add "$colours" /v GrayText /d "$grey"
}
restore() {
  set_dpi 96
  set_scheme ordinary
}
trap restore EXIT
set_scheme ordinary  # whatever an interrupted run left

# Converts the driver's screenshot to PNG; fails when there is none.
keep_screenshot() {
  if [ -f "$1.bmp" ]; then
    convert "$1.bmp" "$1.png" && rm -f "$1.bmp"
  else
    echo "no screenshot $(basename "$1")"
    return 1
  fi
}

status=0
for dpi in 96 144; do
  set_dpi "$dpi"
  filter='*'
  [ "$dpi" = 96 ] || filter='*Layout*:*Screenshot*:*BareWindow*'
  shot="$artefacts/window-${dpi}dpi"
  rm -f "$shot.bmp" "$shot.png"
  echo "== at $dpi DPI"
  K306_EXPECTED_DPI=$dpi K306_SCREENSHOT="$shot.bmp" wine "$driver" --gtest_filter="$filter" ||
    status=1
  keep_screenshot "$shot" || status=1
done
set_dpi 96
for scheme in "white-on-black 0 0 0|255 255 255|0 255 0" "black-on-white 255 255 255|0 0 0|96 0 0"; do
  IFS='|' read -r first text grey <<<"$scheme"
  name=${first%% *}
  face=${first#* }
  set_scheme "$name" "$face" "$text" "$grey"
  shot="$artefacts/window-$name"
  rm -f "$shot.bmp" "$shot.png"
  echo "== $name"
  K306_SCHEME=$name K306_SCREENSHOT="$shot.bmp" wine "$driver" \
    --gtest_filter='*ColourScheme*:*Screenshot*' || status=1
  keep_screenshot "$shot" || status=1
done
exit $status
