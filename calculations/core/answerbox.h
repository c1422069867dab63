#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What an answer box is called and when it holds no answer, the same on every face: the window,
// the page, a learning platform and a class's marked answers.

// A box by its question and its place among the question's boxes, as the columns of a class's
// marked answers are headed: "2" where question 2 asks for one result, "2a" and "2b" where it
// asks for two. Each face names its controls after it ("answerbox2a" in the window, "answer2a" on
// the page), so that a box is found by the same name in all of them.
std::string answerBoxName(int question, int box, int boxCount);

// The same on a learning platform, whose interactions are identifiers that begin with a letter:
// "q2", "q2a". A question's worked answer, seen before any check, is the question's own: "q2".
std::string platformBoxId(int question, int box, int boxCount);
std::string platformQuestionId(int question);

// The blanks a box may hold: those of a keyboard (space, tab, the line ends) and the no-break
// spaces (plain, figure, thin and narrow) that phones, word processors and spreadsheets put in.
// The length in bytes of the blank at s[i], 0 where there is none.
std::size_t blankLength(std::string_view s, std::size_t i);

// A box of nothing but blanks holds no answer: beside a filled box it is still to be answered,
// in a class's answers it is no answer, and a platform is told of none.
bool isEmptyBox(std::string_view typed);
