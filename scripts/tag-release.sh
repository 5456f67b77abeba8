#!/usr/bin/env bash
# Marks the commit a release is built from with an annotated tag named after the version number:
# v<major>.<minor>.<patch>.<build>, the four numbers of project() in CMakeLists.txt, as the
# version data and the installers carry them. Nothing is pushed.
#   scripts/tag-release.sh           tags HEAD (scripts/release.sh runs it after building)
#   scripts/tag-release.sh --check   only says whether HEAD can be tagged (release.sh runs it
#                                    first, so that a build is not made for a tag that must fail)
# A tag that already marks HEAD is fine: nothing is done. A tag of the same name on another commit
# is refused (status 1): the version number must be raised first. A tree with changes not
# committed, or one that is not a git checkout of its own (a copy of the sources, a folder inside
# another checkout), gets no tag: it is said, and the status stays 0, as the build did not come
# from a commit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check_only=false
case ${1:-} in
  "") ;;
  --check) check_only=true ;;
  *) echo "usage: scripts/tag-release.sh [--check]" >&2; exit 2 ;;
esac

say() { echo "tag-release.sh: $*" >&2; }

version=$(sed -n 's/^project(calcul_k306 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { say "no version in CMakeLists.txt's project()"; exit 1; }
tag=v$version

top=$(git rev-parse --show-toplevel 2>/dev/null) || top=""
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(pwd -P)" ]; then
  say "not a git checkout of its own: no tag $tag"
  exit 0
fi
head=$(git rev-parse HEAD)
if tagged=$(git rev-parse -q --verify "refs/tags/$tag^{commit}"); then
  if [ "$tagged" = "$head" ]; then
    echo "tag $tag already marks this commit, $(git rev-parse --short HEAD)"
    exit 0
  fi
  say "tag $tag already marks commit $(git rev-parse --short "$tagged"), not this one," \
      "$(git rev-parse --short HEAD): raise the version in CMakeLists.txt's project(), or delete" \
      "the tag if it was never published"
  exit 1
fi
if [ -n "$(git status --porcelain)" ]; then
  say "the tree has changes not committed: no tag $tag"
  exit 0
fi
# An annotated tag records who made it: without a name and address git would stop at the end.
if ! git var GIT_COMMITTER_IDENT >/dev/null 2>&1; then
  say "git knows no name and e-mail address for the tag (git config user.name, user.email)"
  exit 1
fi
if $check_only; then
  echo "tag $tag can mark this commit, $(git rev-parse --short HEAD)"
  exit 0
fi
git tag -a "$tag" -m "calcul K306 $version"
echo "tagged $(git rev-parse --short HEAD) as $tag; publish it with: git push origin $tag"
