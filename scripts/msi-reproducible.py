#!/usr/bin/python3
"""Makes an MSI package come out the same, byte for byte, from every build of the same sources.

  msi-reproducible.py stage FOLDER FILE...   copies each FILE into FOLDER, dated SOURCE_DATE_EPOCH
                                             (the cabinet inside the package keeps the files' dates)
  msi-reproducible.py summary PACKAGE        rewrites the package's summary information in place

wixl writes a random package code and the time of the build into the summary information. Here the
package code becomes a GUID derived from the package's own bytes (those of the code and the times
left out), so that the same package always has the same code and a different one another code, as
Windows Installer expects; the creation and last-saved times become SOURCE_DATE_EPOCH, or stay the
build's when it is not set. The stream keeps its size: the code is written in the same 38
characters, the times in the same 8 bytes.
"""

import hashlib
import os
import shutil
import struct
import sys

import olefile

SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER = 9  # the package code, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
# 100 ns intervals between 1 January 1601 (FILETIME's origin) and 1970.
FILETIME_1970 = 116444736000000000


def epoch():
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    return int(value) if value else None


def stage(folder, files):
    os.makedirs(folder, exist_ok=True)
    when = epoch()
    for path in files:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copyfile(path, copy)
        if when is not None:
            os.utime(copy, (when, when))


def value_spans(stream):
    """Where the package code's characters and the two times lie in the stream: {pid: (at, size)}."""
    (sections,) = struct.unpack_from("<I", stream, 24)
    if sections < 1:
        sys.exit("msi-reproducible.py: the summary information has no section")
    (section,) = struct.unpack_from("<I", stream, 28 + 16)
    _, count = struct.unpack_from("<II", stream, section)
    spans = {}
    for index in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * index)
        at = section + offset
        (kind,) = struct.unpack_from("<I", stream, at)
        kind &= 0xFFFF
        if pid == PID_REVNUMBER and kind == VT_LPSTR:
            (length,) = struct.unpack_from("<I", stream, at + 4)
            spans[pid] = (at + 8, length - 1)  # the terminating zero stays
        elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            spans[pid] = (at + 4, 8)
    if PID_REVNUMBER not in spans or spans[PID_REVNUMBER][1] != 38:
        sys.exit("msi-reproducible.py: no package code of 38 characters in the summary information")
    return spans


def with_values(stream, spans, values):
    changed = bytearray(stream)
    for pid, (at, size) in spans.items():
        value = values.get(pid)
        if value is not None:
            assert len(value) == size
            changed[at:at + size] = value
    return bytes(changed)


def package_code(digest):
    """A GUID of the name-based form (version 5, RFC 4122 variant) made from a SHA-256 digest."""
    raw = bytearray(digest[:16])
    raw[6] = (raw[6] & 0x0F) | 0x50
    raw[8] = (raw[8] & 0x3F) | 0x80
    text = raw.hex().upper()
    return f"{{{text[:8]}-{text[8:12]}-{text[12:16]}-{text[16:20]}-{text[20:]}}}".encode("ascii")


def summary(package):
    with olefile.OleFileIO(package, write_mode=True) as ole:
        stream = ole.openstream(SUMMARY).read()
        spans = value_spans(stream)
        blank = {pid: bytes(size) for pid, (_, size) in spans.items()}
        ole.write_stream(SUMMARY, with_values(stream, spans, blank))
    with open(package, "rb") as f:
        code = package_code(hashlib.sha256(f.read()).digest())
    values = {PID_REVNUMBER: code}
    when = epoch()
    if when is not None:
        filetime = struct.pack("<Q", FILETIME_1970 + when * 10000000)
        values[PID_CREATE_DTM] = values[PID_LASTSAVE_DTM] = filetime
    with olefile.OleFileIO(package, write_mode=True) as ole:
        ole.write_stream(SUMMARY, with_values(stream, spans, values))
    print(f"{os.path.basename(package)}: package code {code.decode()}")


def main(argv):
    if len(argv) >= 4 and argv[1] == "stage":
        stage(argv[2], argv[3:])
    elif len(argv) == 3 and argv[1] == "summary":
        summary(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
