#!/usr/bin/env bash
# scripts/tag-release.sh in a small throw-away repository holding the script and a CMakeLists.txt
# of version 9.8.7.6, case by case:
# - a clean checkout gets the annotated tag v9.8.7.6 on HEAD, and --check alone tags nothing;
# - run again on the same commit, it succeeds and changes nothing;
# - on a later commit, both --check and the tagging refuse (status 1) and say which commit the tag
#   marks; the tag stays where it was;
# - a tree with changes not committed gets no tag, status 0;
# - a copy of the sources inside another checkout (as the release check builds them) tags
#   nothing, neither there nor in the checkout around it.
#   tag_release.sh TAG_RELEASE_SH
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.org
export GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@example.org

# A repository laid out as the project is, with one commit.
make_tree() {
  mkdir -p "$1/scripts"
  cp "$script" "$1/scripts/tag-release.sh"
  printf 'project(calcul_k306 VERSION 9.8.7.6\n        LANGUAGES CXX)\n' >"$1/CMakeLists.txt"
  git -C "$1" init -q
  git -C "$1" add -A
  git -C "$1" commit -q -m "first"
}
# run TREE [ARGS]: the script's status, its output in $work/out.
run() {
  local tree=$1 status=0
  shift
  (cd "$tree" && bash scripts/tag-release.sh "$@") >"$work/out" 2>&1 || status=$?
  echo "$status"
}
tag_commit() { git -C "$1" rev-parse -q --verify "refs/tags/v9.8.7.6^{commit}" || true; }

tree=$work/project
make_tree "$tree"
first=$(git -C "$tree" rev-parse HEAD)

echo "== --check on a clean checkout"
status=$(run "$tree" --check)
[ "$status" = 0 ] || fail "--check on a clean checkout: status $status: $(cat "$work/out")"
[ -z "$(tag_commit "$tree")" ] || fail "--check made a tag"

echo "== tagging a clean checkout"
status=$(run "$tree")
[ "$status" = 0 ] || fail "tagging: status $status: $(cat "$work/out")"
[ "$(tag_commit "$tree")" = "$first" ] || fail "v9.8.7.6 does not mark HEAD"
[ "$(git -C "$tree" cat-file -t v9.8.7.6 2>/dev/null)" = tag ] || fail "v9.8.7.6 is not annotated"
grep -q 'git push origin v9.8.7.6' "$work/out" || fail "no word on publishing: $(cat "$work/out")"
[ -z "$(git -C "$tree" remote)" ] || fail "a remote appeared"

echo "== the same commit again"
object=$(git -C "$tree" rev-parse v9.8.7.6)
for args in "" --check; do
  status=$(run "$tree" $args)
  [ "$status" = 0 ] || fail "again ($args): status $status: $(cat "$work/out")"
done
[ "$(git -C "$tree" rev-parse v9.8.7.6)" = "$object" ] || fail "the tag was made again"

echo "== a later commit under the same version"
echo "change" >"$tree/NEWS"
git -C "$tree" add NEWS
git -C "$tree" commit -q -m "second"
for args in --check ""; do
  status=$(run "$tree" $args)
  [ "$status" = 1 ] || fail "a later commit ($args): status $status, not 1"
  grep -q "already marks commit $(git -C "$tree" rev-parse --short "$first")" "$work/out" ||
    fail "a later commit ($args): the refusal names no commit: $(cat "$work/out")"
done
[ "$(tag_commit "$tree")" = "$first" ] || fail "the tag moved"

echo "== changes not committed"
other=$work/dirty
make_tree "$other"
echo "draft" >>"$other/CMakeLists.txt"
status=$(run "$other")
[ "$status" = 0 ] || fail "a tree with changes: status $status: $(cat "$work/out")"
[ -z "$(tag_commit "$other")" ] || fail "a tree with changes was tagged"
grep -q 'not committed' "$work/out" || fail "a tree with changes: nothing said: $(cat "$work/out")"

echo "== a copy of the sources inside another checkout"
outer=$work/outer
make_tree "$outer"
mkdir -p "$outer/build-repro/copy/scripts"
cp "$outer/CMakeLists.txt" "$outer/build-repro/copy/"
cp "$script" "$outer/build-repro/copy/scripts/tag-release.sh"
status=$(run "$outer/build-repro/copy")
[ "$status" = 0 ] || fail "a nested copy: status $status: $(cat "$work/out")"
[ -z "$(tag_commit "$outer")" ] || fail "a nested copy tagged the checkout around it"
grep -q 'not a git checkout of its own' "$work/out" ||
  fail "a nested copy: nothing said: $(cat "$work/out")"

[ $failures -eq 0 ] && echo "tag-release.sh: every case passed"
exit $((failures > 0))
