#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks its control fields, its dependencies and its
# files, unpacks it into a throw-away root, validates the installed desktop entry and metainfo, and
# starts the INSTALLED window program in a real X server (through smoke.sh) and the installed
# k306-capacity, with nothing from the build tree in their way.
# Usage: package.sh BUILD_DIR CLOSE_WINDOW_TOOL VERSION
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=$(cd "$1" && pwd)
close_window=$(readlink -f "$2")
version=$3
here=$(cd "$(dirname "$0")" && pwd)

app_id=org.atelierohmique.CalculK306
maintainer="Atelier Ohmique <contact@atelierohmique.example>"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

finish() {
  [ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
  exit $((failures > 0))
}

# --- The package, made in a scratch directory so that nothing lands in the build tree.
if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") \
    >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; fail "cpack could not build the package"; finish
fi
arch=$(dpkg --print-architecture)
deb="$work/out/calcul-k306_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  cat "$work/cpack.log"; ls -l "$work/out"
  fail "no package named $(basename "$deb")"; finish
fi
echo "package: $(basename "$deb")"

# --- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = calcul-k306 ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)'"
case "$(field Section)" in science|utils) ;; *) fail "Section is '$(field Section)'" ;; esac
[ -n "$(field Description)" ] || fail "no Description"

depends=$(field Depends)
echo "Depends: $depends"
# The names of the packages in Depends, one a line, alternatives included.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g' |
                grep -v '^$' || true)
for qt in libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qx "$qt" <<<"$depends_names" || fail "Depends does not name $qt"
done
# The font the window's layout is measured with.
grep -qx fonts-liberation2 <<<"$depends_names" || fail "Depends does not name fonts-liberation2"
# Qt's Wayland platform and Qt's translations of its own texts, recommended.
recommends=$(field Recommends)
echo "Recommends: $recommends"
for wanted in qt6-wayland qt6-translations-l10n; do
  tr ',' '\n' <<<"$recommends" | sed 's/[[:space:]]//g; s/(.*//' | grep -qx "$wanted" ||
    fail "Recommends does not name $wanted"
done

# --- Files: exactly the two programs, their manual pages, k306-capacity's bash completion, the
# copyright and changelog, the desktop entry, the metainfo and the four icons.
expected_files=$(sort <<EOF
./usr/bin/calcul-k306
./usr/bin/k306-capacity
./usr/share/bash-completion/completions/k306-capacity
./usr/share/man/man1/k306-capacity.1.gz
./usr/share/man/man1/calcul-k306.1.gz
./usr/share/doc/calcul-k306/copyright
./usr/share/doc/calcul-k306/changelog.gz
./usr/share/applications/$app_id.desktop
./usr/share/metainfo/$app_id.metainfo.xml
./usr/share/icons/hicolor/16x16/apps/$app_id.png
./usr/share/icons/hicolor/32x32/apps/$app_id.png
./usr/share/icons/hicolor/48x48/apps/$app_id.png
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
EOF
)
dpkg-deb -c "$deb" >"$work/contents" || { fail "dpkg-deb cannot list the package"; finish; }
actual_files=$(awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort)
if [ "$actual_files" != "$expected_files" ]; then
  fail "the package's files differ from the expected ones (< expected, > in the package):"
  diff <(echo "$expected_files") <(echo "$actual_files") || true
fi
for program in calcul-k306 k306-capacity; do
  mode=$(awk -v p="./usr/bin/$program" '$6 == p {print $1}' "$work/contents")
  [ "$mode" = -rwxr-xr-x ] || fail "usr/bin/$program has mode '$mode', not -rwxr-xr-x"
done

# --- Unpacked into a throw-away root, as dpkg would install it, without touching the system.
root="$work/root"
mkdir -p "$root"
dpkg -x "$deb" "$root" || { fail "dpkg -x cannot unpack the package"; finish; }
bin="$root/usr/bin"
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"

if [ ! -f "$metainfo" ]; then
  fail "no metainfo installed"
elif ! appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1; then
  cat "$work/appstream.log"; fail "the installed metainfo does not validate"
elif ! grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"; then
  fail "the metainfo does not launch $app_id.desktop"
elif ! grep -q "<release version=\"$version\"" "$metainfo"; then
  fail "the metainfo's latest release is not $version"
fi

if [ ! -f "$desktop" ]; then
  fail "no desktop entry installed"
else
  if ! desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || [ -s "$work/desktop.log" ]; then
    cat "$work/desktop.log"; fail "the installed desktop entry does not validate"
  fi
  # The desktop entry starts a program the package installs, with an icon it installs.
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  icon_name=$(sed -n 's/^Icon=//p' "$desktop")
  [ -n "$exec_line" ] && [ -x "$bin/${exec_line%% *}" ] ||
    fail "Exec=$exec_line is not an installed program"
  [ "$icon_name" = "$app_id" ] || fail "Icon=$icon_name is not $app_id"
  # The window is matched with its entry by its WM_CLASS (checked below on the running window).
  startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  [ -n "$startup_wm_class" ] || fail "the desktop entry has no StartupWMClass"
fi
for size in 16 32 48; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
  dims=$(identify -format '%wx%h' "$png" 2>/dev/null || echo unreadable)
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"

# Both manual pages render without a warning; k306-capacity's bash completion loads and completes.
for page in k306-capacity calcul-k306; do
  if ! man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >/dev/null 2>"$work/man.log" ||
      [ -s "$work/man.log" ]; then
    cat "$work/man.log"; fail "the installed manual page of $page does not render cleanly"
  fi
done
completion=$(bash -c 'source "$1" && COMP_WORDS=(k306-capacity --type "") && COMP_CWORD=2 &&
                      _k306_capacity && echo "${COMPREPLY[*]}"' _ \
             "$root/usr/share/bash-completion/completions/k306-capacity" 2>&1)
[ "$completion" = "K306 K304" ] || fail "the installed completion gives '$completion' for --type"

# --- Dependencies declared: every library the programs link to directly comes from a package
# named in Depends, each of which is installed here in a version that satisfies it.
owner_of() {  # the package holding a library path, /lib and /usr/lib being the same directory
  local path=$1 candidate
  for candidate in "$path" "/usr${path#/usr}" "${path#/usr}" "$(readlink -f "$path")"; do
    dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
for program in calcul-k306 k306-capacity; do
  [ -f "$bin/$program" ] || continue
  if objdump -p "$bin/$program" | grep -qE '^ *(RPATH|RUNPATH) '; then
    fail "$program carries a library search path: $(objdump -p "$bin/$program" | grep -E 'R(UN)?PATH')"
  fi
  libs=$(env -u LD_LIBRARY_PATH ldd "$bin/$program")
  if grep -q 'not found' <<<"$libs"; then
    fail "$program misses libraries: $(grep 'not found' <<<"$libs" | tr -s ' \t' ' ')"
  fi
  for needed in $(objdump -p "$bin/$program" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(awk -v n="$needed" '$1 == n && $2 == "=>" {print $3}' <<<"$libs")
    [ -n "$path" ] || { fail "$program: $needed does not resolve"; continue; }
    pkg=$(owner_of "$path") || { fail "$program: no package holds $path"; continue; }
    grep -qx "$pkg" <<<"$depends_names" || fail "$program needs $needed from $pkg, not in Depends"
  done
done
IFS=',' read -r -a clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  satisfied=no
  IFS='|' read -r -a alternatives <<<"$clause"
  for alternative in "${alternatives[@]}"; do
    if [[ $alternative =~ ^[[:space:]]*([^[:space:](]+)[[:space:]]*(\(([<>=]+)[[:space:]]*([^)[:space:]]+)\))? ]]; then
      name=${BASH_REMATCH[1]}; op=${BASH_REMATCH[3]}; wanted=${BASH_REMATCH[4]}
      installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}' "$name" 2>/dev/null || true)
      [[ $installed == ii* ]] || continue
      if [ -z "$op" ]; then satisfied=yes; break; fi
      case $op in '>=') rel=ge ;; '<=') rel=le ;; '>>') rel=gt ;; '<<') rel=lt ;; '=') rel=eq ;; esac
      dpkg --compare-versions "${installed#*|}" "$rel" "$wanted" && { satisfied=yes; break; }
    fi
  done
  [ $satisfied = yes ] || fail "Depends clause '${clause# }' is not satisfied on this machine"
done

# --- The installed programs run from the throw-away root with the system's libraries only,
# from a directory outside the build tree.
cd "$work"
capacity=$(env -u LD_LIBRARY_PATH "$bin/k306-capacity" --start "01/01/05 00:00:00" 2>&1) ||
  fail "the installed k306-capacity failed: $capacity"
grep -qx "seconds: 1048444" <<<"$capacity" ||
  { echo "$capacity"; fail "the installed k306-capacity does not print 'seconds: 1048444'"; }

# A start date that is not ASCII makes the installed k306-capacity open ICU's library, which it
# does not link: the dynamic loader's trace names the library, whose package Depends must name,
# and the characters are counted by ICU's rules (a Hangul syllable of three jamo is one character,
# so the date is incomplete; the code-point rule would count three and find the date too long).
jamo=$'\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8'
trace=$(env -u LD_LIBRARY_PATH LD_DEBUG=libs "$bin/k306-capacity" --start "01/01/05 00:00:$jamo" \
          2>&1 || true)
grep -q 'is incomplete; expected a date-time of 17 characters' <<<"$trace" ||
  fail "the installed k306-capacity does not count a Hangul syllable as one character"
opened=$(sed -n 's/.*calling init: \(.*libicuuc\.so[.0-9]*\)$/\1/p' <<<"$trace" | head -n 1)
if [ -z "$opened" ]; then
  fail "the installed k306-capacity did not open ICU's library for a text that is not ASCII"
elif ! pkg=$(owner_of "$opened"); then
  fail "no package holds $opened, which k306-capacity opens"
elif ! grep -qx "$pkg" <<<"$depends_names"; then
  fail "k306-capacity opens $opened from $pkg, not in Depends"
fi

if ! env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH \
    bash "$here/smoke.sh" --wm-class "${startup_wm_class:-}" "$bin/calcul-k306" \
      "$build/artefacts/package" "$close_window" "$version"; then
  fail "the installed window program did not start and close as it should"
fi

finish
