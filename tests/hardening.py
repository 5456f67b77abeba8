#!/usr/bin/python3
"""Reads the hardening back from built programs and fails on any protection missing.

  hardening.py --elf PROGRAM...   Linux programs: position-independent, full RELRO (GNU_RELRO and
                                  BIND_NOW), a stack without execute permission, stack canaries
                                  (__stack_chk_fail imported), the C library's checked functions
                                  (__*_chk imported wherever a function that has a checked variant
                                  is), and -fcf-protection's ENDBR64 at the start of main.
  hardening.py --pe PROGRAM...    Windows programs: DYNAMIC_BASE with the base relocations that
                                  let Windows move the program, HIGH_ENTROPY_VA, NX_COMPAT, and
                                  no section both writable and executable.

The ELF files are read through binutils' readelf, the PE headers directly. Prints one line per
file and per protection; exits with 1 when one is missing.
"""

import re
import struct
import subprocess
import sys

# Functions of the C library that _FORTIFY_SOURCE replaces with a checked __*_chk variant.
FORTIFIABLE = {
    "memcpy", "memmove", "mempcpy", "memset", "strcpy", "stpcpy", "strncpy", "strcat", "strncat",
    "sprintf", "snprintf", "vsprintf", "vsnprintf", "fprintf", "printf", "vfprintf", "vprintf",
    "read", "pread", "recv", "fgets", "getcwd", "realpath", "readlink", "wcscpy", "wmemcpy",
    "mbstowcs", "wcstombs", "poll", "ppoll", "fread",
}


def readelf(path, *options):
    return subprocess.run(["readelf", "-W", *options, path], check=True, capture_output=True,
                          text=True).stdout


def elf_checks(path):
    header = readelf(path, "--file-header")
    segments = readelf(path, "--program-headers")
    dynamic = readelf(path, "--dynamic")
    symbols = readelf(path, "--dyn-syms")

    imported = set()
    for line in symbols.splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name: an import is undefined (UND).
        if len(fields) >= 8 and fields[6] == "UND":
            imported.add(fields[7].split("@")[0])
    checked = sorted(s for s in imported if re.fullmatch(r"__\w+_chk", s) and s != "__stack_chk_fail")
    unchecked = sorted(imported & FORTIFIABLE)

    stack = [l for l in segments.splitlines() if l.split()[:1] == ["GNU_STACK"]]
    flags = " ".join(l for l in dynamic.splitlines() if re.search(r"\((FLAGS|FLAGS_1)\)", l))
    branch_target, branch_detail = main_is_branch_target(path, header)

    fortify_ok = bool(checked) or not unchecked
    fortify_detail = (f"{len(checked)} checked functions" if checked
                      else f"none checked, unchecked: {' '.join(unchecked)}" if unchecked
                      else "no function to check")
    return [
        ("PIE", re.search(r"Type:\s+DYN", header) is not None and "PIE" in flags, ""),
        ("RELRO", "GNU_RELRO" in segments, ""),
        ("BIND_NOW", re.search(r"\bBIND_NOW\b|\bNOW\b", flags) is not None, ""),
        ("non-executable stack", len(stack) == 1 and "E" not in stack[0].split()[-2], ""),
        ("stack protector", "__stack_chk_fail" in imported, ""),
        ("_FORTIFY_SOURCE", fortify_ok, fortify_detail),
        ("-fcf-protection", branch_target, branch_detail),
    ]


def main_is_branch_target(path, header):
    """Whether main starts with ENDBR64, the mark -fcf-protection puts where an indirect call may
    land. The program's GNU property note cannot tell: the linker writes IBT and SHSTK there only
    when every object linked has them, and Debian 12's C start files (Scrt1.o, crti.o) have
    neither. main is found, stripped programs included, where the entry point hands it to
    __libc_start_main."""
    entry = int(re.search(r"Entry point address:\s+0x([0-9a-f]+)", header).group(1), 16)
    start = disassemble(path, entry, 64)
    found = re.search(r"lea\s+-?0x[0-9a-f]+\(%rip\),%rdi\s+# ([0-9a-f]+)", start)
    if not found:
        return False, "main not found from the entry point"
    code = disassemble(path, int(found.group(1), 16), 4)
    return "endbr64" in code, "" if "endbr64" in code else "main does not start with ENDBR64"


def disassemble(path, address, length):
    return subprocess.run(["objdump", "-d", f"--start-address={address}",
                           f"--stop-address={address + length}", path],
                          check=True, capture_output=True, text=True).stdout


# PE header values (Microsoft's PE format).
DLL_HIGH_ENTROPY_VA = 0x0020
DLL_DYNAMIC_BASE = 0x0040
DLL_NX_COMPAT = 0x0100
FILE_RELOCS_STRIPPED = 0x0001
SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_WRITE = 0x80000000
BASE_RELOCATION_DIRECTORY = 5


def pe_checks(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"MZ":
        raise ValueError("not an MZ executable")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    coff = pe + 4
    _, sections, _, _, _, optional_size, characteristics = struct.unpack_from("<HHIIIHH", data,
                                                                               coff)
    optional = coff + 20
    (magic,) = struct.unpack_from("<H", data, optional)
    if magic != 0x20B:
        raise ValueError(f"not a 64-bit (PE32+) image: optional header magic {magic:#x}")
    (dll,) = struct.unpack_from("<H", data, optional + 70)
    (directories,) = struct.unpack_from("<I", data, optional + 108)
    relocations = 0
    if directories > BASE_RELOCATION_DIRECTORY:
        _, relocations = struct.unpack_from("<II", data,
                                            optional + 112 + 8 * BASE_RELOCATION_DIRECTORY)

    writable_code = []
    table = optional + optional_size
    for i in range(sections):
        entry = table + 40 * i
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        (flags,) = struct.unpack_from("<I", data, entry + 36)
        if flags & SCN_MEM_EXECUTE and flags & SCN_MEM_WRITE:
            writable_code.append(name)

    relocatable = not characteristics & FILE_RELOCS_STRIPPED and relocations > 0
    return [
        ("DYNAMIC_BASE", bool(dll & DLL_DYNAMIC_BASE) and relocatable,
         "" if relocatable else "its base relocations are stripped"),
        ("HIGH_ENTROPY_VA", bool(dll & DLL_HIGH_ENTROPY_VA), ""),
        ("NX_COMPAT", bool(dll & DLL_NX_COMPAT), ""),
        ("no writable code", not writable_code, " ".join(writable_code)),
    ]


def main(argv):
    if len(argv) < 3 or argv[1] not in ("--elf", "--pe"):
        sys.exit(__doc__)
    checks = elf_checks if argv[1] == "--elf" else pe_checks
    failures = 0
    for path in argv[2:]:
        try:
            results = checks(path)
        except (OSError, ValueError, struct.error, subprocess.CalledProcessError) as e:
            print(f"FAIL: {path}: cannot be read: {e}")
            failures += 1
            continue
        for name, ok, detail in results:
            print(f"{'ok  ' if ok else 'FAIL'} {path}: {name}{f' ({detail})' if detail else ''}")
            failures += not ok
    print(f"{'0 missing' if not failures else f'{failures} missing'} protections")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
