#!/usr/bin/env bash
# The Win32 window under wine, driven by test_win_window.exe: every test at 96 DPI, then the layout
# and the screenshot again with the display at 144 DPI. The screenshots stay in ARTEFACTS as
# window-96dpi.png and window-144dpi.png. Runs in scripts/build-windows.sh's wine and display.
#   win_window.sh TEST_WIN_WINDOW_EXE ARTEFACTS
set -euo pipefail
driver=$1
artefacts=$2
[ -n "${DISPLAY:-}" ] || { echo "win_window.sh: no display (scripts/build-windows.sh starts one)"; exit 1; }
mkdir -p "$artefacts"

# The DPI of wine's display, read by each program as it starts.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
trap 'set_dpi 96' EXIT

status=0
for dpi in 96 144; do
  set_dpi "$dpi"
  filter='*'
  [ "$dpi" = 96 ] || filter='*Layout*:*Screenshot*'
  shot="$artefacts/window-${dpi}dpi"
  rm -f "$shot.bmp" "$shot.png"
  echo "== at $dpi DPI"
  K306_EXPECTED_DPI=$dpi K306_SCREENSHOT="$shot.bmp" wine "$driver" --gtest_filter="$filter" ||
    status=1
  if [ -f "$shot.bmp" ]; then
    convert "$shot.bmp" "$shot.png" && rm -f "$shot.bmp"
  else
    echo "no screenshot at $dpi DPI"
    status=1
  fi
done
exit $status
