#!/usr/bin/env bash
# The MSI package under wine, as an IT department deploys it: msiexec /i … /qn installs for all
# users (both programs and the licence in Program Files, the Start Menu shortcut, the Add/Remove
# Programs entry with its folder and support links); a newer version, made here from the same
# source with the third number of the version raised, replaces it (one entry, the newer version);
# an older one is refused over it (1603); msiexec /x … /qn removes everything; ADDTOPATH=1 puts
# the folder on the system's PATH, which removal takes out again. One installation,
# one entry: the package refuses to install over the setup program's installation (1603), and the
# setup refuses to install over the package's (exit code 3), each changing nothing.
#   win_msi.sh MSI WXS WIXL VERSION WINDOW_EXE CAPACITY_EXE ICON LICENCE SETUP_EXE
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
msi=$1
wxs=$2
wixl=$3
version=$4
[ -n "${WINEPREFIX:-}" ] || { echo "win_msi.sh: WINEPREFIX is not set"; exit 1; }
drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/calcul K306"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
# Wine's msi puts a per-machine package's shortcut in the user's Start Menu: either will do.
user_shortcut="$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/calcul K306.lnk"
has_shortcut() { [ -f "$shortcut" ] || [ -f "$user_shortcut" ]; }
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The newer package: same upgrade code, its own product code, the version's third number raised.
IFS=. read -r major minor build _ <<<"$version"
newer="$major.$minor.$((build + 1)).0"
cp "$5" "$work/calcul-k306.exe"
cp "$6" "$work/k306-capacity.exe"
cp "$7" "$work/icon.ico"
cp "$8" "$work/LICENSE.txt"
setup=$9
# package VERSION: the same package numbered otherwise, with a product code of its own.
package() {
  (cd "$work" && "$wixl" -a x64 -D Version="$2" -D ProductCode="$(tr a-z A-Z </proc/sys/kernel/random/uuid)" \
     -D Window=calcul-k306.exe -D Capacity=k306-capacity.exe -D Licence=LICENSE.txt -D Icon=icon.ico \
     -o "$1" "$wxs")
}
package newer.msi "$newer"
older="$major.$minor.$((build > 0 ? build - 1 : 0)).0"
[ "$older" != "$version" ] || older="$major.$((minor - 1)).0.0"
package older.msi "$older"

# The Add/Remove Programs entries named calcul K306: "key version" lines.
entries() {
  wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0; name = ""; next }
    /^ +DisplayName +REG_SZ +calcul K306$/ { named[key] = 1 }
    /^ +DisplayVersion +REG_SZ/ { versions[key] = $3 }
    END { for (k in named) print k, versions[k] }'
}
installed() {
  local what=$1 expected_version=$2
  for file in calcul-k306.exe k306-capacity.exe LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "$what: $file is not installed"
  done
  has_shortcut || fail "$what: no Start Menu shortcut"
  local list
  list=$(entries)
  echo "$list"
  [ "$(grep -c . <<<"$list")" -eq 1 ] || fail "$what: not one Add/Remove Programs entry"
  grep -q " $expected_version\$" <<<"$list" || fail "$what: the entry is not version $expected_version"
  local key
  key=$(cut -d' ' -f1 <<<"$list" | head -n1)
  wine reg query "$key" /v URLInfoAbout 2>/dev/null | grep -q 'https://atelierohmique.example/' ||
    fail "$what: no support link in the entry"
  wine reg query "$key" /v InstallLocation 2>/dev/null | tr -d '\r' |
    grep -Eq 'InstallLocation +REG_SZ +C:\\Program Files\\calcul K306\\?$' ||
    fail "$what: the entry's InstallLocation is not the folder"
}
# msiexec's exit code as the shell sees it: its low byte (1603, ERROR_INSTALL_FAILURE, is 67).
msi_status() { local status=0; wine msiexec "$@" || status=$?; echo $status; }
refused=$((1603 % 256))

echo "== msiexec /i $(basename "$msi") /qn"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i exited with $?"
installed "install" "$version"

echo "== msiexec /i newer.msi /qn ($newer)"
wine msiexec /i "$(winepath -w "$work/newer.msi")" /qn || fail "the upgrade exited with $?"
installed "upgrade" "$newer"

echo "== msiexec /i older.msi /qn ($older over $newer)"
status=$(msi_status /i "$(winepath -w "$work/older.msi")" /qn)
[ "$status" -eq $refused ] || fail "the older package exited with $status, not 1603"
installed "the older package refused" "$newer"

echo "== the setup over the package"
status=0
wine "$setup" /S || status=$?
[ $status -eq 3 ] || fail "the setup over the package exited with $status, not 3"
installed "the setup refused" "$newer"
! wine reg query "$uninstall\calcul K306" >/dev/null 2>&1 || fail "the setup made an entry of its own"

echo "== msiexec /x newer.msi /qn"
wine msiexec /x "$(winepath -w "$work/newer.msi")" /qn || fail "msiexec /x exited with $?"
[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder" | tr '\n' ' ')"
! has_shortcut || fail "the Start Menu shortcut is left behind"
[ -z "$(entries)" ] || fail "an Add/Remove Programs entry is left behind"

echo "== msiexec /i $(basename "$msi") ADDTOPATH=1 /qn: the folder on the system's PATH"
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
path_of() { { wine reg query "$environment" /v Path 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//Ip'; }
before=$(path_of)
status=$(msi_status /i "$(winepath -w "$msi")" /qn)
[ "$status" -eq 0 ] || fail "msiexec /i exited with $status"
[ "$(path_of)" = "$before" ] || fail "without ADDTOPATH=1 the PATH changed: $(path_of)"
wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x exited with $?"
status=$(msi_status /i "$(winepath -w "$msi")" ADDTOPATH=1 /qn)
[ "$status" -eq 0 ] || fail "msiexec /i ADDTOPATH=1 exited with $status"
case "$(path_of)" in
  "$before;"'C:\Program Files\calcul K306'|"$before;"'C:\Program Files\calcul K306\') ;;
  *) fail "ADDTOPATH=1: the PATH is $(path_of)" ;;
esac
# (Windows Installer writes the folder with its trailing backslash, which wine's cmd does not
# search: the program is not looked for by its name here, as the setup's test does.)
wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x exited with $?"
# Wine's msi leaves the separator behind; Windows Installer takes it out with the entry.
now=$(path_of)
[ "${now%;}" = "$before" ] || fail "after msiexec /x the PATH is $now"
[ "$now" = "$before" ] || wine reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$before" /f >/dev/null

echo "== the package over the setup's installation, for all users and for the current user"
for mode in /AllUsers /CurrentUser; do
  wine "$setup" /S $mode
  status=$(msi_status /i "$(winepath -w "$msi")" /qn)
  [ "$status" -eq $refused ] || fail "the package over the setup's installation ($mode) exited with $status"
  # For all users, the setup's own entry alone; for the current user, none for all users.
  list=$(entries)
  if [ $mode = /AllUsers ]; then
    [ "$(grep -c . <<<"$list")" -eq 1 ] && grep -q '\\calcul K306 ' <<<"$list" ||
      fail "the package made an entry beside the setup's ($mode): $list"
  else
    [ -z "$list" ] || fail "the package made an entry beside the setup's ($mode): $list"
  fi
  if [ $mode = /AllUsers ]; then
    wine "$folder/uninstall.exe" /S
  else
    user_folder=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/Programs/"calcul K306"
    wine "$user_folder/uninstall.exe" /S
  fi
done

[ $failures -eq 0 ] && echo "msi: all checks passed"
exit $((failures > 0))
