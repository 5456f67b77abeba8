#!/usr/bin/env bash
# k306-languagegen, which writes the files outside the program that list its languages: the
# installer's include names each language once, the fallback first, and gives every message in
# every language with the program's name in place of %s, and the registers and define that hold
# the other installation's version and folder and the installer's own version in place of %1$s,
# %2$s and %3$s; a filled template carries the same codes
# as k306-capacity accepts for --lang, at every marker; a wrong call fails with status 2.
# Usage: languagegen.sh GENERATOR PROGRAM
set -uo pipefail
generator=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- The installer's languages and messages.
"$generator" nsis "$work/languages.nsh" || fail "nsis: exit status $?"
languages=$(sed -n 's/^!insertmacro MUI_LANGUAGE "\(.*\)"$/\1/p' "$work/languages.nsh" | paste -sd' ')
[ "$languages" = "English French German" ] || fail "the installer's languages are '$languages'"
iconv -f UTF-8 -t UTF-8 "$work/languages.nsh" >/dev/null || fail "the include is not UTF-8"
grep -Eq '%([0-9]\$)?s' "$work/languages.nsh" && fail "a message keeps a conversion"
for message in RUNNING BUSY FROM_MSI FOR_ALL FOR_USER ELSEWHERE NEWER; do
  for language in $languages; do
    symbol="LANG_${language^^}"
    count=$(grep -c "^LangString $message \${$symbol} \"[^\"]*\${PRODUCT}[^\"]*\"$" \
              "$work/languages.nsh")
    [ "$count" = 1 ] || fail "$message in $language: $count strings naming the program"
  done
done
strings=$(grep -c '^LangString ' "$work/languages.nsh")
[ "$strings" = 27 ] || fail "$strings language strings, not 9 messages in 3 languages"
# The other installation's version and folder, and the installer's own version, where NSIS holds
# them.
grep -Fqx 'LangString NEWER ${LANG_ENGLISH} "${PRODUCT} $R5 is installed, a newer version than ${VERSION}. Nothing has been changed. To install ${VERSION} anyway, run the setup with /AllowDowngrade."' \
  "$work/languages.nsh" || fail "the English NEWER message does not name the versions"
grep -Fq 'LangString ELSEWHERE ${LANG_GERMAN} "${PRODUCT} $R5 ist bereits in $R6 installiert.' \
  "$work/languages.nsh" || fail "the German ELSEWHERE message does not name the folder"
grep -q '^LangString BUSY ${LANG_GERMAN} "Eine andere Installation oder Deinstallation von ${PRODUCT} ist nicht beendet."$' \
  "$work/languages.nsh" || fail "the German BUSY message is not the catalogue's"

# --- A template filled with the codes, which are those --lang accepts.
printf 'values="@K306_LANGUAGE_CODES@"\n# again: @K306_LANGUAGE_CODES@.\n' >"$work/template"
"$generator" fill "$work/template" "$work/filled" || fail "fill: exit status $?"
printf 'values="fr en de"\n# again: fr en de.\n' >"$work/expected"
cmp -s "$work/filled" "$work/expected" || fail "the filled template is: $(cat "$work/filled")"
accepted=$("$program" --lang xx 2>&1 | sed -n 's/.*expected \(.*\)$/\1/p' | sed 's/,//g; s/ or / /')
[ "$accepted" = "fr en de" ] || fail "k306-capacity accepts '$accepted' for --lang"

# --- Wrong calls.
for call in "" "nsis" "fill $work/template" "html $work/out" "fill $work/missing $work/out"; do
  # shellcheck disable=SC2086 # the words of the call
  "$generator" $call >/dev/null 2>"$work/error"
  status=$?
  [ "$status" = 2 ] || fail "'$call' ends with status $status"
  [ -s "$work/error" ] || fail "'$call' says nothing on standard error"
done
"$generator" nsis "$work/no/such/folder/languages.nsh" 2>/dev/null
[ $? = 2 ] || fail "an output that cannot be written does not end with status 2"

[ $failures -eq 0 ] || exit 1
echo "k306-languagegen: every check passed"
