#!/usr/bin/env python3
"""Whether two Garmin map images that mkgmap wrote hold the same map.

    same-image.py FIRST.img SECOND.img

mkgmap writes the time of the build into an image: the image header's
update month and year (bytes 0x0A-0x0B) and creation time (0x39-0x3F), and
the creation time in the common header of each subfile (7 bytes at 0x0E of
the RGN, TRE and LBL headers, found through the image's file table). Those
bytes, and no other, are set to zero in both images; then every byte is
compared.

Exit status 0 when the images are the same, with a line that names the
subfiles and says how many bytes of build time differed; 1 when they
differ, with a line that says where (the size, or each subfile that differs
and the first offset in it); 2 when a file is no image this script reads.
"""

import struct
import sys

SECTOR = 512  # the unit of the header's directory start block
ENTRY = 512  # the size of an entry of the file table


class NotAnImage(Exception):
    pass


class Image:
    def __init__(self, path):
        with open(path, "rb") as file:
            self.bytes = bytearray(file.read())
        data = self.bytes
        if len(data) < 0x600 or data[0x10:0x16] != b"DSKIMG":
            raise NotAnImage("no DSKIMG signature")
        self.time_ranges = [(0x0A, 0x0C), (0x39, 0x40)]
        block_size = 1 << (data[0x61] + data[0x62])
        directory = data[0x40] * SECTOR
        if directory + ENTRY > len(data):
            raise NotAnImage("the file table is past the end")
        # The first entry is the image header's own, whose size takes in the
        # file table: the entries end there.
        table_end = min(struct.unpack_from("<I", data, directory + 0x0C)[0], len(data))
        self.subfiles = {}  # "NAME.EXT": (start, end)
        for entry in range(directory + ENTRY, table_end - ENTRY + 1, ENTRY):
            if data[entry] != 1:
                continue
            part = struct.unpack_from("<H", data, entry + 0x11)[0]
            if part != 0:
                continue  # a later part of a subfile listed before
            kind = bytes(data[entry + 9:entry + 12])
            name = data[entry + 1:entry + 9].decode("latin-1") + "." + kind.decode("latin-1")
            size = struct.unpack_from("<I", data, entry + 0x0C)[0]
            start = struct.unpack_from("<H", data, entry + 0x20)[0] * block_size
            if data[start + 2:start + 12] != b"GARMIN " + kind:
                raise NotAnImage(f"{name} has no GARMIN {kind.decode('latin-1')} header")
            self.time_ranges.append((start + 0x0E, start + 0x15))
            self.subfiles[name] = (start, start + size)
        if not self.subfiles:
            raise NotAnImage("no subfile")

    def time_zeroed(self):
        data = bytearray(self.bytes)
        for start, end in self.time_ranges:
            data[start:end] = bytes(end - start)
        return data


def first_difference(first, second):
    return next(i for i, (a, b) in enumerate(zip(first, second)) if a != b)


def differences(first, second):
    """Where two images that differ differ, for a person to read."""
    if len(first.bytes) != len(second.bytes):
        sizes = []
        for name in sorted(set(first.subfiles) | set(second.subfiles)):
            a = first.subfiles.get(name, (0, 0))
            b = second.subfiles.get(name, (0, 0))
            if a[1] - a[0] != b[1] - b[0]:
                sizes.append(f"{name} {a[1] - a[0]} bytes against {b[1] - b[0]}")
        return f"{len(first.bytes)} bytes against {len(second.bytes)} ({'; '.join(sizes)})"
    a, b = first.time_zeroed(), second.time_zeroed()
    found = []
    outside = [i for i in range(len(a)) if a[i] != b[i]]  # left: the bytes of no subfile
    for name, (start, end) in sorted(first.subfiles.items()):
        outside = [i for i in outside if not start <= i < end]
        if a[start:end] != b[start:end]:
            count = sum(x != y for x, y in zip(a[start:end], b[start:end]))
            found.append(f"{name}: {count} bytes, the first at 0x{first_difference(a[start:end], b[start:end]):X}")
    if outside:
        found.insert(0, f"the image header and file table: {len(outside)} bytes, the first at 0x{outside[0]:X}")
    return "; ".join(found)


def main(argv):
    if len(argv) != 3:
        print("usage: same-image.py FIRST.img SECOND.img", file=sys.stderr)
        return 2
    images = []
    for path in argv[1:]:
        try:
            images.append(Image(path))
        except (OSError, NotAnImage, IndexError, struct.error) as error:
            print(f"{path}: no map image: {error}")
            return 2
    first, second = images
    if first.time_zeroed() == second.time_zeroed():
        time_bytes = sum(first.bytes[i] != second.bytes[i] for start, end in first.time_ranges
                         for i in range(start, end))
        print(f"same map ({len(first.bytes)} bytes: {', '.join(first.subfiles)}); "
              f"{time_bytes} bytes of build time differed")
        return 0
    print("different maps: " + differences(first, second))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
