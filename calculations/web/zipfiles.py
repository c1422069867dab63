#!/usr/bin/python3
"""Writes a zip archive whose bytes depend on its files' contents alone.

Usage: zipfiles.py ARCHIVE NAME=FILE...

Each FILE goes in as NAME, in the order given, with the same time (zip's earliest, 1980-01-01),
the same permissions (rw-r--r--) and the same compression, so that two builds of the same files
give the same archive and a package can be checked by its checksum.
"""
import os
import sys
import zipfile


def main(argv):
    if len(argv) < 3 or any("=" not in member for member in argv[2:]):
        sys.exit("usage: zipfiles.py ARCHIVE NAME=FILE...")
    archive = argv[1]
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as out:
        for member in argv[2:]:
            name, path = member.split("=", 1)
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix, whose permissions follow
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                out.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, archive)


if __name__ == "__main__":
    main(sys.argv)
