#!/usr/bin/env python3
"""Writes a pseudo-translation of every text of a .ts file: each text wrapped in ⟦ ⟧, its letters
accented and the whole made about 40 % longer, placeholders (%1, %L1, %n), markup and keyboard
mnemonics kept. A window in this language shows at once which text did not go through the
translation (it has no brackets), which was glued from pieces (brackets closing before its end),
and where a longer text is cut off.

    make_pseudo_translation.py IN.ts OUT.ts
"""
import math
import re
import sys
import xml.etree.ElementTree as tree

ACCENTED = dict(zip(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "àƀçđéƒĝĥîĵķļɱñöþǫŕšţüṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÜṼŴẊÝŽ"))
# What must reach the program unchanged.
KEPT = re.compile(r"%L?\d+|%L?n|<[^>]*>|&\w+;|&(?=\w)|\n")


def pseudo(text):
    parts = []
    position = 0
    for match in KEPT.finditer(text):
        parts.append("".join(ACCENTED.get(c, c) for c in text[position:match.start()]))
        parts.append(match.group())
        position = match.end()
    parts.append("".join(ACCENTED.get(c, c) for c in text[position:]))
    letters = sum(c.isalpha() for c in text)
    return "⟦" + "".join(parts) + "·" * math.ceil(letters * 0.4) + "⟧"


def main(source, target):
    document = tree.parse(source)
    root = document.getroot()
    root.set("language", "de_DE")  # two plural forms
    for message in root.iter("message"):
        text = message.findtext("source")
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        forms = translation.findall("numerusform")
        if message.get("numerus") == "yes":
            for form in forms:
                translation.remove(form)
            translation.text = None
            for _ in range(2):
                tree.SubElement(translation, "numerusform").text = pseudo(text)
        else:
            translation.text = pseudo(text)
    document.write(target, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
