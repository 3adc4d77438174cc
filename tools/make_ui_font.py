#!/usr/bin/python3
"""Build-time tool: a CJK font cut down to the characters a program shows.

The full CJK collection is 19 MB; FreeType would map it and load its tables
at every start, and a PDF writer would read and cut it down for every sheet.
This keeps every printable ASCII character (anything can be typed) and every
other character that appears in the given source files (the captions, notes
and messages), with the outlines, hinting, metrics and layout
tables unchanged, so the glyphs render exactly as from the full font. The
result gets a family name of its own, so it never stands in for the system
font of the same name; characters outside it fall back to the system font.

With --common-hanzi it also keeps the 6763 characters of GB 2312, so that
the names people type (projects, members, engineers) come from the same font.

usage: make_ui_font.py [--common-hanzi] COLLECTION FONT_NUMBER FAMILY OUTPUT SOURCE...
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont


# The radical and compatibility blocks share their glyphs with the unified
# ideographs. A PDF writer that names each glyph's character by the lowest code
# point mapping to it would name 力 as the radical U+2F12, and searching and
# copying the text would fail; the font maps none of them.
LOOK_ALIKES = (range(0x2E80, 0x2FE0), range(0xF900, 0xFB00))


def common_hanzi():
    # GB 2312 rows 16 to 87 hold its hanzi; decoding every two-byte code of
    # those rows lists them without a table of our own.
    text = set()
    for row in range(0xB0, 0xF8):
        for cell in range(0xA1, 0xFF):
            try:
                text.add(bytes((row, cell)).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return text


def characters(paths, hanzi):
    text = {chr(code) for code in range(0x20, 0x7F)}
    if hanzi:
        text.update(common_hanzi())
    for path in paths:
        with open(path, encoding="utf-8") as source:
            text.update(ch for ch in source.read() if ord(ch) > 0x7F)
    return "".join(sorted(ch for ch in text if not any(ord(ch) in block for block in LOOK_ALIKES)))


def rename(font, family):
    # Every family, full and PostScript name record, localised ones included,
    # is replaced by our own name.
    postscript = family.replace(" ", "")
    names = font["name"]
    names.names = [record for record in names.names if record.nameID not in (1, 3, 4, 6, 16, 17)]
    for name_id, value in ((1, family), (3, postscript), (4, family), (6, postscript)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key in ("FullName", "FamilyName"):
            if hasattr(top, key):
                setattr(top, key, family)


def main(argv):
    hanzi = len(argv) > 1 and argv[1] == "--common-hanzi"
    if hanzi:
        argv = argv[:1] + argv[2:]
    if len(argv) < 6:
        sys.stderr.write(__doc__)
        return 2
    collection, number, family, output, sources = argv[1], int(argv[2]), argv[3], argv[4], argv[5:]
    options = subset.Options()
    options.font_number = number
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    font = TTFont(collection, fontNumber=number, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(sources, hanzi))
    subsetter.subset(font)
    for table in font["cmap"].tables:
        table.cmap = {code: glyph for code, glyph in table.cmap.items()
                      if not any(code in block for block in LOOK_ALIKES)}
    rename(font, family)
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
