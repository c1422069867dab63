#!/usr/bin/python3
"""Cuts the pages' face down to the characters they show and packs it as WOFF2.

Usage: subsetfont.py FONT.ttf OUT.woff2 OUT.json

Every text the pages show is printable ASCII. A face cut down is a modified version under the
SIL Open Font License, which may not carry the original's Reserved Font Name ("Liberation"), so
the subset is renamed; its copyright and licence records stay. OUT.json gives the metrics the
page sets text by, as fractions of the em: the average character width (the column width), and
ascent, descent and line gap (the line height).
"""
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Exercise Sans"
STYLE = "Bold"


def main():
    source, woff2, metrics = sys.argv[1:4]
    font = TTFont(source)
    options = subset.Options()
    options.flavor = "woff2"
    # The name table is rewritten below, whole; the rest is what a browser uses.
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["kern"]
    # FontForge's own time stamps, of no use to a browser.
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x7F))
    subsetter.subset(font)

    origin = font["name"].getDebugName(4) + " " + font["name"].getDebugName(5).replace("Version ", "")
    names = {
        1: FAMILY,
        2: STYLE,
        3: f"{FAMILY} {STYLE}: printable ASCII of {origin}",
        4: f"{FAMILY} {STYLE}",
        6: f"{FAMILY.replace(' ', '')}-{STYLE}",
        16: FAMILY,
        17: STYLE,
    }
    table = font["name"]
    # Every name that is not a copyright, licence, version, trademark or credit goes.
    keep = {0, 5, 7, 8, 9, 11, 12, 13, 14}
    table.names = [n for n in table.names if n.nameID in keep]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)

    font.flavor = "woff2"
    font.save(woff2)

    upem = font["head"].unitsPerEm
    hhea = font["hhea"]
    with open(metrics, "w") as out:
        json.dump({
            "family": FAMILY,
            "averageCharWidth": font["OS/2"].xAvgCharWidth / upem,
            "ascent": hhea.ascent / upem,
            "descent": -hhea.descent / upem,
            "lineGap": hhea.lineGap / upem,
        }, out)
        out.write("\n")


if __name__ == "__main__":
    main()
