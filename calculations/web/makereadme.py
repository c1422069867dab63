#!/usr/bin/python3
"""Writes the download's README.html from the teachers' guide in Markdown.

Usage: makereadme.py GUIDE.md VERSION README.html

A page of its own, like the exercises': one file, no script, nothing asked for elsewhere. Its
title is the guide's first heading, and VERSION stands for the word VERSION in the guide's text.
"""
import html
import re
import sys

import markdown  # Debian's python3-markdown

STYLE = """
body { max-width: 44em; margin: 1em auto; padding: 0 1em; font: 16px/1.5 sans-serif;
       color: #000; background: #fff; }
code { font-size: 0.95em; background: #f2f2f2; padding: 0 0.2em; }
h1, h2, h3 { line-height: 1.2; }
"""


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: makereadme.py GUIDE.md VERSION README.html")
    with open(argv[1], encoding="utf-8") as guide:
        text = guide.read().replace("VERSION", argv[2])
    heading = re.search(r"^# (.+)$", text, re.MULTILINE)
    if not heading:
        sys.exit(f"{argv[1]} has no first heading to give the page its title")
    body = markdown.markdown(text, output_format="html")
    page = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>{html.escape(heading.group(1))}</title>
<style>{STYLE}</style>
</head>
<body>
{body}
</body>
</html>
"""
    with open(argv[3], "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    main(sys.argv)
