#!/usr/bin/env bash
# The Windows installer under wine: a silent install puts both programs, the uninstaller, the
# Start Menu shortcut and the Uninstall key in place; the installed window starts and shows its
# results; a silent uninstall leaves no file, shortcut or key behind.
#   win_installer.sh SETUP_EXE TEST_WIN_WINDOW_EXE VERSION
set -euo pipefail
setup=$1
driver=$2
version=$3
[ -n "${WINEPREFIX:-}" ] || { echo "win_installer.sh: WINEPREFIX is not set"; exit 1; }
folder="$WINEPREFIX/drive_c/Program Files/calcul K306"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 30 s for a shell condition.
wait_for() {
  for _ in $(seq 1 150); do
    eval "$1" && return 0
    sleep 0.2
  done
  return 1
}
key_exists() { wine reg query "$key" >/dev/null 2>&1; }

echo "== silent install"
wine "$setup" /S
for file in calcul-k306.exe k306-capacity.exe uninstall.exe; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start Menu shortcut"
values=$(wine reg query "$key" 2>/dev/null | tr -d '\r' || true)
echo "$values"
expect_value() {
  grep -Eq "^ +$1 +$2 +$3\$" <<<"$values" || fail "Uninstall key: $1 is not $3"
}
expect_value DisplayName REG_SZ 'calcul K306'
expect_value DisplayVersion REG_SZ "$version"
expect_value Publisher REG_SZ 'Atelier Ohmique'
expect_value DisplayIcon REG_SZ 'C:\\Program Files\\calcul K306\\calcul-k306.exe,0'
expect_value UninstallString REG_SZ '"C:\\Program Files\\calcul K306\\uninstall.exe"'
# The size in KiB of the installed folder.
size=$(du -k -s --apparent-size "$folder" | cut -f1)
reported=$(sed -nE 's/^ +EstimatedSize +REG_DWORD +0x([0-9a-f]+)$/\1/p' <<<"$values")
if [ -z "$reported" ] || [ $((16#$reported)) -lt $((size - 8)) ] || [ $((16#$reported)) -gt $((size + 8)) ]; then
  fail "EstimatedSize ${reported:-missing} is not the folder's $size KiB"
fi

echo "== the installed window"
K306_WINDOW='C:\Program Files\calcul K306\calcul-k306.exe' \
  wine "$driver" --gtest_filter='*StartUpState' || fail "the installed window"

echo "== silent uninstall"
# The uninstaller copies itself away and returns at once; the copy does the work and removes the
# folder last.
wine "$folder/uninstall.exe" /S
wait_for '[ ! -e "$folder" ]' || fail "left behind after uninstalling: $(ls -A "$folder")"
[ ! -e "$shortcut" ] || fail "the Start Menu shortcut is left behind"
! key_exists || fail "the Uninstall key is left behind"
[ $failures -eq 0 ] && echo "installer: all checks passed"
exit $((failures > 0))
