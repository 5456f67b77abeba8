#!/usr/bin/env bash
# The MSI package under wine, as an IT department deploys it: msiexec /i … /qn installs for all
# users (both programs in Program Files, the Start Menu shortcut, the Add/Remove Programs entry
# with its support links); a newer version, made here from the same source with the third number
# of the version raised, replaces it (one entry, the newer version); msiexec /x … /qn removes
# everything.
#   win_msi.sh MSI WXS WIXL VERSION WINDOW_EXE CAPACITY_EXE ICON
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
(cd "$work" && "$wixl" -a x64 -D Version="$newer" -D ProductCode="$(tr a-z A-Z </proc/sys/kernel/random/uuid)" \
   -D Window=calcul-k306.exe -D Capacity=k306-capacity.exe -D Icon=icon.ico -o newer.msi "$wxs")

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
  for file in calcul-k306.exe k306-capacity.exe; do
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
}

echo "== msiexec /i $(basename "$msi") /qn"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i exited with $?"
installed "install" "$version"

echo "== msiexec /i newer.msi /qn ($newer)"
wine msiexec /i "$(winepath -w "$work/newer.msi")" /qn || fail "the upgrade exited with $?"
installed "upgrade" "$newer"

echo "== msiexec /x newer.msi /qn"
wine msiexec /x "$(winepath -w "$work/newer.msi")" /qn || fail "msiexec /x exited with $?"
[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder" | tr '\n' ' ')"
! has_shortcut || fail "the Start Menu shortcut is left behind"
[ -z "$(entries)" ] || fail "an Add/Remove Programs entry is left behind"

[ $failures -eq 0 ] && echo "msi: all checks passed"
exit $((failures > 0))
