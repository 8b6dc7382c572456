#!/usr/bin/env python3
"""The map with the lines that comment-out moves deleted, as a map compiler
should see the comment-out output.

    delete-matching-lines.py poi|all MAP OUT FRAGMENT...

Written apart from mpremark, from the rule its README gives: from a line
that holds the header tag of a scanned kind ("[POI]" alone for poi, also
"[POLYLINE]" and "[POLYGON]" for all) through the next line that holds
"[END]", every line that contains any FRAGMENT and none of "[POI]",
"[POLYLINE]", "[POLYGON]", "[END]" is deleted. Every other byte is kept as
it is: line ends, blank lines and leading blanks, which mpremark drops or
rewrites, stay as the map has them. Each fragment is taken as bytes (the
file system's encoding of the argument); an empty one matches nothing. Prints the number of lines
deleted.
"""

import os
import sys

TAGS = (b"[POI]", b"[POLYLINE]", b"[POLYGON]", b"[END]")
SCANNED = {"poi": (b"[POI]",), "all": (b"[POI]", b"[POLYLINE]", b"[POLYGON]")}


def main(argv):
    if len(argv) < 5 or argv[1] not in SCANNED:
        print("usage: delete-matching-lines.py poi|all MAP OUT FRAGMENT...", file=sys.stderr)
        return 2
    scanned = SCANNED[argv[1]]
    fragments = [os.fsencode(fragment) for fragment in argv[4:] if fragment]
    with open(argv[2], "rb") as file:
        data = file.read()
    if b"\x1a" in data or b"\0" in data:
        # mpremark ends a line at byte 26 and its input at a 26 that starts
        # a line; this rule does not follow it there.
        print(f"{argv[2]}: holds byte 26 or 0, which this deletion does not handle", file=sys.stderr)
        return 2
    kept = []
    deleted = 0
    in_object = False
    for line in data.split(b"\n"):
        text = line.replace(b"\r", b"")
        if any(tag in text for tag in scanned):
            in_object = True
        if in_object and any(f in text for f in fragments) and not any(tag in text for tag in TAGS):
            deleted += 1
        else:
            kept.append(line)
        if b"[END]" in text:
            in_object = False
    with open(argv[3], "wb") as file:
        file.write(b"\n".join(kept))
    print(deleted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
