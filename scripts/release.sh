#!/usr/bin/env bash
# Builds every artefact of a release of calcul K306 into dist/, with SHA256SUMS over them:
#   calcul-k306_<version>_<arch>.deb          the Debian package (CPack)
#   calcul-k306-<version>-setup.exe           the Windows installer (NSIS)
#   calcul-k306-<version>*.msi                the Windows Installer package, when the build makes one
#   calcul-k306-<version>-windows.zip         the Windows programs for PCs where nothing is installed
#   calcul-k306-<version>-web.zip             the web page's files, to put on a web server
#   AtelierOhmique.CalculK306*.yaml           the winget manifest of the Windows installers (their
#                                             addresses under K306_DOWNLOAD_URL, their SHA-256)
# The version is the one of project() in CMakeLists.txt. Everything is built from scratch in
# build-release/ (K306_RELEASE_BUILD), never in the developers' build folders, and no test runs.
# Two runs on the same sources give the same bytes, wherever the tree lies, whenever and by
# whomever it is built: the date written in the artefacts is SOURCE_DATE_EPOCH, the last commit's
# unless given; paths are written relative to the tree; umask, locale and time zone are fixed here.
# Once everything is built, the commit is tagged v<version> (scripts/tag-release.sh, which is asked
# first whether it can be, so that no build is made for a tag that would be refused).
#   scripts/release.sh            build, then tag
#   scripts/release.sh --no-tag   build only (the reproducibility check builds copies of the tree)
# K306_JOBS sets the number of parallel compile jobs (default: the number of processors); K306_DIST
# the output folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$k306_root
cd "$root"
tag=true
case ${1:-} in
  "") ;;
  --no-tag) tag=false ;;
  *) echo "usage: scripts/release.sh [--no-tag]" >&2; exit 2 ;;
esac
jobs=$k306_jobs
build=${K306_RELEASE_BUILD:-$root/build-release}
dist=${K306_DIST:-$root/dist}

bash scripts/install-deps.sh release

# What differs from one builder to another and would otherwise reach the artefacts.
umask 022
export TZ=UTC LC_ALL=C.UTF-8
unset LANGUAGE
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
    { echo "release.sh: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
if git rev-parse --git-dir >/dev/null 2>&1 && [ -n "$(git status --porcelain)" ]; then
  echo "release.sh: warning: the tree has changes not committed; the artefacts are not those of" \
       "commit $(git rev-parse --short HEAD)" >&2
fi
# The compilers write the source and build paths (assertions, debugging data) relative to the tree.
prefix_map="-ffile-prefix-map=$root=."

version=$(sed -n 's/^project(calcul_k306 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
echo "== calcul K306 $version, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC"
if $tag; then bash scripts/tag-release.sh --check; fi

rm -rf "$build" "$dist"
mkdir -p "$build" "$dist"
log=$build/configure.log

echo "== Linux: the window and k306-capacity, the Debian package"
cmake -S . -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_CXX_FLAGS="$prefix_map" >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$build/linux" -j "$jobs"
(cd "$build/linux" && cpack -G DEB --config CPackConfig.cmake -B "$build/linux/package") >"$log" 2>&1 ||
  { cat "$log"; exit 1; }
cp "$build/linux/package"/calcul-k306_"$version"_*.deb "$dist/"

echo "== Windows: the window and k306-capacity.exe, the installer and the zip"
# The generators of the version data and of the installer's languages run on this machine: the
# Linux build's.
cmake -S . -B "$build/windows" -G Ninja --toolchain "$root/scripts/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DK306_GUI=OFF -DBUILD_TESTING=OFF \
      -DK306_VERSIONGEN="$build/linux/version/k306-versiongen" \
      -DK306_LANGUAGEGEN="$build/linux/lang/k306-languagegen" \
      -DCMAKE_CXX_FLAGS="$prefix_map" >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$build/windows" -j "$jobs"
cp "$build/windows/calcul-k306-$version-setup.exe" "$build/windows/calcul-k306-$version-windows.zip" \
   "$dist/"
# The MSI and signed files join the release when the Windows build makes them.
for msi in "$build/windows"/calcul-k306-"$version"*.msi; do
  [ -e "$msi" ] && cp "$msi" "$dist/"
done

echo "== The winget manifest of the Windows installers"
/usr/bin/python3 scripts/winget-manifest.py "$dist" "$version" \
                 resources/desktop/org.atelierohmique.CalculK306.metainfo.xml.in

echo "== The web page (WebAssembly)"
emscripten_environment
emcmake cmake -S web -B "$build/web-cmake" -G Ninja -DK306_SITE_DIR="$build/web" \
        -DCMAKE_CXX_FLAGS="$prefix_map" >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$build/web-cmake" -j "$jobs"
/usr/bin/python3 scripts/pack-zip.py "$dist/calcul-k306-$version-web.zip" "$build/web" \
                 "calcul-k306-$version-web"

echo "== Checksums"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort |
   xargs -d '\n' sha256sum -- >SHA256SUMS)
cat "$dist/SHA256SUMS"
echo "release $version: $(find "$dist" -type f | wc -l) files in $dist"
if $tag; then bash scripts/tag-release.sh; fi
