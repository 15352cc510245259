#!/usr/bin/env python3
"""Prints the file version (x.y.z.w) of each Windows binary named, from its
version resource, or "none"; exits 1 when any has none or, given --expect
x.y.z, another version."""
import argparse
import struct
import sys

SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def file_version(path):
    data = open(path, "rb").read()
    # VS_FIXEDFILEINFO: signature, struct version, then the file version's
    # high and low double words.
    at = data.find(SIGNATURE)
    if at < 0:
        return None
    high, low = struct.unpack_from("<II", data, at + 8)
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--expect", help="x.y.z that every file must carry")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    failed = False
    for path in arguments.files:
        version = file_version(path)
        print(f"{path}: {version or 'none'}")
        if version is None or (arguments.expect and version != arguments.expect + ".0"):
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
