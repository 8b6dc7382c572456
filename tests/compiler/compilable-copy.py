#!/usr/bin/env python3
"""A copy of a map that Debian's mkgmap (0.0.0+svn4905) compiles.

    compilable-copy.py MAP COPY

Writes COPY with every byte of MAP but:
- the objects mkgmap refuses (it stops without saying which object): each
  line object whose Type is above 0x3f, the frame of a map sheet (0x7e)
  among them, is left out from its header line through its end line;
- the header keys Levels= and Level0=, Level1=, ... written in other letter
  cases (LEVEL1=), which mkgmap does not read and then stops on: they are
  spelled so in the copy, their values kept.
Sections are read as mkgmap reads them: a header is a line that, without
the blanks (bytes 0 to 32) at its start and end, is an object's tag alone,
"[POI]", "[POLYLINE]" and "[POLYGON]" in any ASCII letter case, "[RGN10]",
"[RGN20]", "[RGN40]" and "[RGN80]" as written; an end line begins, after
its blanks, with "[END" in any letter case.
Prints what it changed, one line, and the map's code page (the number of
its CodePage= line, 0 when it has none) as the last word.
"""

import re
import sys

BLANKS = bytes(range(33))
# The tags of the headers, each with the kind it opens: these in any letter
# case,
ANY_CASE = {b"[POI]": "point", b"[POLYLINE]": "line", b"[POLYGON]": "area"}
# these as written.
AS_WRITTEN = {b"[RGN10]": "point", b"[RGN20]": "point", b"[RGN40]": "line", b"[RGN80]": "area"}
HIGHEST_TYPE = {"line": 0x3F}
LEVEL_KEY = re.compile(rb"^(\s*)(levels|level\d+)(\s*=)", re.IGNORECASE)
CODE_PAGE = re.compile(rb"^\s*codepage\s*=\s*(\d+)", re.IGNORECASE)


def header_kind(text):
    """The kind of object a line without its blanks opens, or None."""
    return AS_WRITTEN.get(text) or ANY_CASE.get(text.upper())


def object_type(line):
    match = re.match(rb"\s*type\s*=\s*(0x[0-9a-f]+|\d+)\s*$", line, re.IGNORECASE)
    return int(match.group(1), 0) if match else None


def main(argv):
    if len(argv) != 3:
        print("usage: compilable-copy.py MAP COPY", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as file:
        lines = file.read().split(b"\n")  # each line keeps its CR, if any
    kept = []
    held = None  # the lines of the object being read, and its header tag
    refused = []
    respelled = []
    code_page = 0
    in_header = True  # before the first object
    for line in lines:
        text = line.strip(BLANKS)
        if held is None and header_kind(text):
            in_header = False
            held, tag, kind, refuse = [line], text, header_kind(text), False
            continue
        if held is not None:
            held.append(line)
            kind_type = object_type(text)
            if kind_type is not None and kind in HIGHEST_TYPE and kind_type > HIGHEST_TYPE[kind]:
                refuse = True
                refused.append(f"{tag.decode('latin-1')} Type=0x{kind_type:x}")
            if text[:4].upper() == b"[END":
                if not refuse:
                    kept.extend(held)
                held = None
            continue
        if in_header:
            code = CODE_PAGE.match(text)
            if code:
                code_page = int(code.group(1))
            key = LEVEL_KEY.match(line)
            if key:
                right = key.group(2).capitalize()
                if key.group(2) != right:
                    respelled.append(f"{key.group(2).decode()}= as {right.decode()}=")
                    line = key.group(1) + right + line[key.end(2):]
        kept.append(line)
    if held is not None:
        kept.extend(held)  # an object cut off by the end of the map
    with open(argv[2], "wb") as file:
        file.write(b"\n".join(kept))
    changes = []
    if refused:
        changes.append("left out " + ", ".join(refused))
    if respelled:
        changes.append("spelled " + ", ".join(respelled))
    print(("; ".join(changes) or "unchanged") + f"; code page {code_page}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
