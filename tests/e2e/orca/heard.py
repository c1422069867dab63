"""Whether a screen reader said a text: the comparison that every screen-reader test uses.

Speech is compared as speech, not as bytes. A screen reader may add punctuation (Orca speaks a
full stop after a text that ends in a word in capitals, such as "MJ") and may space a text
differently; neither changes what a listener hears, so both are forgiven. Only the marks that
make a pause are forgiven: full stop, comma, colon and semicolon. Anything else, a changed,
missing or extra letter, digit or word, or any other mark ("-12.4" is not "12.4", nor "15%"
"15"), is a different text. Forgiven marks and blanks never fall inside a word or a number:
"12.4" is not "124", nor "M J" "MJ"; and a full stop before a digit is a decimal point (".5"
is not "5").

As a command, it reads what was said, one utterance a line, from standard input:
    heard.py utterance TEXT    one utterance says TEXT and nothing more
    heard.py said TEXT...      the speech says each TEXT, in this order (see out_of_order)
and exits 0 if so, 1 if not (saying on standard error which TEXT it missed).
"""
import sys
import unicodedata


def normalised(text):
    return " ".join(text.split())


def _is_mark(c):
    return unicodedata.category(c).startswith("P")


PAUSES = ".,:;"


def _forgivable(heard, i):
    if heard[i] != " " and heard[i] not in PAUSES:
        return False
    if heard[i] == "." and i + 1 < len(heard) and heard[i + 1].isdigit():
        return False
    inside_word = 0 < i < len(heard) - 1 and heard[i - 1].isalnum() and heard[i + 1].isalnum()
    return not inside_word


def _ends_word(heard, i):
    while i < len(heard) and _is_mark(heard[i]):
        i += 1
    return i == len(heard) or heard[i] == " "


def _ends(heard, expected, starts, whole):
    """Every end in heard of a saying of expected that begins at one of starts, in order: at
    heard's end for a whole saying, at a word's end for any other."""
    n, m = len(heard), len(expected)
    if not starts:
        return
    last_start = max(starts)
    states = set()
    for i in range(min(starts), n + 1):
        if i in starts:
            states.add(0)
        elif not states and i > last_start:
            return
        if m in states and (i == n if whole else _ends_word(heard, i)):
            yield i
        if i == n:
            return
        following = set()
        for j in states:
            if j < m and heard[i] == expected[j]:
                following.add(j + 1)
            if _forgivable(heard, i):
                following.add(j)
        states = following


def utterance_says(utterance, expected):
    """True if the utterance, all of it, says the expected text."""
    heard, expected = normalised(utterance), normalised(expected)
    return next(_ends(heard, expected, {0}, whole=True), None) is not None


def sayings(speech, expected):
    """Each saying of expected in speech, as (start, end): it starts at a word's start and ends
    at a word's end."""
    expected = normalised(expected)
    found = []
    for start in range(len(speech) + 1):
        if start == 0 or speech[start - 1] == " ":
            end = next(_ends(speech, expected, {start}, whole=False), None)
            if end is not None:
                found.append((start, end))
    return found


def out_of_order(utterances, texts):
    """The first of texts that the utterances do not say, or say out of order, or None when
    they say them all in order. A text may be said more than once (as the page is read when it
    opens, and again as it is announced): the first sayings of the texts must come
    in order, and so must the last ones, so that a listener hears them in order whichever
    hearing they take."""
    speech = normalised(" ".join(utterances))
    first_end = last_end = 0
    for text in texts:
        if not normalised(text):
            continue
        found = sayings(speech, text)
        if not found or found[0][0] < first_end or found[-1][0] < last_end:
            return text
        first_end, last_end = found[0][1], found[-1][1]
    return None


def main(argv):
    if len(argv) < 3 or argv[1] not in ("utterance", "said"):
        print(__doc__, file=sys.stderr)
        return 2
    utterances = sys.stdin.read().splitlines()
    if argv[1] == "utterance":
        return 0 if any(utterance_says(u, argv[2]) for u in utterances) else 1
    wrong = out_of_order(utterances, argv[2:])
    if wrong is not None:
        print(f'not said, or said before the text before it: "{normalised(wrong)}"', file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
