#!/usr/bin/env python3
"""Every message of a catalogue is said somewhere in its code: a line taken out of an exercise
must take its message with it, or translators go on translating a text no one reads.

    textssaid_test.py COMPILETEXTS EN_PO SOURCE_DIR SOURCE...

A message is said where its struct's name (as compiletexts.py names it) stands in one of the
sources outside a comment; the generated sources themselves are not read.
"""

import importlib.util
import os
import re
import sys


def main():
    generator, en_po, source_dir, *sources = sys.argv[1:]
    source_dir = os.path.abspath(source_dir)
    found = importlib.util.spec_from_file_location("compiletexts", generator)
    texts = importlib.util.module_from_spec(found)
    found.loader.exec_module(texts)

    code = []
    for source in sources:
        path = os.path.join(source_dir, source)
        # What the generator wrote is in the build tree, by its whole path.
        if not path.endswith(".cpp") or not path.startswith(source_dir + os.sep):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r"//[^\n]*", "", text)
        code.append(re.sub(r"/\*.*?\*/", "", text, flags=re.S))
    code = "\n".join(code)

    unused = []
    for entry in texts.read_po(en_po):
        key = entry.get("msgctxt")
        if key is None or key.startswith("person."):
            continue
        name = texts.struct_name(key)
        if not re.search(rf"\b{name}\b", code):
            unused.append(f"{key} ({name})")
    if unused:
        print(f"{en_po}: said nowhere in its code: {', '.join(unused)}")
        return 1
    print(f"{en_po}: every message is said")
    return 0


if __name__ == "__main__":
    sys.exit(main())
