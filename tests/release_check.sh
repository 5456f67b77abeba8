#!/usr/bin/env bash
# The release as its users get it, one stage of ./test.sh:
#   1. scripts/release.sh run twice from scratch, on two copies of the tree in two different
#      folders, minutes apart, under a different umask, locale and time zone; every artefact of
#      the two dist/ folders compared with cmp, and diffoscope's report printed on a difference;
#   2. SHA256SUMS checked against the artefacts;
#   3. the winget manifest checked against the installers it names (tests/winget_check.py), and
#      the MSI dated SOURCE_DATE_EPOCH;
#   4. lintian on the .deb: no error and no warning;
#   5. the hardening of the programs inside the artefacts read back (tests/hardening.py, and
#      devscripts' hardening-check for the Linux ones): the .deb's and the zip's.
# The first copy is kept in build-repro/ when the two differ, for a closer look.
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
root=$k306_root
here=$root/build-repro
rm -rf "$here"
mkdir -p "$here"
# The second copy lies elsewhere, at another depth and under another name.
elsewhere=$(mktemp -d /tmp/k306-release.XXXXXX)
trap 'rm -rf "$elsewhere"' EXIT

bash "$root/scripts/install-deps.sh" release

# The sources as they stand, committed or not, without build folders; the date of the last commit,
# as release.sh reads it in a git checkout.
# copy_tree FOLDER [TAR OPTION]: the second copy's files are dated the time of copying (tar -m),
# as in a fresh clone, the first keeps the tree's dates.
copy_tree() {
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -x ${2:-} -f - -C "$1"
}
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

first=$here/calcul-k306
second=$elsewhere/sources/k306-other-name
copy_tree "$first"
copy_tree "$second" -m
other_locale=C
if locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then other_locale=fr_FR.UTF-8; fi

started=$SECONDS
# The copies are no checkouts of their own: they are built, not tagged.
(cd "$first" && umask 002 && TZ=UTC LC_ALL=C.UTF-8 K306_JOBS=$k306_jobs scripts/release.sh --no-tag)
first_took=$((SECONDS - started))
started=$SECONDS
(cd "$second" && umask 027 && TZ=Pacific/Kiritimati LC_ALL=$other_locale K306_JOBS=$k306_jobs \
   scripts/release.sh --no-tag)
second_took=$((SECONDS - started))
echo "release built in $first_took s, then again in $second_took s"

# --- 1. The same files, byte for byte, the MSI and SHA256SUMS included.
names() { (cd "$1" && find . -type f -printf '%P\n' | sort); }
if [ "$(names "$first/dist")" != "$(names "$second/dist")" ]; then
  fail "the two releases hold different files:"
  diff <(names "$first/dist") <(names "$second/dist") || true
fi
while read -r name; do
  [ -f "$second/dist/$name" ] || continue
  if cmp -s "$first/dist/$name" "$second/dist/$name"; then
    echo "same bytes: $name"
  else
    fail "$name differs between the two builds; diffoscope:"
    diffoscope --text - --max-text-report-size 400000 "$first/dist/$name" "$second/dist/$name" ||
      true
  fi
done < <(names "$first/dist")
if [ $failures -ne 0 ]; then
  echo "the first build is kept in $first"
  exit 1
fi

dist=$first/dist
version=$(sed -n 's/^project(calcul_k306 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
work=$here/unpacked
mkdir -p "$work"

# --- 2. The checksums a user checks the downloads against.
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match"
for name in $(names "$dist"); do
  [ "$name" = SHA256SUMS ] || grep -q "  $name\$" "$dist/SHA256SUMS" || fail "SHA256SUMS misses $name"
done

# --- 3. The winget manifest: what winget requires of it, and the installers' SHA-256.
/usr/bin/python3 "$root/tests/winget_check.py" "$dist" "$version" ||
  fail "the winget manifest does not describe the installers"
msi=$dist/calcul-k306-$version.msi
if [ -f "$msi" ]; then
  # The package code derived from the package, the times from SOURCE_DATE_EPOCH.
  summary=$(TZ=UTC msiinfo suminfo "$msi")
  grep -q "^Created: $(LC_ALL=C TZ=UTC date -u -d "@$SOURCE_DATE_EPOCH" '+%a %b %e %H:%M:%S %Y')" <<<"$summary" ||
    fail "the MSI is not dated SOURCE_DATE_EPOCH: $(grep '^Created' <<<"$summary")"
fi

# --- 4. lintian, with the package's own overrides.
deb=$(find "$dist" -name "calcul-k306_${version}_*.deb")
[ -n "$deb" ] || fail "no .deb of version $version"
if [ -n "$deb" ]; then
  lintian --fail-on error,warning --info "$deb" || fail "lintian reports errors or warnings"
fi

# --- 5. The hardening of the programs as shipped.
if [ -n "$deb" ]; then
  dpkg-deb -x "$deb" "$work/deb"
  /usr/bin/python3 "$root/tests/hardening.py" --elf "$work/deb/usr/bin"/* ||
    fail "a Linux program lacks a protection"
  # hardening-check looks for -fcf-protection in the GNU property note only, which no Debian 12
  # program has (see hardening.py): that one is read from the code instead.
  hardening-check --nocfprotection "$work/deb/usr/bin"/* ||
    fail "hardening-check finds a Linux program unprotected"
fi
(cd "$work" && unzip -q "$dist/calcul-k306-$version-windows.zip")
/usr/bin/python3 "$root/tests/hardening.py" --pe "$work/calcul-k306-$version"/*.exe ||
  fail "a Windows program lacks a protection"

[ $failures -eq 0 ] && rm -rf "$here"
echo "release check: $([ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed")"
exit $((failures > 0))
