#pragma once

#include "classlist.h"
#include "exercisescript.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A class's typed answers, as a teacher keeps them in a spreadsheet, marked as the screen marks
// them: CSV in (UTF-8, RFC 4180), the same CSV out with a verdict beside every answer.

// One answer column: "3" where question 3 has one box, "2a" and "2b" where question 2 has two.
struct AnswerColumn {
    std::string name;
    int question = 0;
    int box = 0;
};

// The answer columns of an exercise, question by question, from how many boxes each has.
std::vector<AnswerColumn> answerColumns(const std::vector<int>& answerBoxCounts);

// A row that could not be marked, or a first line that cannot be read, by its line in the input
// (from 1; a row that holds a line break in quotes counts from its first line).
struct SheetProblem {
    std::size_t line = 0;
    std::string message;
};

struct MarkedSheet {
    std::string csv;
    // The cells of csv, row by row from its first, for a face that sets them out as a table.
    std::vector<std::vector<std::string>> rows;
    std::vector<SheetProblem> problems;
};

// Marks every row of csv. Its first row names the columns, in any order: "case" (a case number)
// or "name" (a student of classList, compared as the list compares names, letter case aside),
// then the answer columns of answerColumns; other columns are carried through as they are, and
// verdict and "right" columns of an earlier marking are made again. A missing column or an empty
// cell is an answer not given.
// The output has the same columns with each answer's verdict column ("2a verdict") after it and
// a last column "right", the questions right; each row is checked as a student checks the case,
// question by question in order, so an answer may be right from the row's own earlier answers.
// A row that cannot be marked keeps its cells, its verdicts are left empty and it is named in
// problems; every other row is still marked. The output keeps the input's line ends (CRLF or
// LF) and its byte order mark. Where the first row cannot be read, the output is empty.
MarkedSheet markAnswerSheet(std::string_view csv, const ScriptMaker& makeScript,
                            const std::vector<ClassMember>* classList = nullptr);
