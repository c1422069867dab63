"""The screen-reader tests' comparison of speech: what it forgives, and what it must not."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import heard  # noqa: E402

DEFICIT = "Energy deficit = 6.2 x 2 = 12.4 MJ"

# (row, what was announced, what the screen reader said, heard as said?)
UTTERANCES = [
    ("same bytes", DEFICIT, DEFICIT, True),
    ("full stop after a word in capitals", DEFICIT, DEFICIT + ".", True),
    ("role before it, full stop after it", "notification " + DEFICIT,
     "notification " + DEFICIT + ".", True),
    ("blanks spaced otherwise", "  1)  What is\ther BMI? ", "1) What is her BMI?", True),
    ("a mark between two lines", "12.4 MJ\n2) What", "12.4 MJ. 2) What", True),
    ("a mark and a blank at the ends", "12.4 MJ", " ,12.4 MJ .", True),
    ("a changed digit", DEFICIT, "Energy deficit = 6.2 x 2 = 12.5 MJ.", False),
    ("a changed letter", DEFICIT, "Energy deficit = 6.2 x 2 = 12.4 kJ.", False),
    ("a changed word", DEFICIT, "Energy surplus = 6.2 x 2 = 12.4 MJ", False),
    ("a word missing", DEFICIT, "Energy deficit = 6.2 x 2 = 12.4", False),
    ("a word more", DEFICIT, DEFICIT + " a day", False),
    ("another utterance before it", DEFICIT, "See answer 2 push button. " + DEFICIT, False),
    ("a mark added inside a number", "= 124 MJ", "= 12.4 MJ", False),
    ("a mark left out of a number", "= 12.4 MJ", "= 124 MJ", False),
    ("a mark changed inside a number", "= 12.4 MJ", "= 12,4 MJ", False),
    ("a symbol added", "12.4 MJ", "12.4 MJ =", False),
    ("a word split by a blank", "12.4 MJ", "12.4 M J", False),
    ("two words joined", "12.4 MJ 2) What", "12.4 MJ2) What", False),
    ("a blank in place of a mark", "76 / 2.3104", "76   2.3104", False),
    ("a minus sign before a number", "= 12.4 MJ", "= -12.4 MJ", False),
    ("a per cent sign after a number", "which is 15 water", "which is 15% water", False),
    ("a full stop before a number", "= 5 MJ", "= .5 MJ", False),
    ("a question mark after a word", "What is her BMI", "What is her BMI?", False),
]

LINES = ["For the purpose of these calculations", "which is 15% water,", "2) What is the yield (in MJ)?"]

# (row, what was said utterance by utterance, the announced lines, the first line missing or out
# of order, or None)
IN_ORDER = [
    ("one utterance", [" ".join(LINES)], LINES, None),
    ("one utterance a line", LINES, LINES, None),
    ("other speech around and between", ["Hide answer 1 push button.", LINES[0], "Orca.",
                                         LINES[1] + "", LINES[2] + ".", "See answer 2 push button"],
     LINES, None),
    ("bottom-up", list(reversed(LINES)), LINES, LINES[1]),
    ("the first line last", [LINES[1], LINES[2], LINES[0]], LINES, LINES[1]),
    ("a line missing", [LINES[0], LINES[2]], LINES, LINES[1]),
    ("a line cut short", [LINES[0], LINES[1], "2) What is the yield"], LINES, LINES[2]),
    ("a line heard only inside a longer number", ["Energy = 6.2 x 2"], ["2 x 2"], "2 x 2"),
    ("a line heard only inside a longer word", ["notifications"], ["notification"],
     "notification"),
    ("an ending in capitals and the full stop", [DEFICIT + ". 3) What is"], [DEFICIT, "3) What is"],
     None),
    ("blank lines are no text", LINES, ["", LINES[0], " ", LINES[2]], None),
    ("in order twice", LINES + LINES, LINES, None),
    ("in order, then again bottom-up", LINES + list(reversed(LINES)), LINES, LINES[1]),
    ("bottom-up, then again in order", list(reversed(LINES)) + LINES, LINES, LINES[1]),
]


class Heard(unittest.TestCase):
    def test_utterance(self):
        for row, announced, said, verdict in UTTERANCES:
            with self.subTest(row):
                self.assertIs(heard.utterance_says(said, announced), verdict)

    def test_in_order(self):
        for row, said, lines, wrong in IN_ORDER:
            with self.subTest(row):
                self.assertEqual(heard.out_of_order(said, lines), wrong)

    def test_command(self):
        import subprocess
        command = [sys.executable, os.path.join(os.path.dirname(heard.__file__), "heard.py")]
        said = "Slimming calculation: case 7.\nnotification " + DEFICIT + ".\n"
        for verb, texts, status in [("utterance", ["notification " + DEFICIT], 0),
                                    ("utterance", [DEFICIT], 1),
                                    ("said", ["Slimming calculation", DEFICIT], 0),
                                    ("said", [DEFICIT, "Slimming calculation"], 1)]:
            with self.subTest(verb=verb, texts=texts):
                run = subprocess.run(command + [verb] + texts, input=said, text=True,
                                     capture_output=True)
                self.assertEqual(run.returncode, status, run.stderr)


if __name__ == "__main__":
    unittest.main()
