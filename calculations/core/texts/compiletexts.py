#!/usr/bin/env python3
"""Compiles one domain's catalogue of texts (one gettext PO file a language) into C++.

    compiletexts.py --domain NAME --header OUT.h --source OUT.cpp [--core CORE_EN.po] en.po [xx.po ...]

Each message is keyed by its msgctxt; its msgid is the English text, which is the source every
other language translates (en.po leaves msgstr empty). A message is ICU MessageFormat's simplest
forms: literal text, a placeholder {name}, and {sex, select, female {...} male {...} other {...}}.
The person's words ({he}, {his}, ...) are the core's "person.*" messages, named in CORE_EN.po.

The header gives each message a struct whose members are its placeholders, in the order the
English first names them, and say(message, language), which expands it into print items: a
message the code names that the catalogue lacks, or a placeholder left out or misspelt, does not
compile. Whatever cannot be expanded faithfully (a stray brace, an unknown placeholder in a
translation, a message left untranslated) stops the build here, with the file and line.
"""

import argparse
import os
import re
import sys

IDENTIFIER = re.compile(r"[A-Za-z][A-Za-z0-9_]*")
SELECT_KEYS = ("female", "male", "other")

# The compiled form, read by the core's catalogue.cpp: literal UTF-8 text with these codes.
ARGUMENT = "\001"  # then chr(0x30 + index): the message's own placeholder
PERSON_WORD = "\002"  # then chr(0x30 + index): a core person word
SELECT_FEMALE = "\003"  # the female branch follows, up to
SELECT_MALE = "\004"  # the male branch, which runs up to
SELECT_END = "\005"


class TextsError(Exception):
    pass


def fail(where, message):
    raise TextsError(f"{where}: {message}")


# --- PO ------------------------------------------------------------------------------------------

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unquote(where, literal):
    if len(literal) < 2 or literal[0] != '"' or literal[-1] != '"':
        fail(where, f"expected a quoted string, found {literal}")
    out = []
    body = literal[1:-1]
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in ESCAPES:
                fail(where, "an escape other than \\n, \\t, \\\" or \\\\")
            out.append(ESCAPES[body[i + 1]])
            i += 2
        elif c == '"':
            fail(where, "an unescaped quote inside a string")
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of a PO file: a list of dicts with msgctxt, msgid, msgstr, flags, line."""
    entries = []
    entry = None
    field = None

    def finish():
        nonlocal entry
        if entry is not None and "msgid" in entry:
            entries.append(entry)
        entry = None

    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.strip()
            if not line:
                finish()
                field = None
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#"):
                if entry is not None and "msgid" in entry:
                    finish()
                if entry is None:
                    entry = {"line": number, "flags": set()}
                if line.startswith("#,"):
                    entry["flags"].update(f.strip() for f in line[2:].split(","))
                continue
            keyword, _, rest = line.partition(" ")
            if keyword in ("msgctxt", "msgid", "msgstr", "msgid_plural") or keyword.startswith(
                "msgstr["
            ):
                if keyword == "msgid_plural" or keyword.startswith("msgstr["):
                    fail(where, "plural forms are not used: write the message whole")
                if keyword == "msgctxt" and entry is not None and "msgid" in entry:
                    finish()
                if entry is None:
                    entry = {"line": number, "flags": set()}
                if keyword in entry:
                    fail(where, f"a second {keyword} in one entry")
                entry[keyword] = unquote(where, rest.strip())
                field = keyword
            elif line.startswith('"'):
                if field is None or entry is None:
                    fail(where, "a string continues nothing")
                entry[field] += unquote(where, line)
            else:
                fail(where, f"cannot read {line!r}")
    finish()
    return entries


# --- Messages ------------------------------------------------------------------------------------


def parse_message(where, text, depth=0):
    """A list of nodes: ("text", s), ("placeholder", name), ("select", {key: nodes})."""
    nodes = []
    i = 0
    literal = []

    def flush():
        if literal:
            nodes.append(("text", "".join(literal)))
            literal.clear()

    while i < len(text):
        c = text[i]
        if c == "}":
            fail(where, f"a closing brace with nothing open, in {text!r}")
        if c != "{":
            if ord(c) < 0x20:
                fail(where, f"a control character in {text!r}")
            literal.append(c)
            i += 1
            continue
        flush()
        end = matching_brace(where, text, i)
        inner = text[i + 1 : end]
        name, comma, rest = inner.partition(",")
        name = name.strip()
        if not IDENTIFIER.fullmatch(name):
            fail(where, f"{{{inner}}} does not name a placeholder")
        if not comma:
            if name == "sex":
                fail(where, "{sex} is only chosen on: {sex, select, female {...} other {...}}")
            nodes.append(("placeholder", name))
        else:
            kind, comma, branches = rest.partition(",")
            if kind.strip() != "select" or not comma:
                fail(where, f"{{{inner}}}: only select is known")
            if name != "sex":
                fail(where, f"a select on {name}: only the person's sex is chosen on")
            if depth > 0:
                fail(where, "a select inside a select")
            nodes.append(("select", parse_branches(where, branches)))
        i = end + 1
    flush()
    return nodes


def matching_brace(where, text, start):
    depth = 0
    for j in range(start, len(text)):
        if text[j] == "{":
            depth += 1
        elif text[j] == "}":
            depth -= 1
            if depth == 0:
                return j
    fail(where, f"a brace left open in {text!r}")


def parse_branches(where, text):
    branches = {}
    i = 0
    while True:
        while i < len(text) and text[i].isspace():
            i += 1
        if i == len(text):
            break
        match = IDENTIFIER.match(text, i)
        if not match:
            fail(where, f"a select's key expected in {text!r}")
        key = match.group()
        if key not in SELECT_KEYS:
            fail(where, f"a select's key {key}: female, male and other are known")
        if key in branches:
            fail(where, f"the select's key {key} twice")
        i = match.end()
        while i < len(text) and text[i].isspace():
            i += 1
        if i == len(text) or text[i] != "{":
            fail(where, f"the select's key {key} has no {{branch}}")
        end = matching_brace(where, text, i)
        branches[key] = parse_message(where, text[i + 1 : end], depth=1)
        i = end + 1
    if "other" not in branches:
        fail(where, "a select needs an other branch")
    return branches


def placeholders(nodes):
    """The names the message fills, in the order they first appear, and whether it is about the
    person (a select or a person word)."""
    names = []
    for node in nodes:
        if node[0] == "placeholder" and node[1] not in names:
            names.append(node[1])
        elif node[0] == "select":
            for branch in node[1].values():
                for name in placeholders(branch):
                    if name not in names:
                        names.append(name)
    return names


def uses_sex(nodes):
    return any(node[0] == "select" for node in nodes)


def compile_nodes(nodes, arguments, person_words):
    out = []
    for node in nodes:
        if node[0] == "text":
            out.append(node[1])
        elif node[0] == "placeholder":
            name = node[1]
            if name in person_words:
                out.append(PERSON_WORD + chr(0x30 + person_words[name]))
            else:
                out.append(ARGUMENT + chr(0x30 + arguments.index(name)))
        else:
            branches = node[1]
            female = branches.get("female", branches["other"])
            male = branches.get("male", branches["other"])
            out.append(SELECT_FEMALE + compile_nodes(female, arguments, person_words))
            out.append(SELECT_MALE + compile_nodes(male, arguments, person_words))
            out.append(SELECT_END)
    return "".join(out)


def struct_name(key):
    words = re.split(r"[^A-Za-z0-9]+", key)
    name = "".join(w[:1].upper() + w[1:] for w in words if w)
    if not name or not name[0].isalpha():
        return None
    return name


# --- C++ -----------------------------------------------------------------------------------------


def cpp_string(text):
    out = ['"']
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif ord(c) < 0x20:
            # Octal, which takes three digits at most: a hexadecimal escape would swallow the
            # digit that numbers a placeholder.
            out.append(f"\\{ord(c):03o}")
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--domain", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--core", help="the core's en.po, which names the person's words")
    parser.add_argument("po", nargs="+")
    options = parser.parse_args()

    domain = options.domain
    if not IDENTIFIER.fullmatch(domain):
        raise TextsError(f"the domain {domain!r} is not an identifier")
    files = {}
    for path in options.po:
        language = os.path.splitext(os.path.basename(path))[0]
        if not re.fullmatch(r"[a-z]{2,3}(_[A-Z]{2})?", language):
            raise TextsError(f"{path}: a catalogue is named for its language, as en.po or pt_BR.po")
        files[language] = path
    if "en" not in files:
        raise TextsError("the English catalogue, en.po, is the source and must be given")

    own_core = options.core is None or os.path.samefile(options.core, files["en"])
    core_path = files["en"] if own_core else options.core
    # Each person word by its index among the core's messages, the header not counted.
    core_messages = [e for e in read_po(core_path) if "msgctxt" in e]
    person_words = {
        e["msgctxt"][len("person.") :]: index
        for index, e in enumerate(core_messages)
        if e["msgctxt"].startswith("person.")
    }
    # The compiled form numbers them in one printable character.
    if any(index >= 64 for index in person_words.values()):
        raise TextsError(f"{core_path}: the person words must come first, among its first 64")

    # The source: every message's key, its English text and its placeholders.
    messages = []
    keys = {}
    source_path = files["en"]
    for e in read_po(source_path):
        where = f"{source_path}:{e['line']}"
        if e["msgid"] == "" and "msgctxt" not in e:
            continue  # the header
        key = e.get("msgctxt")
        if key is None:
            fail(where, "a message without a msgctxt, which is its key in the code")
        # A person word is filled in by name and has no struct: {his} and {His} are two words.
        word = own_core and key.startswith("person.")
        name = None if word else struct_name(key)
        if not word and name is None:
            fail(where, f"the key {key!r} makes no C++ name")
        if name in keys:
            fail(where, f"the key {key!r} is {keys[name]!r}'s name again")
        if e.get("msgstr"):
            fail(where, "English is the source: its text is the msgid, and msgstr stays empty")
        nodes = parse_message(where, e["msgid"])
        names = placeholders(nodes)
        about_person = uses_sex(nodes) or any(n in person_words for n in names)
        arguments = [n for n in names if n not in person_words]
        if word and (arguments or not uses_sex(nodes)):
            fail(where, "a person word is chosen on sex alone")
        if len(arguments) > 60:
            fail(where, "more placeholders than the compiled form can number")
        if name is not None:
            keys[name] = key
        messages.append(
            {
                "key": key,
                "name": name,
                "english": e["msgid"],
                "arguments": arguments,
                "person": about_person,
                "compiled": {"en": compile_nodes(nodes, arguments, person_words)},
            }
        )

    # The translations: each message of the source, with the same placeholders.
    by_key = {m["key"]: m for m in messages}
    for language, path in files.items():
        if language == "en":
            continue
        seen = set()
        for e in read_po(path):
            where = f"{path}:{e['line']}"
            if e["msgid"] == "" and "msgctxt" not in e:
                continue
            key = e.get("msgctxt")
            message = by_key.get(key)
            if key in seen:
                fail(where, f"{key!r} is translated twice")
            if message is None:
                fail(where, f"{key!r} is not a message of the English catalogue")
            if e["msgid"] != message["english"]:
                fail(where, f"{key!r} translates an older English text: update it")
            if "fuzzy" in e["flags"] or not e.get("msgstr"):
                fail(where, f"{key!r} is not translated")
            nodes = parse_message(where, e["msgstr"])
            names = placeholders(nodes)
            arguments = [n for n in names if n not in person_words]
            if sorted(arguments) != sorted(message["arguments"]):
                fail(
                    where,
                    f"{key!r} fills {{{'}, {'.join(arguments)}}} where the English fills "
                    f"{{{'}, {'.join(message['arguments'])}}}",
                )
            if (uses_sex(nodes) or any(n in person_words for n in names)) and not message["person"]:
                fail(where, f"{key!r} speaks of the person, which the English does not")
            message["compiled"][language] = compile_nodes(nodes, message["arguments"], person_words)
            seen.add(key)
        missing = [m["key"] for m in messages if m["key"] not in seen]
        if missing:
            raise TextsError(f"{path}: not translated: {', '.join(missing)}")

    namespace = f"{domain}texts"
    header = [
        "// Generated from the catalogue by compiletexts.py; edit the PO files, not this.",
        "#pragma once",
        "",
        '#include "catalogue.h"',
        "",
        f"namespace {namespace}",
        "{",
        "",
        "extern const Catalogue catalogue;",
        "",
    ]
    source = [
        "// Generated from the catalogue by compiletexts.py; edit the PO files, not this.",
        f'#include "{os.path.basename(options.header)}"',
        "",
        f"namespace {namespace}",
        "{",
        "",
        "namespace",
        "{",
        "",
    ]
    for index, m in enumerate(messages):
        if m["name"] is None:
            continue
        # Quoted, so that no backslash ends the comment's line and splices the next one to it.
        header.append(f"// {m['key']}: {cpp_string(m['english'])}")
        header.append(f"struct {m['name']} {{")
        if m["person"]:
            header.append("    Person person;")
        for a in m["arguments"]:
            header.append(f"    Arg {a};")
        header.append(f"    static constexpr int index = {index};")
        header.append("};")
        header.append(f"PrintList say(const {m['name']}& message, const Language& language);")
        header.append("")
    header.append(f"}} // namespace {namespace}")

    languages = sorted(files, key=lambda code: (code != "en", code))
    for language in languages:
        source.append(f"constexpr std::string_view {language}[] = {{")
        for m in messages:
            source.append(f"    {cpp_string(m['compiled'][language])},")
        source.append("};")
        source.append("")
    source.append("constexpr LanguageTexts languages[] = {")
    for language in languages:
        source.append(f'    {{"{language}", {language}}},')
    source.append("};")
    source.append("")
    source.append("} // namespace")
    source.append("")
    source.append(f'const Catalogue catalogue{{"{domain}", languages}};')
    source.append("")
    for m in messages:
        if m["name"] is None:
            continue
        used = m["person"] or m["arguments"]
        parameter = " message" if used else ""
        source.append(f"PrintList say(const {m['name']}&{parameter}, const Language& language)")
        source.append("{")
        person = "&message.person" if m["person"] else "nullptr"
        if m["arguments"]:
            members = ", ".join(f"&message.{a}" for a in m["arguments"])
            source.append(f"    const Arg* const arguments[] = {{{members}}};")
            source.append(
                f"    return expand(catalogue, {m['name']}::index, language, {person}, arguments);"
            )
        else:
            source.append(
                f"    return expand(catalogue, {m['name']}::index, language, {person}, {{}});"
            )
        source.append("}")
        source.append("")
    source.append(f"}} // namespace {namespace}")

    for path, lines in ((options.header, header), (options.source, source)):
        text = "\n".join(lines) + "\n"
        # Written only when it changes, so that an edit of one catalogue rebuilds only its users.
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    try:
        main()
    except TextsError as error:
        print(f"compiletexts: {error}", file=sys.stderr)
        sys.exit(1)
