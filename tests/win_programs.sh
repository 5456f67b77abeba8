#!/usr/bin/env bash
# The programs handed to Windows users: Release builds without debugging data, at most 3 MB each,
# importing only DLLs that every Windows has (the C++ runtime, libgcc and winpthread linked in).
#   win_programs.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
# The system's own DLLs the programs may load.
allowed='^(kernel32|user32|gdi32|comctl32|gdiplus|shlwapi|shell32|ole32|oleaut32|advapi32|version|msvcrt|ucrtbase|uxtheme)\.dll$'
failures=0
for program in "$@"; do
  name=$(basename "$program")
  size=$(stat -c %s "$program")
  echo "$name: $size bytes"
  [ "$size" -le $((3 * 1024 * 1024)) ] || { echo "FAIL: $name is larger than 3 MB"; failures=1; }
  if "$objdump" -h "$program" | grep -q '\.debug_'; then
    echo "FAIL: $name carries debugging sections"
    failures=1
  fi
  while read -r dll; do
    echo "  imports $dll"
    grep -Eqi "$allowed" <<<"$dll" || { echo "FAIL: $name imports $dll"; failures=1; }
  done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
exit $failures
