#!/usr/bin/env python3
"""What compiletexts.py refuses, and what the code it generates refuses to compile.

    compiletexts_test.py GENERATOR CORE_EN_PO COMPILER INCLUDE_DIR...

Each catalogue row is a small PO file (with, where given, a translation of it) that the
generator must refuse with a line that names the fault, beside one it must take; each code row
is a use of the test catalogue's generated header (in an INCLUDE_DIR) that must not compile,
beside one that must.
"""

import os
import subprocess
import sys
import tempfile

HEADER = '''msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"

'''


def entry(key, english, translation=None):
    text = f'msgctxt "{key}"\nmsgid "{english}"\n'
    text += f'msgstr "{translation}"\n\n' if translation is not None else 'msgstr ""\n\n'
    return text


GOOD = entry("line", "{He} weighs{weight} kg") + entry("other", "Plain.")
GOOD_DE = entry("line", "{He} weighs{weight} kg", "{He} wiegt{weight} kg") + entry(
    "other", "Plain.", "Schlicht."
)

# (name, en.po, de.po or None, what the refusal must say)
CATALOGUE_ROWS = [
    ("takesAWholeCatalogue", GOOD, GOOD_DE, None),
    ("strayClosingBrace", entry("line", "weighs} kg"), None, "closing brace"),
    ("braceLeftOpen", entry("line", "weighs{weight kg"), None, "left open"),
    ("notAPlaceholderName", entry("line", "weighs{2} kg"), None, "does not name"),
    ("selectOnAnythingButSex", entry("line", "{weight, select, other {x}}"), None, "select on"),
    ("selectWithoutOther", entry("line", "{sex, select, female {x}}"), None, "other branch"),
    ("selectUnknownKey", entry("line", "{sex, select, diverse {x} other {y}}"), None, "key"),
    ("selectInsideSelect", entry("line", "{sex, select, other {{sex, select, other {x}}}}"),
     None, "inside a select"),
    ("sexAsAPlaceholder", entry("line", "{sex}"), None, "only chosen on"),
    ("noKey", 'msgid "weighs"\nmsgstr ""\n\n', None, "without a msgctxt"),
    ("twoKeysOneName", entry("a line", "x") + entry("a-line", "y"), None, "name again"),
    ("englishInMsgstr", entry("line", "x", "x"), None, "msgstr stays empty"),
    ("pluralForms", 'msgctxt "n"\nmsgid "a"\nmsgid_plural "b"\nmsgstr[0] ""\n\n', None,
     "plural"),
    ("translationLosesAPlaceholder", GOOD,
     entry("line", "{He} weighs{weight} kg", "{He} wiegt kg") + entry("other", "Plain.", "S."),
     "where the English fills"),
    ("translationAddsAPlaceholder", GOOD,
     entry("line", "{He} weighs{weight} kg", "{He} wiegt{weight}{age} kg")
     + entry("other", "Plain.", "S."), "where the English fills"),
    ("translationMisspellsAPlaceholder", GOOD,
     entry("line", "{He} weighs{weight} kg", "{He} wiegt{wieght} kg")
     + entry("other", "Plain.", "S."), "where the English fills"),
    ("untranslatedMessage", GOOD, entry("line", "{He} weighs{weight} kg", "{He} wiegt{weight} kg"),
     "not translated: other"),
    ("emptyTranslation", GOOD, entry("line", "{He} weighs{weight} kg", "") + entry(
        "other", "Plain.", "S."), "is not translated"),
    ("fuzzyTranslation", GOOD, "#, fuzzy\n" + GOOD_DE, "is not translated"),
    ("translationOfAnOlderText", GOOD,
     entry("line", "{He} weighed{weight} kg", "{He} wog{weight} kg") + entry(
         "other", "Plain.", "S."), "older English text"),
    ("translationOfNoMessage", GOOD, GOOD_DE + entry("gone", "x", "y"), "not a message"),
    ("translatedTwice", GOOD, GOOD_DE + entry("other", "Plain.", "S."), "translated twice"),
    ("personInATranslationOnly", GOOD,
     entry("line", "{He} weighs{weight} kg", "{He} wiegt{weight} kg")
     + entry("other", "Plain.", "{He}."), "speaks of the person"),
]

# (name, the body of a function returning PrintList, whether it must compile)
CODE_ROWS = [
    ("everyPlaceholderGiven", "say(Figures{.weight = 97.0, .height = 164.0f}, english)", True),
    ("placeholderLeftOut", "say(Figures{.weight = 97.0}, english)", False),
    ("placeholderMisspelt", "say(Figures{.weight = 97.0, .heigth = 164.0f}, english)", False),
    ("unknownMessage", "say(Figurs{.weight = 97.0, .height = 164.0f}, english)", False),
    ("personLeftOut", "say(PersonWord{}, english)", False),
    ("wholeNumberConstant", "say(Figures{.weight = 97, .height = 164.0f}, english)", False),
]


def main():
    generator, core_po, compiler, *includes = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, en, de, refusal in CATALOGUE_ROWS:
            folder = os.path.join(scratch, name)
            os.mkdir(folder)
            files = []
            for language, text in (("en", en), ("de", de)):
                if text is not None:
                    path = os.path.join(folder, f"{language}.po")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(HEADER + text)
                    files.append(path)
            run = subprocess.run(
                [sys.executable, generator, "--domain", "row", "--core", core_po,
                 "--header", os.path.join(folder, "rowtexts.h"),
                 "--source", os.path.join(folder, "rowtexts.cpp"), *files],
                capture_output=True, text=True)
            if refusal is None and run.returncode != 0:
                failures.append(f"{name}: refused: {run.stderr.strip()}")
            elif refusal is not None and (run.returncode == 0 or refusal not in run.stderr):
                failures.append(f"{name}: wanted a refusal saying {refusal!r}, got status "
                                f"{run.returncode}: {run.stderr.strip()}")

        for name, body, compiles in CODE_ROWS:
            path = os.path.join(scratch, f"{name}.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write('#include "sampletexts.h"\nusing namespace sampletexts;\n'
                        f"PrintList line() {{ return {body}; }}\n")
            run = subprocess.run(
                [compiler, "-std=c++20", "-fsyntax-only", *(f"-I{d}" for d in includes), path],
                capture_output=True, text=True)
            if (run.returncode == 0) != compiles:
                failures.append(f"{name}: {'did not compile' if compiles else 'compiled'}: "
                                f"{run.stderr.strip()[:400]}")

    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(CATALOGUE_ROWS) + len(CODE_ROWS) - len(failures)} of "
          f"{len(CATALOGUE_ROWS) + len(CODE_ROWS)} rows as they should be")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
