#!/usr/bin/env bash
# The Windows installer under wine:
# - a silent install for all users puts both programs, uninstall.exe and the uninstaller it runs,
#   the Start Menu shortcut and the Uninstall key (with its support links) in place; the installed
#   window starts and shows its results;
# - the key's quiet uninstall, run while the window is open, closes the window and, by the time it
#   returns, has left no file, folder, shortcut or key;
# - a window that does not answer (its process stopped) is not closed: the quiet uninstall fails
#   with exit code 2 and leaves the installation whole and registered;
# - install, uninstall and install again, back to back: each step has finished when it returns;
# - a custom folder with accents, in a parent folder the installer creates: uninstalling removes
#   both;
# - a temporary folder on another drive, where uninstall.exe cannot move itself: everything else
#   is gone, exit code 3010, and uninstall.exe and the folder go at the next restart;
# - /CurrentUser installs under the user's programs folder and HKCU, and uninstalls cleanly.
#   win_installer.sh SETUP_EXE TEST_WIN_WINDOW_EXE VERSION
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
setup=$1
driver=$2
version=$3
[ -n "${WINEPREFIX:-}" ] || { echo "win_installer.sh: WINEPREFIX is not set"; exit 1; }
drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/calcul K306"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'

# Waits up to 30 s for a shell condition.
wait_for() {
  for _ in $(seq 1 150); do
    eval "$1" && return 0
    sleep 0.2
  done
  return 1
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
windows_path() { winepath -w "$1" 2>/dev/null; }
# The key's quiet uninstall: when it returns, the folder is gone.
quiet_uninstall() {
  local dir=$1
  wine "$dir/uninstall.exe" /S || return
  expect_gone "$dir" "returned before removing"
}
expect_gone() {
  local dir=$1 what=$2
  [ ! -e "$dir" ] || fail "$what: left behind: $(ls -A "$dir" 2>/dev/null | tr '\n' ' ')"
}
installed_files="calcul-k306.exe k306-capacity.exe uninstall.exe uninstall-core.exe"
expect_installed() {
  local what=$1
  for file in $installed_files; do
    [ -f "$folder/$file" ] || fail "$what: $file missing"
  done
  [ -f "$shortcut" ] || fail "$what: no Start Menu shortcut"
  key_exists "$key" || fail "$what: no Uninstall key"
}

echo "== silent install for all users"
wine "$setup" /S
expect_installed "installed"
values=$(wine reg query "$key" 2>/dev/null | tr -d '\r' || true)
echo "$values"
expect_value() {
  grep -Fq -- "    $1    $2    $3" <<<"$values" || fail "Uninstall key: $1 is not $3"
}
windows_folder='C:\Program Files\calcul K306'
expect_value DisplayName REG_SZ 'calcul K306'
expect_value DisplayVersion REG_SZ "$version"
expect_value Publisher REG_SZ 'Atelier Ohmique'
expect_value DisplayIcon REG_SZ "$windows_folder\\calcul-k306.exe,0"
expect_value UninstallString REG_SZ "\"$windows_folder\\uninstall.exe\""
expect_value QuietUninstallString REG_SZ "\"$windows_folder\\uninstall.exe\" /S"
expect_value InstallMode REG_SZ AllUsers
for link in URLInfoAbout HelpLink URLUpdateInfo; do
  expect_value "$link" REG_SZ 'https://atelierohmique.example/calcul-k306/'
done
# The size in KiB of the installed folder.
size=$(du -k -s --apparent-size "$folder" | cut -f1)
reported=$(sed -nE 's/^ +EstimatedSize +REG_DWORD +0x([0-9a-f]+)$/\1/p' <<<"$values")
if [ -z "$reported" ] || [ $((16#$reported)) -lt $((size - 8)) ] || [ $((16#$reported)) -gt $((size + 8)) ]; then
  fail "EstimatedSize ${reported:-missing} is not the folder's $size KiB"
fi

echo "== the installed window"
K306_WINDOW="$windows_folder\\calcul-k306.exe" \
  wine "$driver" --gtest_filter='*StartUpState' || fail "the installed window"

echo "== a window that does not answer"
wine "$folder/calcul-k306.exe" &
running=$!
wait_for 'pgrep -f "calcul K306/calcul-k306.exe" >/dev/null' || fail "the installed window did not start"
sleep 2
stopped=$(pgrep -f "calcul K306/calcul-k306.exe" || true)
kill -STOP $stopped
status=0
wine "$folder/uninstall.exe" /S || status=$?
kill -CONT $stopped
[ $status -eq 2 ] || fail "the quiet uninstall of a window that does not answer exited with $status"
expect_installed "after the failed uninstall"

echo "== quiet uninstall with the window open"
kill -0 "$running" 2>/dev/null || fail "the installed window did not stay open"
quiet_uninstall "$folder" || fail "the quiet uninstall with the window open"
[ ! -e "$shortcut" ] || fail "the Start Menu shortcut is left behind"
! key_exists "$key" || fail "the Uninstall key is left behind"
wait_for '! kill -0 $running 2>/dev/null' || fail "the window was not closed"
wait "$running" 2>/dev/null || true

echo "== install, uninstall, install again, back to back"
wine "$setup" /S
quiet_uninstall "$folder" || fail "the quiet uninstall after an install"
! key_exists "$key" || fail "the Uninstall key is left behind"
wine "$setup" /S
expect_installed "reinstalled"
quiet_uninstall "$folder" || fail "the quiet uninstall after the reinstall"

echo "== a folder of its own, with accents"
custom_parent="$drive/Outils été"
rm -rf "$custom_parent"
# NSIS reads the folder after /D= unquoted, to the end of the command line; wine would quote an
# argument with spaces, so the folder goes word by word.
wine "$setup" /S '/D=C:\Outils' 'été\calcul' 'K306'
[ -f "$custom_parent/calcul K306/calcul-k306.exe" ] || fail "not installed in C:\\Outils été\\calcul K306"
quiet_uninstall "$custom_parent/calcul K306" || fail "the quiet uninstall from C:\\Outils été"
expect_gone "$custom_parent" "uninstall from C:\\Outils été"

echo "== a temporary folder on another drive"
# wine takes the temporary folder from the user's environment in the registry. Checked where
# /dev/shm is another file system than the prefix, as on most machines.
if [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$drive")" ]; then
  other_temp=$(mktemp -d /dev/shm/k306-temp.XXXXXX)
  read -r _ old_type old_temp < <(wine reg query 'HKCU\Environment' /v TEMP | tr -d '\r' | grep ' TEMP ')
  for name in TEMP TMP; do
    wine reg add 'HKCU\Environment' /v $name /d "$(windows_path "$other_temp")" /f >/dev/null
  done
  wine "$setup" /S
  status=0
  wine "$folder/uninstall.exe" /S || status=$?
  for name in TEMP TMP; do
    wine reg add 'HKCU\Environment' /v $name /t "$old_type" /d "$old_temp" /f >/dev/null
  done
  # 3010, as the shell sees it: its low byte.
  [ $status -eq $((3010 % 256)) ] || fail "uninstalling with the temporary folder elsewhere: $status"
  left=$(ls -A "$folder" 2>/dev/null | tr '\n' ' ')
  [ "$left" = "uninstall.exe " ] || fail "left until the restart: $left (only uninstall.exe)"
  ! key_exists "$key" || fail "the Uninstall key is left behind"
  wine wineboot -r
  expect_gone "$folder" "after the restart"
  rm -rf "$other_temp"
else
  echo "/dev/shm is on the prefix's file system: skipped"
fi

echo "== just for the current user"
wine "$setup" /S /CurrentUser
user_folder=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/Programs/"calcul K306"
[ -f "$user_folder/calcul-k306.exe" ] || fail "not installed in the user's programs folder ($user_folder)"
key_exists "$user_key" || fail "no Uninstall key in HKCU"
! key_exists "$key" || fail "an Uninstall key in HKLM for a current-user install"
quiet_uninstall "$user_folder" || fail "the quiet uninstall of the current user's installation"
! key_exists "$user_key" || fail "the current user's Uninstall key is left behind"

[ $failures -eq 0 ] && echo "installer: all checks passed"
exit $((failures > 0))
