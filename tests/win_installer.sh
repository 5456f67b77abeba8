#!/usr/bin/env bash
# The Windows installer under wine:
# - a silent install for all users puts both programs, the licence, uninstall.exe and the
#   uninstaller it runs, the Start Menu shortcut and the Uninstall key (with its folder and support
#   links) in place; the installed window starts and shows its results;
# - with windows of the installation open, installing over it and uninstalling close them all and
#   finish, or, when one does not answer (its process stopped), close none and change nothing
#   (every file, the shortcut, the key as they were) with exit code 2: one, two, and one answering
#   beside one not answering, for both; a window of a copy elsewhere (the zip's) is left alone;
# - after every successful uninstall nothing of calcul K306 is left, the temporary folder included;
# - install, uninstall and install again, back to back: each step has finished when it returns;
# - a custom folder with accents, in a parent folder the installer creates: uninstalling removes
#   both;
# - a temporary folder on another drive, where uninstall.exe cannot move itself: everything else
#   is gone, exit code 3010, and uninstall.exe and the folder go at the next restart;
# - /CurrentUser installs under the user's programs folder and HKCU, and uninstalls cleanly;
# - one installation, one entry: an installation for all users and one for the current user refuse
#   each other, an installation in another folder is refused, and an older version is refused over
#   a newer one unless /AllowDowngrade is given (exit codes 3 and 4, nothing changed);
# - /AddToPath puts the folder on the PATH (of all users, or of the current user), once, so that
#   k306-capacity.exe is found by its name; uninstalling takes it out again, and only if the
#   installation put it there; a PATH too long to change safely is refused (exit code 5).
#   win_installer.sh SETUP_EXE TEST_WIN_WINDOW_EXE VERSION MAKENSIS INSTALLER_NSI
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
setup=$1
driver=$2
version=$3
makensis=$4
nsi=$5
[ -n "${WINEPREFIX:-}" ] || { echo "win_installer.sh: WINEPREFIX is not set"; exit 1; }
drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/calcul K306"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\calcul K306'
machine_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
user_environment='HKCU\Environment'
work=$(mktemp -d)
windows=()
trap 'for p in "${windows[@]}"; do kill -CONT $p 2>/dev/null; kill $p 2>/dev/null; done; rm -rf "$work"' EXIT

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
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')"; }
temp=$(unix_path '%TEMP%')
user_folder="$(unix_path '%LOCALAPPDATA%')/Programs/calcul K306"

# What of calcul K306 is in the temporary folders (the uninstaller's work folders, NSIS's own);
# those there before this test began are another run's.
in_temp() {
  { find "$temp" "$drive/windows/temp" -maxdepth 1 \( -iname 'calcul-k306*' -o -iname 'ns*.tmp' \) \
      2>/dev/null || true; } | sort
}
in_temp >"$work/temp-before"
# Nothing of calcul K306 left in the temporary folders: the uninstaller's parked copy goes a moment
# after uninstall.exe has ended.
expect_temp_clean() {
  local what=$1 left=""
  for _ in $(seq 1 75); do
    left=$(in_temp | comm -23 - "$work/temp-before" | tr '\n' ' ')
    [ -z "$left" ] && return 0
    sleep 0.2
  done
  fail "$what: left in the temporary folder: $left"
}
expect_gone() {
  local dir=$1 what=$2
  [ ! -e "$dir" ] || fail "$what: left behind: $(ls -A "$dir" 2>/dev/null | tr '\n' ' ')"
}
# The key's quiet uninstall: when it returns, the folder is gone.
quiet_uninstall() {
  local dir=$1
  wine "$dir/uninstall.exe" /S || return
  expect_gone "$dir" "returned before removing"
  expect_temp_clean "uninstalling $(basename "$(dirname "$dir")")"
}
installed_files="calcul-k306.exe k306-capacity.exe LICENSE.txt uninstall.exe uninstall-core.exe"
expect_installed() {
  local what=$1
  for file in $installed_files; do
    [ -f "$folder/$file" ] || fail "$what: $file missing"
  done
  [ -f "$shortcut" ] || fail "$what: no Start Menu shortcut"
  key_exists "$key" || fail "$what: no Uninstall key"
}
# Everything an installation consists of, with the files' times: equal snapshots, nothing changed.
snapshot() {
  {
    # Files with their sizes and times; folders by name (moving uninstall.exe out and back, as it
    # does before the uninstaller decides, dates the folder anew).
    { find "$folder" "$user_folder" "$shortcut" \( -type f -printf '%p %s %T@\n' \) -o -printf '%p\n' \
      2>/dev/null || true; } | sort
    for k in "$key" "$user_key"; do wine reg query "$k" 2>/dev/null | tr -d '\r' || true; done
    for k in "$machine_environment" "$user_environment"; do
      wine reg query "$k" /v Path 2>/dev/null | tr -d '\r' || true
    done
  } >"$1"
}
expect_unchanged() {
  snapshot "$work/after"
  cmp -s "$work/before" "$work/after" ||
    fail "$1: changed: $(diff "$work/before" "$work/after" | grep '^[<>]' | head -n 4 | tr '\n' ' ')"
}
path_of() { { wine reg query "$1" /v Path 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//p'; }
set_path() { wine reg add "$1" /v Path /t REG_EXPAND_SZ /d "$2" /f >/dev/null; }

# Starts the installed window and waits until it shows itself: its process id is in $started.
start_window() {
  wine "$1/calcul-k306.exe" &
  started=$!
  windows+=("$started")
  timeout 30 xdotool search --sync --onlyvisible --pid "$started" >/dev/null ||
    fail "the window of process $started did not appear"
}
answering() { kill -0 "$1" 2>/dev/null && timeout 5 xdotool search --onlyvisible --pid "$1" >/dev/null; }
end_windows() {
  for p in "${windows[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  for p in "${windows[@]}"; do wait "$p" 2>/dev/null || true; done
  windows=()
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
expect_value InstallLocation REG_SZ "$windows_folder"
expect_value UninstallString REG_SZ "\"$windows_folder\\uninstall.exe\""
expect_value QuietUninstallString REG_SZ "\"$windows_folder\\uninstall.exe\" /S"
expect_value InstallMode REG_SZ AllUsers
for link in URLInfoAbout HelpLink URLUpdateInfo; do
  expect_value "$link" REG_SZ 'https://atelierohmique.example/calcul-k306/'
done
grep -q '^MIT License' "$folder/LICENSE.txt" || fail "the installed LICENSE.txt is not the licence"
# The size in KiB of the installed folder.
size=$(du -k -s --apparent-size "$folder" | cut -f1)
reported=$(sed -nE 's/^ +EstimatedSize +REG_DWORD +0x([0-9a-f]+)$/\1/p' <<<"$values")
if [ -z "$reported" ] || [ $((16#$reported)) -lt $((size - 8)) ] || [ $((16#$reported)) -gt $((size + 8)) ]; then
  fail "EstimatedSize ${reported:-missing} is not the folder's $size KiB"
fi
expect_temp_clean "installing"

echo "== the installed window"
K306_WINDOW="$windows_folder\\calcul-k306.exe" \
  wine "$driver" --gtest_filter='*StartUpState' || fail "the installed window"

# run | windows answering | windows not answering | exit code: with that many windows of the
# installation open, installing over it or uninstalling it closes them all and finishes (0), or
# closes none and changes nothing (2).
cases=(
  "install|1|0|0"
  "install|2|0|0"
  "install|1|1|2"
  "uninstall|1|0|0"
  "uninstall|2|0|0"
  "uninstall|0|1|2"
  "uninstall|1|1|2"
)
for row in "${cases[@]}"; do
  IFS='|' read -r run open stopped expected <<<"$row"
  what="$run with $open window(s) answering and $stopped not"
  echo "== $what"
  [ -f "$folder/uninstall.exe" ] || wine "$setup" /S
  for _ in $(seq 1 "$open"); do start_window "$folder"; done
  for _ in $(seq 1 "$stopped"); do
    start_window "$folder"
    kill -STOP "$started"
  done
  snapshot "$work/before"
  status=0
  if [ "$run" = install ]; then
    wine "$setup" /S || status=$?
  else
    wine "$folder/uninstall.exe" /S || status=$?
  fi
  [ $status -eq "$expected" ] || fail "$what: exit code $status, not $expected"
  if [ "$expected" -eq 0 ]; then
    for p in "${windows[@]}"; do
      wait_for "! kill -0 $p 2>/dev/null" || fail "$what: the window of process $p was not closed"
    done
    if [ "$run" = install ]; then
      expect_installed "$what"
    else
      expect_gone "$folder" "$what"
      [ ! -e "$shortcut" ] || fail "$what: the Start Menu shortcut is left behind"
      ! key_exists "$key" || fail "$what: the Uninstall key is left behind"
      expect_temp_clean "$what"
    fi
  else
    expect_unchanged "$what"
    for p in "${windows[@]}"; do kill -CONT "$p" 2>/dev/null || true; done
    for p in "${windows[@]}"; do answering "$p" || fail "$what: the window of process $p was closed"; done
  fi
  end_windows
done

echo "== a window of a copy elsewhere"
# The zip's programs run from any folder: their window is none of the installation's business.
[ -f "$folder/uninstall.exe" ] || wine "$setup" /S
mkdir -p "$drive/Portable"
cp "$folder/calcul-k306.exe" "$drive/Portable/"
start_window "$drive/Portable"
portable=$started
kill -STOP "$portable"
status=0
wine "$setup" /S || status=$?
[ $status -eq 0 ] || fail "installing with a portable window that does not answer: exit code $status"
wine "$folder/uninstall.exe" /S || fail "uninstalling with a portable window that does not answer"
expect_gone "$folder" "uninstalling with a portable window open"
kill -CONT "$portable"
answering "$portable" || fail "the portable window was closed"
end_windows
rm -rf "$drive/Portable"

echo "== install, uninstall, install again, back to back"
[ -f "$folder/uninstall.exe" ] || wine "$setup" /S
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
  left=$(ls -A "$other_temp" | tr '\n' ' ')
  [ -z "$left" ] || fail "left in the other drive's temporary folder: $left"
  rm -rf "$other_temp"
else
  echo "/dev/shm is on the prefix's file system: skipped"
fi

echo "== just for the current user"
wine "$setup" /S /CurrentUser
[ -f "$user_folder/calcul-k306.exe" ] || fail "not installed in the user's programs folder ($user_folder)"
key_exists "$user_key" || fail "no Uninstall key in HKCU"
! key_exists "$key" || fail "an Uninstall key in HKLM for a current-user install"
quiet_uninstall "$user_folder" || fail "the quiet uninstall of the current user's installation"
! key_exists "$user_key" || fail "the current user's Uninstall key is left behind"

echo "== one installation, one entry"
# first install | second install | exit code of the second
conflicts=(
  "/AllUsers|/CurrentUser|3"
  "/CurrentUser|/AllUsers|3"
  "/AllUsers|/AllUsers /D=C:\\Elsewhere|3"
)
for row in "${conflicts[@]}"; do
  IFS='|' read -r first second expected <<<"$row"
  echo "-- $first, then $second"
  wine "$setup" /S $first
  snapshot "$work/before"
  status=0
  wine "$setup" /S $second || status=$?
  [ $status -eq "$expected" ] || fail "$first then $second: exit code $status, not $expected"
  expect_unchanged "$first then $second"
  [ ! -e "$drive/Elsewhere" ] || fail "$first then $second: C:\\Elsewhere was created"
  if [ "$first" = /CurrentUser ]; then
    quiet_uninstall "$user_folder" || fail "uninstalling after $second"
  else
    quiet_uninstall "$folder" || fail "uninstalling after $second"
  fi
done

echo "== an older version over a newer one"
IFS=. read -r major minor build _ <<<"$version"
newer="$major.$minor.$((build + 1)).0"
"$makensis" -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$newer" "$nsi" -X"OutFile $work/newer-setup.exe" \
  >/dev/null
wine "$work/newer-setup.exe" /S
displayed() { wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '/DisplayVersion/ { print $3 }'; }
[ "$(displayed)" = "$newer" ] || fail "the newer setup did not install $newer"
snapshot "$work/before"
status=0
wine "$setup" /S || status=$?
[ $status -eq 4 ] || fail "$version over $newer: exit code $status, not 4"
expect_unchanged "$version over $newer"
status=0
wine "$setup" /S /AllowDowngrade || status=$?
[ $status -eq 0 ] || fail "$version over $newer with /AllowDowngrade: exit code $status"
[ "$(displayed)" = "$version" ] || fail "/AllowDowngrade: the entry shows $(displayed), not $version"
quiet_uninstall "$folder" || fail "uninstalling after the downgrade"

echo "== the folder on the PATH"
# mode | PATH before | folder of the installation | exit code | on the PATH once installed
machine_path=$(path_of "$machine_environment")
user_path=$(path_of "$user_environment")
long=$(printf 'C:\\Tools\\%04d;' $(seq 1 120))
user_windows_folder=$(windows_path "$user_folder")
paths=(
  "/AllUsers|$machine_path|$windows_folder|0|yes"
  "/CurrentUser||$user_windows_folder|0|yes"
  "/CurrentUser|C:\\Mine;$user_windows_folder\\|$user_windows_folder|0|already"
  "/CurrentUser|$long|$user_windows_folder|5|no"
)
for row in "${paths[@]}"; do
  IFS='|' read -r mode before installed expected outcome <<<"$row"
  environment=$user_environment
  [ "$mode" = /AllUsers ] && environment=$machine_environment
  echo "-- $mode /AddToPath, the PATH holding ${#before} characters ($outcome)"
  if [ -n "$before" ]; then set_path "$environment" "$before"; else wine reg delete "$environment" /v Path /f >/dev/null 2>&1 || true; fi
  snapshot "$work/before"
  status=0
  wine "$setup" /S "$mode" /AddToPath || status=$?
  [ $status -eq "$expected" ] || fail "$mode /AddToPath: exit code $status, not $expected"
  now=$(path_of "$environment")
  case $outcome in
    yes)
      [ "$now" = "${before:+$before;}$installed" ] || fail "$mode /AddToPath: the PATH is $now"
      said=$(wine cmd /c k306-capacity.exe --help 2>&1 | tr -d '\r' || true)
      grep -q -- "--period" <<<"$said" ||
        fail "$mode /AddToPath: k306-capacity.exe is not found by its name: $(head -n 2 <<<"$said")"
      ;;
    already) [ "$now" = "$before" ] || fail "$mode /AddToPath: the folder was added again: $now" ;;
    no) expect_unchanged "$mode /AddToPath with a long PATH" ;;
  esac
  if [ "$expected" -eq 0 ]; then
    if [ "$mode" = /AllUsers ]; then quiet_uninstall "$folder"; else quiet_uninstall "$user_folder"; fi ||
      fail "uninstalling after $mode /AddToPath"
    [ "$(path_of "$environment")" = "$before" ] || fail "$mode: the PATH after the uninstall is $(path_of "$environment")"
  fi
done
set_path "$machine_environment" "$machine_path"
if [ -n "$user_path" ]; then set_path "$user_environment" "$user_path"; else wine reg delete "$user_environment" /v Path /f >/dev/null 2>&1 || true; fi

[ $failures -eq 0 ] && echo "installer: all checks passed"
exit $((failures > 0))
