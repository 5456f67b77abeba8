#!/usr/bin/python3
"""Packs a folder into a zip that comes out the same, byte for byte, on every machine.

  pack-zip.py ARCHIVE.zip FOLDER NAME

The files of FOLDER go into the archive under one folder called NAME, in the order of their
names, each dated SOURCE_DATE_EPOCH (1 January 1980 when it is not set), with the mode 0755 when
the file is executable and 0644 otherwise, whatever the builder's umask, time zone, owner or the
order in which the file system lists them. Nothing else of the builder's (owners, access times) is
written.
"""

import os
import sys
import time
import zipfile

UNIX = 3  # the "made by" system that makes unzip apply the modes below


def entry(name, epoch, mode):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(max(epoch, 315532800))[:6])
    info.create_system = UNIX
    # The high half holds the Unix mode; 0x10 is the MS-DOS attribute of a folder.
    info.external_attr = mode << 16 | (0x10 if name.endswith("/") else 0)
    return info


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    archive, folder, top = argv[1:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    paths = []
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for name in dirs + files:
            paths.append(os.path.join(parent, name))
    temporary = archive + ".part"
    with zipfile.ZipFile(temporary, "w") as z:
        z.writestr(entry(top + "/", epoch, 0o40755), b"")
        for path in sorted(paths, key=lambda p: os.path.relpath(p, folder).split(os.sep)):
            name = top + "/" + os.path.relpath(path, folder).replace(os.sep, "/")
            if os.path.isdir(path):
                z.writestr(entry(name + "/", epoch, 0o40755), b"")
                continue
            mode = 0o100755 if os.stat(path).st_mode & 0o111 else 0o100644
            with open(path, "rb") as f:
                z.writestr(entry(name, epoch, mode), f.read(), compress_type=zipfile.ZIP_DEFLATED,
                           compresslevel=9)
    os.replace(temporary, archive)


if __name__ == "__main__":
    main(sys.argv)
