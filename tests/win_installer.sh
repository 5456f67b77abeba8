#!/usr/bin/env bash
# The Windows installer under wine:
# - a silent install for all users puts both programs, the uninstaller, the Start Menu shortcut
#   and the Uninstall key (with its support links) in place; the installed window starts and
#   shows its results;
# - the key's quiet uninstall, run while the window is open, closes the window and leaves no file,
#   folder, shortcut or key (NSIS's uninstaller returns at once and works from a copy of itself:
#   the test waits for the copy);
# - install, uninstall (the uninstaller that returns at once) and install again, back to back:
#   the second install waits for the uninstaller, and the program stays installed;
# - a custom folder with accents, in a parent folder the installer creates: uninstalling removes
#   both;
# - /CurrentUser installs under the user's programs folder and HKCU, and uninstalls cleanly.
#   win_installer.sh SETUP_EXE TEST_WIN_WINDOW_EXE VERSION
set -euo pipefail
setup=$1
driver=$2
version=$3
[ -n "${WINEPREFIX:-}" ] || { echo "win_installer.sh: WINEPREFIX is not set"; exit 1; }
drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/calcul K306"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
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
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
windows_path() { winepath -w "$1" 2>/dev/null; }
# The key's quiet uninstall, and the wait for the uninstaller's copy to have removed the folder.
quiet_uninstall() {
  local dir=$1
  wine "$dir/uninstall.exe" /S || return
  wait_for '[ ! -e "$dir" ]'
}
expect_gone() {
  local dir=$1 what=$2
  wait_for '[ ! -e "$dir" ]' || fail "$what: left behind: $(ls -A "$dir" 2>/dev/null | tr '\n' ' ')"
}

echo "== silent install for all users"
wine "$setup" /S
for file in calcul-k306.exe k306-capacity.exe uninstall.exe; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start Menu shortcut"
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

echo "== quiet uninstall with the window open"
wine "$folder/calcul-k306.exe" &
running=$!
sleep 3
kill -0 "$running" 2>/dev/null || fail "the installed window did not stay open"
quiet_uninstall "$folder" || true
expect_gone "$folder" "quiet uninstall"
[ ! -e "$shortcut" ] || fail "the Start Menu shortcut is left behind"
! key_exists "$key" || fail "the Uninstall key is left behind"
wait_for '! kill -0 $running 2>/dev/null' || fail "the window was not closed"
wait "$running" 2>/dev/null || true

echo "== install, uninstall, install again, back to back"
wine "$setup" /S
wine "$folder/uninstall.exe" /S  # returns before its copy has finished
wine "$setup" /S
# Whatever the uninstaller's copy still does, the second install came after it.
sleep 5
for file in calcul-k306.exe k306-capacity.exe uninstall.exe; do
  [ -f "$folder/$file" ] || fail "reinstalled, then lost: $file"
done
[ -f "$shortcut" ] || fail "reinstalled, then lost: the Start Menu shortcut"
key_exists "$key" || fail "reinstalled, then lost: the Uninstall key"
quiet_uninstall "$folder" || fail "the quiet uninstall after the reinstall"
expect_gone "$folder" "uninstall after the reinstall"

echo "== a folder of its own, with accents"
custom_parent="$drive/Outils été"
rm -rf "$custom_parent"
# NSIS reads the folder after /D= unquoted, to the end of the command line; wine would quote an
# argument with spaces, so the folder goes word by word.
wine "$setup" /S '/D=C:\Outils' 'été\calcul' 'K306'
[ -f "$custom_parent/calcul K306/calcul-k306.exe" ] || fail "not installed in C:\\Outils été\\calcul K306"
quiet_uninstall "$custom_parent/calcul K306" || fail "the quiet uninstall from C:\\Outils été"
expect_gone "$custom_parent" "uninstall from C:\\Outils été"

echo "== just for the current user"
wine "$setup" /S /CurrentUser
user_folder=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/Programs/"calcul K306"
[ -f "$user_folder/calcul-k306.exe" ] || fail "not installed in the user's programs folder ($user_folder)"
key_exists "$user_key" || fail "no Uninstall key in HKCU"
! key_exists "$key" || fail "an Uninstall key in HKLM for a current-user install"
quiet_uninstall "$user_folder" || fail "the quiet uninstall of the current user's installation"
expect_gone "$user_folder" "current user's uninstall"
! key_exists "$user_key" || fail "the current user's Uninstall key is left behind"

[ $failures -eq 0 ] && echo "installer: all checks passed"
exit $((failures > 0))
