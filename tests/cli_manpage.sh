#!/usr/bin/env bash
# The manual page k306-capacity(1): man renders it without a warning; it names every option that
# --help lists, each exit status and an example per use; its first example's output is what the
# program prints for that command.
# Usage: cli_manpage.sh MANUAL_PAGE PROGRAM
set -uo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
page=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Rendered as man shows it, 80 columns, with groff's warnings on.
if ! MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/warnings.txt"; then
  fail "man could not render $page"
fi
if [ -s "$work/warnings.txt" ]; then
  fail "man warns:"
  cat "$work/warnings.txt"
fi
# man hyphenates and may use Unicode hyphens: compare on plain text without them.
sed -e 's/\xe2\x80\x90/-/g' "$work/page.txt" >"$work/plain.txt"

section() { # the text of one section, up to the next heading
  awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name) ; next } inside' "$work/plain.txt"
}
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT "EXIT STATUS" EXAMPLES; do
  grep -qx "$heading" "$work/plain.txt" || fail "no section $heading"
done

# Every option of --help, as a heading of its own in OPTIONS.
options=$("$program" --help | sed -n -E 's/^  (--[a-z0-9-]+).*/\1/p')
[ -n "$options" ] || fail "no option found in --help"
section OPTIONS >"$work/options.txt"
for option in $options; do
  grep -qE "^       $option( |$)" "$work/options.txt" || fail "OPTIONS does not describe $option"
done

# Each exit status.
section "EXIT STATUS" >"$work/status.txt"
for status in 0 1 2; do
  grep -qE "^ +$status( |$)" "$work/status.txt" || fail "EXIT STATUS does not give status $status"
done

# An example per use: the commands, their continuation lines joined.
section EXAMPLES | sed -E 's/^ +//' | sed -e ':a' -e '/\\$/N; s/\\\n//; ta' >"$work/examples.txt"
for use in "--start" "--all-periods" "--for-days" "--until" "--what-if" "--at" "--calendar" \
  "--json"; do
  grep -qE -- "^\\$ k306-capacity .*$use( |$)" "$work/examples.txt" || fail "no example of $use"
done

# The first example, run: the lines the page shows after the command are the program's output.
command_line=$(grep -m1 '^\$ k306-capacity' "$work/examples.txt" | sed 's/^\$ k306-capacity//')
shown=$(awk '/^\$ k306-capacity/ { n++; next } n == 1 && /^$/ { exit } n == 1' "$work/examples.txt")
actual=$(eval "\"$program\" $command_line")
[ -n "$shown" ] || fail "the first example shows no output"
[ "$shown" = "$actual" ] || fail "the first example's output differs from the program's:
--- page
$shown
--- program
$actual"

[ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, $failures failed"
[ $failures -eq 0 ]
