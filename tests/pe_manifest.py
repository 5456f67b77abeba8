#!/usr/bin/python3
"""Checks that each Windows program declares DPI awareness in its embedded manifest, so that
Windows draws its windows and message boxes sharp instead of stretching them at high scales.

  pe_manifest.py PROGRAM.exe...

Reads the RT_MANIFEST resource from the PE file's resource section; a program passes when its
manifest has a dpiAwareness element (PerMonitorV2 or PerMonitor) or a dpiAware element that is
true. Prints one line per program; exits with 1 when one lacks it.
"""

import re
import struct
import sys

RT_MANIFEST = 24


def sections(data):
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    found = []
    for index in range(count):
        entry = table + 40 * index
        virtual_size, rva, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
        found.append((rva, max(virtual_size, raw_size), raw))
    return resource_rva, found


def offset_of(rva, found):
    for start, size, raw in found:
        if start <= rva < start + size:
            return raw + rva - start
    raise ValueError(f"RVA {rva:#x} is in no section")


def manifests(path):
    with open(path, "rb") as f:
        data = f.read()
    resource_rva, found = sections(data)
    if resource_rva == 0:
        return []
    base = offset_of(resource_rva, found)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * index)
            yield name, target

    texts = []
    for kind, target in entries(0):
        if kind != RT_MANIFEST or not target & 0x80000000:
            continue
        for _, names in entries(target & 0x7FFFFFFF):
            for _, languages in entries(names & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + languages)
                at = offset_of(rva, found)
                texts.append(data[at:at + size].decode("utf-8-sig", errors="replace"))
    return texts


def dpi_aware(text):
    awareness = re.search(r"<(?:\w+:)?dpiAwareness[^>]*>\s*([^<]+)<", text)
    if awareness and re.search(r"PerMonitor", awareness.group(1), re.I):
        return f"dpiAwareness {awareness.group(1).strip()}"
    aware = re.search(r"<(?:\w+:)?dpiAware[^>]*>\s*([^<]+)<", text)
    if aware and aware.group(1).strip().lower().startswith("true"):
        return f"dpiAware {aware.group(1).strip()}"
    return None


def main(paths):
    failed = False
    for path in paths:
        texts = manifests(path)
        declared = next(filter(None, map(dpi_aware, texts)), None)
        name = path.rsplit("/", 1)[-1]
        if declared:
            print(f"{name}: {declared}")
        else:
            print(f"FAIL: {name} declares no DPI awareness "
                  f"({'no manifest' if not texts else 'in its manifest'})")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]) if len(sys.argv) > 1 else __doc__)
