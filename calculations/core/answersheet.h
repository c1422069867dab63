#pragma once

#include "classlist.h"
#include "classoverview.h"
#include "exercisescript.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A class's typed answers, as a teacher keeps them in a spreadsheet, marked as the screen marks
// them: the spreadsheet's file in, the same file out with a verdict beside every answer.

// One answer column: "3" where question 3 has one box, "2a" and "2b" where question 2 has two.
struct AnswerColumn {
    std::string name;
    int question = 0;
    int box = 0;
};

// The answer columns of an exercise, question by question, from how many boxes each has.
std::vector<AnswerColumn> answerColumns(const std::vector<int>& answerBoxCounts);

// What could not be marked, by its line in the input (from 1; a row that holds a line break in
// quotes counts from its first line): the file as a whole (nothing was marked), a column (carried
// through unmarked, its line the first) or a row (it keeps its cells, and its reason stands in
// its problem cell).
struct SheetProblem {
    enum class About { File, Column, Row };
    About about = About::Row;
    std::size_t line = 0;
    std::string message;
};

struct MarkedSheet {
    // The marked file: UTF-8, with the input's separator and line ends, and a byte order mark
    // where the input had one or was in another encoding, so that a spreadsheet takes it as
    // UTF-8. Empty where the file could not be read.
    std::string csv;
    // The cells of csv, row by row from its first, for a face that sets them out as a table;
    // each as given, without the apostrophe that keeps a spreadsheet from running it.
    std::vector<std::vector<std::string>> rows;
    std::vector<SheetProblem> problems;
    std::size_t markedRows = 0;   // student rows marked
    std::size_t unmarkedRows = 0; // student rows that could not be marked (each has a problem)
    std::vector<RowMarks> marks;  // one for each marked row, in order
    ClassOverview overview;       // classOverview(marks, the exercise's question count)
};

// Marks every row of a spreadsheet's file, given as its bytes as readSpreadsheet reads them (a
// comma in an answer is its decimal mark alone where the file writes the decimal comma). Its
// first row names the columns, in any order and any letter case: "case" (a case number) or
// "name" (a student of classList, compared as the list compares names, letter case aside), then
// the answer columns of answerColumns, each headed as teachers and platforms head them ("2a",
// "q2a", "Question 2a"). A missing column or an empty cell is an answer not given. Empty
// headings at the end of the first row are no columns; a row's cells past the last heading come
// out after the columns that marking adds, so that a long row makes no other row longer.
//
// The output has every row and every column of the input, in their order, each cell as given:
// after each answer column its verdict column ("Question 2a verdict"), in a teacher's words
// ("right", "not right", "cannot read: …"), then "right", the questions right, and "problem",
// why a row could not be marked. A verdict, right or problem column of an earlier marking is
// made again in its place, so that marking a marked file gives it again. Any other column is
// carried through, named once in problems. Each row is checked as a student checks the case,
// question by question in order, so an answer may be right from the row's own earlier answers.
// A cell that a spreadsheet would run as a formula ("=1+1", "+30.45", "@SUM(1)") is written with
// a leading apostrophe, and one so written is read without it; a plain number such as -0.16
// stays as it is.
MarkedSheet markAnswerSheet(std::string_view bytes, const ScriptMaker& makeScript,
                            const std::vector<ClassMember>* classList = nullptr);

// Why a class's answers of more than largestClassList bytes are refused, after the name a face
// gives them ("the answers 'class.csv'"), in casesheet's words and the teacher's page's alike.
std::string answersTooLarge(std::string_view named);
