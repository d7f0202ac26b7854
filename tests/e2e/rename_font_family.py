#!/usr/bin/python3
"""Writes a copy of a TrueType font whose family is called by another name.

usage: rename_font_family.py SOURCE.ttf TARGET.ttf FAMILY

Every name record that names the face (family, unique id, full name,
PostScript name, typographic and WWS family, Macintosh compatible full name) gets the new name, on every
platform and language; the style, copyright, trademark and licence records
stay as they are. Reads the copy back and fails unless its family is FAMILY
and nothing of the old family name is left in those records.
"""
import re
import sys

from fontTools.ttLib import TTFont

FAMILY_IDS = (1, 16, 21)
UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME, COMPATIBLE_FULL_NAME = 3, 4, 6, 18
NAMING_IDS = FAMILY_IDS + (UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME, COMPATIBLE_FULL_NAME)


def style_of(names):
    for name_id in (17, 2):
        record = names.getName(name_id, 3, 1, 0x409) or names.getName(name_id, 1, 0, 0)
        if record:
            return record.toUnicode()
    return "Regular"


def rename(font, family):
    names = font["name"]
    style = style_of(names)
    full = family if style == "Regular" else f"{family} {style}"
    # PostScript names are printable ASCII without blanks or delimiters
    postscript = re.sub(r"[^!-~]|[\[\](){}<>/%]", "", f"{family}-{style}")
    values = {UNIQUE_ID: f"{full}; test copy", FULL_NAME: full, POSTSCRIPT_NAME: postscript,
              COMPATIBLE_FULL_NAME: full}
    values.update({name_id: family for name_id in FAMILY_IDS})
    old_families = {r.toUnicode() for r in names.names if r.nameID in FAMILY_IDS}
    for record in list(names.names):
        if record.nameID in values:
            names.setName(values[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    return old_families


def check(path, family, old_families):
    names = TTFont(path)["name"]
    got = names.getName(1, 3, 1, 0x409)
    if got is None or got.toUnicode() != family:
        return f"the copy's family is {got.toUnicode() if got else None!r}, not {family!r}"
    for record in names.names:
        text = record.toUnicode()
        if record.nameID in NAMING_IDS and any(old in text for old in old_families if old != family):
            return f"name {record.nameID} still reads {text!r}"
    return None


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, target, family = argv[1:]
    font = TTFont(source)
    if "name" not in font:
        sys.stderr.write(f"rename_font_family: {source} has no name table\n")
        return 1
    old_families = rename(font, family)
    font.save(target)
    problem = check(target, family, old_families)
    if problem:
        sys.stderr.write(f"rename_font_family: {problem}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
