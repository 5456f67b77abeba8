#!/usr/bin/env bash
# The programs handed to Windows users: Release builds without debugging data, at most 3 MB each,
# importing only DLLs that every Windows has (the C++ runtime, libgcc and winpthread linked in);
# and the zip for those who may not install: one folder holding these very programs, the read-me
# and the licence (both with Windows line ends), nothing else.
#   win_programs.sh OBJDUMP ZIP PROGRAM.exe...
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
objdump=$1
zip=$2
shift 2
# The system's own DLLs the programs may load.
allowed='^(kernel32|user32|gdi32|comctl32|gdiplus|shlwapi|shell32|ole32|oleaut32|advapi32|version|msvcrt|ucrtbase|uxtheme)\.dll$'
for program in "$@"; do
  name=$(basename "$program")
  size=$(stat -c %s "$program")
  echo "$name: $size bytes"
  [ "$size" -le $((3 * 1024 * 1024)) ] || fail "$name is larger than 3 MB"
  if "$objdump" -h "$program" | grep -q '\.debug_'; then
    fail "$name carries debugging sections"
  fi
  while read -r dll; do
    echo "  imports $dll"
    grep -Eqi "$allowed" <<<"$dll" || fail "$name imports $dll"
  done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
/usr/bin/python3 - "$zip" "$@" <<'PY' || failures=$((failures + 1))
import os
import sys
import zipfile

archive, programs = sys.argv[1], sys.argv[2:]
folder = os.path.basename(archive)[: -len("-windows.zip")]
with zipfile.ZipFile(archive) as z:
    names = sorted(n for n in z.namelist() if not n.endswith("/"))
    expected = sorted(f"{folder}/{os.path.basename(p)}" for p in programs) + [
        f"{folder}/README.txt", f"{folder}/LICENSE.txt"]
    print(f"{os.path.basename(archive)}: {names}")
    if names != sorted(expected):
        sys.exit(f"FAIL: the zip holds {names}, not {sorted(expected)}")
    for program in programs:
        if z.read(f"{folder}/{os.path.basename(program)}") != open(program, "rb").read():
            sys.exit(f"FAIL: the zip's {os.path.basename(program)} is not the one built")
    readme = z.read(f"{folder}/README.txt")
    if b"calcul-k306.exe" not in readme:
        sys.exit("FAIL: the read-me does not name the window's program")
    licence = z.read(f"{folder}/LICENSE.txt")
    if not licence.startswith(b"MIT License\r\n") or b"Atelier Ohmique" not in licence:
        sys.exit("FAIL: the zip's LICENSE.txt is not the MIT licence of Atelier Ohmique")
    for name, text in (("read-me", readme), ("licence", licence)):
        lines = text.split(b"\n")
        if lines[-1] != b"" or any(not line.endswith(b"\r") for line in lines[:-1]):
            sys.exit(f"FAIL: the {name}'s lines do not all end in CR LF")
PY
exit $((failures > 0))
