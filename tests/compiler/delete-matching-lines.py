#!/usr/bin/env python3
"""The map with the lines that comment-out moves deleted, as a map compiler
should see the comment-out output.

    delete-matching-lines.py poi|all MAP OUT FRAGMENT...

Written apart from mpremark, from the way mkgmap reads a map's sections.
Each line is taken without its CR and without the blanks (bytes 0 to 32)
at its start:
- a section line begins with "[";
- a header is a line that, without the blanks at its end too, is a tag of a
  scanned kind, alone: "[POI]", "[RGN10]" or "[RGN20]" for poi; for all
  also "[POLYLINE]", "[RGN40]", "[POLYGON]" and "[RGN80]". The names POI,
  POLYLINE and POLYGON are taken in any ASCII letter case ("[poi]",
  "[Polygon]"), the old names RGN10... only as written; "[POI] ; note" is
  no header;
- an end line begins with "[END" in any letter case ("[END]", "[end]",
  "[END] ; note", "[END-RGN10]", "[END-POLYLINE]", "[END-IMG ID]").
A comment line (";" first) is none of these, whatever tag it names; so is a
line that names a tag after its start ("Label=Club [END] Bar").
From a header through the next end line, every line that contains any
FRAGMENT and is no section line is deleted. Every other byte is kept as it
is: line ends, blank lines and leading blanks, which mpremark drops or
rewrites, stay as the map has them. Each fragment is taken as bytes (the
file system's encoding of the argument); an empty one matches nothing.
Prints the number of lines deleted.
"""

import os
import sys

BLANKS = bytes(range(33))
# Per kind: the names matched in any letter case, and those matched as
# written.
NAMES = {
    "poi": ((b"POI",), (b"RGN10", b"RGN20")),
    "line": ((b"POLYLINE",), (b"RGN40",)),
    "area": ((b"POLYGON",), (b"RGN80",)),
}
SCANNED = {"poi": ("poi",), "all": ("poi", "line", "area")}


def is_header(text, kinds):
    """Whether text, a line without its leading blanks, opens an object of
    one of the kinds."""
    text = text.rstrip(BLANKS)
    if len(text) < 2 or not text.startswith(b"[") or not text.endswith(b"]"):
        return False
    name = text[1:-1]
    for kind in kinds:
        any_case, as_written = NAMES[kind]
        if name.upper() in any_case or name in as_written:
            return True
    return False


def is_end_line(text):
    return text[:4].upper() == b"[END"


def main(argv):
    if len(argv) < 5 or argv[1] not in SCANNED:
        print("usage: delete-matching-lines.py poi|all MAP OUT FRAGMENT...", file=sys.stderr)
        return 2
    kinds = SCANNED[argv[1]]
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
        whole = line[:-1] if line.endswith(b"\r") else line
        text = whole.lstrip(BLANKS)
        if is_header(text, kinds):
            in_object = True
        if in_object and not text.startswith(b"[") and any(f in whole for f in fragments):
            deleted += 1
        else:
            kept.append(line)
        if is_end_line(text):
            in_object = False
    with open(argv[3], "wb") as file:
        file.write(b"\n".join(kept))
    print(deleted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
