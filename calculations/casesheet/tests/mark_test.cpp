/*
 * Feeds answer files as raw bytes to markAnswerSheet and compares the marked file, the problems
 * and the counts with results worked out by hand. The first table covers the reading and writing
 * of cells, and a small class checks the marks and the overview drawn from them. A second table
 * sends the same marking through runCaseSheet, with functions in memory for its input and output,
 * to check what goes to each stream and the exit status. The last test runs the real program and
 * has LibreOffice Calc convert its output, where Calc is installed. Expected texts are compared
 * byte for byte, so a changed message or line end fails here.
 */
#include "answersheet.h"
#include "casesheet.h"
#include "classlist.h"
#include "exercises.h"
#include "filetargets.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using testkit::PrintTo;
using About = SheetProblem::About;

// The answer columns of slimming as the messages list them. A row for cachexia, whose columns
// include 2a and 2b, cannot use this list or carried(), which ends with it.
const std::string answerList = "(1, 2, 3, 4, 5, 6, 7, 8)";
// The message expected for a column that has a heading but is neither the case nor an answer. It
// bears no line number, since it is reported once for the column and not for each row; the
// command's own prefix is added by the rows that need it.
std::string carried(const std::string& column)
{
    return "the column '" + column + "' is no answer of this exercise " + answerList +
           ": it is carried through unmarked";
}
// The end of the message for a case that cannot be used. The rows put the cell's text before it in
// quotes, as in 'x' or '1234567', the latter being a whole number but above 999999.
const std::string notACase = "is not a case: give a whole number from 0 to 999999";

// Excel's "Unicode text": UTF-16 LE behind its mark, of ASCII text here.
std::string utf16le(std::string_view text)
{
    // The two bytes of the mark come first, low byte before high, which is what tells the reader
    // the byte order.
    std::string bytes = "\xFF\xFE";
    // Each character becomes its own byte and a zero byte, so "1" gives 31 00. The braces append a
    // list of two characters; a string literal holding the zero would end at it and lose it.
    for (const char c : text)
        bytes += {c, '\0'};
    return bytes;
}

// One file to mark and all that marking it must give. A row whose csv is empty expects the file to
// be refused as a whole, or to be empty itself, and then has one problem about the file and no
// rows counted.
struct SheetRow {
    const char* name;
    // Must be a name that findExercise knows, because the test uses the pointer it returns at
    // once.
    std::string program;
    // The file's bytes as they would be on disk, in whatever encoding and with whatever line ends
    // the row is about.
    std::string input;
    // The whole marked file, with its byte order mark and line ends, not only the cells that
    // marking adds.
    std::string csv;
    // In the order they are reported: problems of columns come before problems of rows, and rows
    // follow the order of their lines.
    std::vector<std::pair<About, std::string>> problems;
    // Rows with a usable case, even when no answer is given: a line with 48213 alone counts here
    // and gets 0 right.
    std::size_t markedRows;
    // Rows that hold something but cannot be marked, such as an answer beside an empty case. Rows
    // of nothing but blanks count neither here nor in markedRows.
    std::size_t unmarkedRows;
    std::string classList{}; // names, where the rows name students
    // Marking the marked file gives it again, as a teacher who marks it twice expects.
    bool sameAgain = true;
};

// Holds no state of its own, so that every row is marked independently of the others.
class MarkedSheets : public testing::TestWithParam<SheetRow>
{
};

// Answers worked from each case's key: slimming case 48213 has a BMI of 30.1, adipose tissue
// of 30.45 MJ/kg and a week's loss of 2.4 kg; cachexia case 48213 a BMI of 15.8, a deficit of
// 7134.4 to 7425.6 kJ in all and 254.8 to 265.2 kJ a day. By name, with no class key, Ana Lima
// has slimming case 241538 (a BMI of 29.14 to 30.32 is right) and José case 632039 (30.57 to
// 31.8), so each answer is right for the student's own case alone.
TEST_P(MarkedSheets, KeepEveryCellAndMarkEveryAnswer)
{
    const SheetRow& row = GetParam();
    const Exercise& exercise = *findExercise(row.program);
    // The class key is empty, so each case follows from the program and the name alone. The
    // expected verdicts rest on that: José's 31 lies within 30.57 to 31.8 but would be not right
    // for Ana Lima, whose range ends at 30.32.
    const std::vector<ClassMember> members = row.classList.empty()
                                                 ? std::vector<ClassMember>{}
                                                 : readClassList(row.program, "", row.classList);
    // Marks any bytes under the row's conditions, so that the input and later the marked file go
    // through the same call. A null pointer says that there is no class list at all, which is what
    // makes a name column a reason to refuse the file.
    const auto marked = [&](std::string_view bytes) {
        return markAnswerSheet(bytes, exercise.makeScript,
                               row.classList.empty() ? nullptr : &members);
    };
    const MarkedSheet sheet = marked(row.input);
    EXPECT_EQ(sheet.csv, row.csv);
    // The problems are copied into pairs so that one comparison covers their kind, text, order and
    // number; a message given twice fails as a missing one does.
    std::vector<std::pair<About, std::string>> problems;
    for (const SheetProblem& p : sheet.problems)
        problems.emplace_back(p.about, p.message);
    EXPECT_EQ(problems, row.problems);
    EXPECT_EQ(sheet.markedRows, row.markedRows);
    EXPECT_EQ(sheet.unmarkedRows, row.unmarkedRows);
    // There is one entry of marks for each marked row and none for an unmarked one, so an index
    // into marks is not a line of the file once a row has been left out.
    EXPECT_EQ(sheet.marks.size(), row.markedRows);
    // The overview counts its students as an int, and the cast keeps signed and unsigned numbers
    // out of one comparison.
    EXPECT_EQ(sheet.overview.students, static_cast<int>(row.markedRows));
    // The second marking has to find its own verdict, right and problem columns and fill them
    // again instead of adding more. The row with the unclosed quote opts out: its cell is written
    // properly quoted, so a second reading finds a closed cell and must give a different reason
    // for not marking that line.
    if (row.sameAgain && !sheet.csv.empty()) {
        EXPECT_EQ(marked(sheet.csv).csv, sheet.csv);
    }
}

// Each answer gets a verdict column just after it, and right and problem go at the end unless the
// file has them already. The right column counts questions, not cells: in cachexia 7300 and 260
// are both needed for question 2, so with 15.8 for question 1 the three right cells give 2. A
// literal is split after the byte order mark because a hexadecimal escape takes every hexadecimal
// digit that follows, and the c of "case" is one.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkedSheets,
    testing::Values(
        SheetRow{"AnswersInQuestionOrder",
                 "slimming",
                 "case,1,2,3\n48213,30.1,30.45,2.4\n",
                 "case,1,1 verdict,2,2 verdict,3,3 verdict,right,problem\n"
                 "48213,30.1,right,30.45,right,2.4,right,3,\n",
                 {},
                 1,
                 0},
        // Excel writes empty headings after the last, and cells under them.
        SheetRow{"HeadingsAsTeachersAndPlatformsWriteThem",
                 "cachexia",
                 "CASE,Question 2a, q 2B ,Q1,,\n48213,7300,260,15.8,,\n",
                 "CASE,Question 2a,Question 2a verdict, q 2B ,q 2B verdict,Q1,Q1 verdict,right,"
                 "problem\n48213,7300,right,260,right,15.8,right,2,\n",
                 {},
                 1,
                 0},
        // As Excel saves CSV in most of Europe: "7,300" is 7.3 there (right in MJ, where the
        // question names no unit), not 7300, and "-15,8" a plain number.
        SheetRow{"SemicolonsAndDecimalCommas",
                 "cachexia",
                 "case;1;2a;2b\r\n48213;15,8;7,300;260\r\n48213;-15,8;;\r\n",
                 "case;1;1 verdict;2a;2a verdict;2b;2b verdict;right;problem\r\n"
                 "48213;15,8;right;7,300;right in MJ;260;right;2;\r\n"
                 "48213;-15,8;not right;;;;;0;\r\n",
                 {},
                 2,
                 0},
        // Read in another encoding, written in UTF-8 behind its mark, which tells a spreadsheet so.
        SheetRow{"UnicodeTextOfExcel",
                 "slimming",
                 utf16le("case\t1\r\n48213\t30.1\r\n"),
                 "\xEF\xBB\xBF"
                 "case\t1\t1 verdict\tright\tproblem\r\n48213\t30.1\tright\t1\t\r\n",
                 {},
                 1,
                 0},
        SheetRow{"Windows1252",
                 "slimming",
                 "name;1\nJos\xE9;31\n",
                 "\xEF\xBB\xBF"
                 "name;1;1 verdict;right;problem\nJos\xC3\xA9;31;right;1;\n",
                 {},
                 1,
                 0,
                 "Jos\xC3\xA9\n"},
        SheetRow{"OldMacLineEnds",
                 "slimming",
                 "case,1\r48213,30.1\r",
                 "case,1,1 verdict,right,problem\r48213,30.1,right,1,\r",
                 {},
                 1,
                 0},
        SheetRow{"ColumnsInAnyOrderSomeLeftOut",
                 "slimming",
                 "3,Case,1\n2.4,48213,33\n",
                 "3,3 verdict,Case,1,1 verdict,right,problem\n2.4,right,48213,33,not right,1,\n",
                 {},
                 1,
                 0},
        SheetRow{"EmptyCellsShortRowsAndBlankLines",
                 "slimming",
                 "case,1,2\n48213,,30.45\n48213\n\n,\n",
                 "case,1,1 verdict,2,2 verdict,right,problem\n48213,,,30.45,right,1,\n"
                 "48213,,,,,0,\n\n,,,,,,\n",
                 {},
                 2,
                 0},
        // Cells of blanks alone, no-break spaces among them, are empty: the row is no student.
        SheetRow{"RowOfBlanksIsNoStudent",
                 "slimming",
                 "case,1\n\u00a0, \u2007\n",
                 "case,1,1 verdict,right,problem\n\u00a0, \u2007,,,\n",
                 {},
                 0,
                 0},
        SheetRow{"WindowsLineEndsAndByteOrderMarkKept",
                 "slimming",
                 "\xEF\xBB\xBF"
                 "case,1\r\n48213,30.1\r\n",
                 "\xEF\xBB\xBF"
                 "case,1,1 verdict,right,problem\r\n48213,30.1,right,1,\r\n",
                 {},
                 1,
                 0},
        SheetRow{"TwoResultsOfAQuestionEachMarked",
                 "cachexia",
                 "case,2b,2a,1\n48213,260,7300,15.8\n48213,,7300,15.8\n48213,260,9000,\n",
                 "case,2b,2b verdict,2a,2a verdict,1,1 verdict,right,problem\n"
                 "48213,260,right,7300,right,15.8,right,2,\n"
                 "48213,,,7300,right,15.8,right,1,\n"
                 "48213,260,right,9000,not right,,,0,\n",
                 {},
                 3,
                 0},
        // 75.6 MJ a week over the row's own 33 MJ/kg is 2.29 kg; 7.3 kJ and 0.26 kJ are right
        // in MJ.
        SheetRow{"VerdictsInTheTeachersWordsFollowThrough",
                 "slimming",
                 "case,2,3\n48213,33,2.3\n",
                 "case,2,2 verdict,3,3 verdict,right,problem\n"
                 "48213,33,not right,2.3,right from their answer to question 2,1,\n",
                 {},
                 1,
                 0},
        // Question 2 names no unit, question 3 asks for MJ a day: 1185 kcal is 4958 kJ.
        SheetRow{"VerdictsInTheTeachersWordsUnits",
                 "cachexia",
                 "case,1,2a,2b,3\n48213,15.8 stone,7.3,0.26 kj,1185 kcal/day\n",
                 "case,1,1 verdict,2a,2a verdict,2b,2b verdict,3,3 verdict,right,problem\n"
                 "48213,15.8 stone,cannot read: an unknown unit,7.3,right in MJ,0.26 kj,"
                 "right but in MJ,1185 kcal/day,right but in kcal,2,\n",
                 {},
                 1,
                 0},
        // A cell of no-break spaces alone is an empty box, no answer, as it is in the window and
        // on the page; question 6, a PAL, takes no unit.
        SheetRow{"VerdictsInTheTeachersWordsCannotRead",
                 "slimming",
                 "case,1,6\n48213,\u00a0\u202f,1.5 zz\n",
                 "case,1,1 verdict,6,6 verdict,right,problem\n"
                 "48213,\u00a0\u202f,,1.5 zz,cannot read: something after the number,0,\n",
                 {},
                 1,
                 0},
        // 7600 kJ in all is not right, and 7600 / 28 = 271.4 kJ a day.
        SheetRow{"VerdictsInTheTeachersWordsReadAsFollowThrough",
                 "cachexia",
                 "case,2a,2b\n48213,7600,0.271\n",
                 "case,2a,2a verdict,2b,2b verdict,right,problem\n"
                 "48213,7600,not right,0.271,right in MJ from their answer to question 2,0,\n",
                 {},
                 1,
                 0},
        SheetRow{"QuotedCellsWithCommasQuotesAndLineBreaks",
                 "slimming",
                 "case,note,1\n\"48213\",\"said \"\"hi\"\",\r\nthen left\",\"30,1\"\n",
                 "case,note,1,1 verdict,right,problem\n"
                 "48213,\"said \"\"hi\"\",\r\nthen left\",\"30,1\",right,1,\n",
                 {{About::Column, carried("note")}},
                 1,
                 0},
        // A teacher's own sheet: each student's name beside the case given them, and no class
        // list to find a case from a name.
        SheetRow{"NamesBesideCasesAreTheTeachers",
                 "slimming",
                 "Name,Case,1\nAna,48213,30.1\n",
                 "Name,Case,1,1 verdict,right,problem\nAna,48213,30.1,right,1,\n",
                 {{About::Column, carried("Name")}},
                 1,
                 0},
        // As a spreadsheet takes it: one character, which opens nothing.
        SheetRow{"StrayQuoteIsACharacter",
                 "slimming",
                 "case,1,height\n48213,30.1,5\"4 tall\n48213,3\n",
                 "case,1,1 verdict,height,right,problem\n48213,30.1,right,\"5\"\"4 tall\",1,\n"
                 "48213,3,not right,,0,\n",
                 {{About::Column, carried("height")}},
                 2,
                 0},
        SheetRow{"EarlierMarkingMadeAgainInItsPlace",
                 "slimming",
                 "Right,case,Q1 verdict,Q1,Problem\n0,48213,not right,30.1,old\n"
                 "3,x,right,30.1,\n",
                 "Right,case,Q1 verdict,Q1,Problem\n1,48213,right,30.1,\n"
                 ",x,,30.1,'x' " +
                     notACase + "\n",
                 {{About::Row, "line 3: 'x' " + notACase}},
                 1,
                 1},
        // Every column that is no answer, each named once however many rows it has: column C
        // has a cell and no heading, and the cells past the last heading stand after those that
        // marking adds, so that no other row grows.
        SheetRow{"OtherColumnsCarriedAndNamedOnce",
                 "slimming",
                 "group,case,,1,notes,Q9,,\n3b,48213,a,30.1,late,1,,x\n3b,48213,,33,,2\n",
                 "group,case,,1,1 verdict,notes,Q9,right,problem\n"
                 "3b,48213,a,30.1,right,late,1,1,,,x\n3b,48213,,33,not right,,2,0,\n",
                 {{About::Column, carried("group")},
                  {About::Column, "column C has no heading: it is carried through unmarked"},
                  {About::Column, carried("notes")},
                  {About::Column, carried("Q9")},
                  {About::Column, "columns from H on have no heading: their cells are carried "
                                  "through unmarked, after the problem column"}},
                 2,
                 0},
        // An unclosed quote holds nothing after its line.
        SheetRow{"UnmarkedRowsKeepTheirCellsAndSayWhy",
                 "slimming",
                 "case,1\n1234567,30.1\n ,30.1\n48213,30.1,2\n\"48213,30.1\n48213,30.1\n",
                 "case,1,1 verdict,right,problem\n1234567,30.1,,,'1234567' " + notACase +
                     "\n ,30.1,,,no case given\n48213,30.1,right,1,,2\n"
                     "\"\"\"48213\",30.1,,,the quote that opens cell 1 is never closed\n"
                     "48213,30.1,right,1,\n",
                 {{About::Column, "columns from C on have no heading: their cells are carried "
                                  "through unmarked, after the problem column"},
                  {About::Row, "line 2: '1234567' " + notACase},
                  {About::Row, "line 3: no case given"},
                  {About::Row, "line 5: the quote that opens cell 1 is never closed"}},
                 2,
                 3,
                 "",
                 false},
        // Each cell that a spreadsheet would run, case, answer or any other; "'+30.1" is read as
        // the "+30.1" it stands for; a plain negative number runs nothing.
        SheetRow{
            "FormulasWrittenAsText",
            "slimming",
            "case,1,2,3,note\n=1+1,30.1,,,\n48213,+30.45,-0.16,@SUM(1),\"\tx\"\n"
            "48213,-1+2,\"\rx\",-2,\"=HYPERLINK(\"\"http://example.org\"\",\"\"x\"\")\"\n"
            "48213,'+30.1,,,'-0.16\n",
            "case,1,1 verdict,2,2 verdict,3,3 verdict,note,right,problem\n"
            "'=1+1,30.1,,,,,,,,'=1+1' " +
                notACase +
                "\n"
                "48213,'+30.45,right,-0.16,not right,'@SUM(1),cannot read: not a number,'\tx,1,\n"
                "48213,'-1+2,cannot read: not a number,\"'\rx\",cannot read: not a number,-2,"
                "not right,\"'=HYPERLINK(\"\"http://example.org\"\",\"\"x\"\")\",0,\n"
                "48213,'+30.1,right,,,,,'-0.16,1,\n",
            {{About::Column, carried("note")}, {About::Row, "line 2: '=1+1' " + notACase}},
            3,
            1},
        SheetRow{
            "NamesFoundAsATeacherReadsThem",
            "slimming",
            "name,1\nana  LIMA,29.5\nJOSE\xCC\x81,31\nZed,30.1\nBo,\n",
            "name,1,1 verdict,right,problem\nana  LIMA,29.5,right,1,\nJOSE\xCC\x81,31,right,1,\n"
            "Zed,30.1,,,'Zed' is no name on the class list\nBo,,,0,\n",
            {{About::Row, "line 4: 'Zed' is no name on the class list"}},
            3,
            1,
            "Ana Lima\nJos\xC3\xA9\nBo\n"},
        SheetRow{"Empty",
                 "slimming",
                 "",
                 "",
                 {{About::File, "the file is empty: the first line names the columns, such as "
                                "case, 1, 2, 3, 4, 5, 6, 7, 8"}},
                 0,
                 0},
        SheetRow{"NoCaseColumn",
                 "slimming",
                 "Q1;Q2;Q3;;\n30,1;30,45;2,4\n",
                 "",
                 {{About::File, "the first line has no column named case or name: found "
                                "Q1;Q2;Q3 separated by semicolons"}},
                 0,
                 0},
        SheetRow{"AnswerTwice",
                 "slimming",
                 "case,1,Q1\n48213,30.1,30\n",
                 "",
                 {{About::File, "the first line has two columns for answer 1, '1' and 'Q1'; keep "
                                "one"}},
                 0,
                 0},
        SheetRow{"NameWithoutAClassList",
                 "slimming",
                 "name,1\nAna,30\n",
                 "",
                 {{About::File, "the first line names students by name, which needs their class "
                                "list"}},
                 0,
                 0}),
    testkit::rowName);

// The class of a small file, worked by hand: question 1 answered by 2 and right for both,
// question 2 by 3 and right for 2 (33 is not right), question 3 by 2 and right for 1; the
// students have 3, 1 and 1 right.
const std::string smallClass = "case,1,2,3\n48213,30.1,30.45,2.4\n48213,30.1,33,\n48213,,30.45,9\n";
// An empty answer gets an empty verdict, so it is told apart from a wrong one: the second
// student's question 3 stays blank, while the third student's 9 is not right. The last two columns
// are the number right and an empty problem.
const std::string smallClassMarked =
    "case,1,1 verdict,2,2 verdict,3,3 verdict,right,problem\n"
    "48213,30.1,right,30.45,right,2.4,right,3,\n48213,30.1,right,33,not right,,,1,\n"
    "48213,,,30.45,right,9,not right,1,\n";
// A share is taken of those who answered, not of the class: question 2 has 2 of 3, or 67 %. A
// question that nobody answered shows a dash and cannot be the hardest, so question 3 with 1 of 2
// is named and not question 4. The mean is 5 / 3, rounded to 1.7, and the median of 1, 1 and 3 is
// 1.
const std::string smallClassOverview = "question  answered  right  share\n"
                                       "       1         2      2  100 %\n"
                                       "       2         3      2   67 %\n"
                                       "       3         2      1   50 %\n"
                                       "       4         0      0      -\n"
                                       "       5         0      0      -\n"
                                       "       6         0      0      -\n"
                                       "       7         0      0      -\n"
                                       "       8         0      0      -\n"
                                       "3 students marked; questions right: mean 1.7 of 8, "
                                       "median 1 of 8\n"
                                       "hardest: question 3, 1 of 2 right\n";

// Checks the marks behind the overview as well as its text, since a total can come out right from
// marks that belong to the wrong question.
TEST(MarkedOverview, CountsTheClassQuestionByQuestion)
{
    const MarkedSheet sheet = markAnswerSheet(smallClass, findExercise("slimming")->makeScript);
    // Stops the test here when a student is missing, because the loop below indexes the second
    // entry.
    ASSERT_EQ(sheet.marks.size(), 3u);
    // Answered and right for the second student's first three questions: 30.1 is right, 33 is
    // answered but not right, and the empty cell is neither.
    const std::vector<std::pair<bool, bool>> second = {{true, true}, {true, false}, {false, false}};
    for (std::size_t q = 0; q < second.size(); ++q) {
        // Marks are indexed from 0 and questions are numbered from 1, hence the q + 1 in the
        // message.
        EXPECT_EQ(sheet.marks[1][q].answered, second[q].first) << "question " << q + 1;
        EXPECT_EQ(sheet.marks[1][q].right, second[q].second) << "question " << q + 1;
    }
    EXPECT_EQ(overviewText(sheet.overview), smallClassOverview);
}

// One run of the command: what it is given, what it must write to each stream and the status it
// must return.
struct MarkRow {
    const char* name;
    // The arguments after the name of the command itself, beginning with the exercise.
    std::vector<std::string> args;
    std::string answers; // standard input
    // Standard output carries the marked file and nothing else, so it is empty whenever the
    // answers are refused or cannot be written.
    std::string out;
    // Standard error carries the problems first and then the overview, or the refusal alone.
    std::string err;
    // 0 when all was marked, 1 when a row or column was not marked or the output could not be
    // written, 2 when the choices or the answers were refused.
    int status;
    std::string classList{};   // any file named
    std::string outputFault{}; // why standard output cannot be written, where it cannot
};

// Holds no state; the test builds fresh input and output for every row.
class Marking : public testing::TestWithParam<MarkRow>
{
};

// Runs the command within the test's own process, with functions that keep the streams in memory,
// so that a write can be made to fail on request and the order of messages can be compared
// exactly.
TEST_P(Marking, PrintsTheMarkedFileAndTheClassAndSaysHowItWent)
{
    const MarkRow& row = GetParam();
    std::string out;
    // Plays standard output. With a fault set it keeps no bytes, passes the reason on and returns
    // false; otherwise it appends, so that output written in several pieces still adds up to the
    // whole text.
    const CaseSheetOutput output{[&](std::string_view bytes, std::string& error) {
                                     error = row.outputFault;
                                     if (row.outputFault.empty())
                                         out += bytes;
                                     return row.outputFault.empty();
                                 },
                                 {}};
    // The first function gives standard input and the second gives any file by its path. The path
    // is ignored, so a row can name only one file's content, and neither function reports a
    // failure.
    const CaseSheetInput input{[&](std::string& text, std::string&) {
                                   text = row.answers;
                                   return true;
                               },
                               [&](const std::string&, std::string& text, std::string&) {
                                   text = row.classList;
                                   return true;
                               }};
    std::ostringstream err;
    // The run fills out and err, so it has to come before both comparisons. All three checks are
    // made even when one fails, since a wrong status is easiest to understand beside the messages.
    EXPECT_EQ(runCaseSheet(row.args, output, err, {}, input), row.status);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(err.str(), row.err);
}

// The usual arguments of a row: slimming, with the answers read from standard input.
const std::vector<std::string> slimming = {"slimming", "--mark", "-"};
// Stands before each problem of the answers, one problem a line. A refusal of the options
// themselves begins with the command's name alone and ends by pointing to --help.
const std::string onInput = "casesheet: the answers on standard input: ";

// The rows go from status 0 to 1 to 2. When the output cannot be written the overview is still
// printed, after the reason. The file that is too large has 7 bytes of heading line before
// largestClassList digits, so it passes that limit by 7 bytes. Of the rows with a problem, the
// unmarked x is missing from the overview, which counts 1 student.
INSTANTIATE_TEST_SUITE_P(
    Sheets, Marking,
    testing::Values(
        MarkRow{"AllMarked", slimming, smallClass, smallClassMarked, smallClassOverview, 0},
        MarkRow{"ARowAndAColumnNotMarked", slimming, "case,1,notes\n48213,30.1,ok\nx,30.1,\n",
                "case,1,1 verdict,notes,right,problem\n48213,30.1,right,ok,1,\n"
                "x,30.1,,,,'x' " +
                    notACase + "\n",
                onInput + carried("notes") + "\n" + onInput + "line 3: 'x' " + notACase + "\n" +
                    "question  answered  right  share\n"
                    "       1         1      1  100 %\n" +
                    [] {
                        // Builds the lines of questions 2 to 8, which nobody answered, within the
                        // expression that makes the row. Seven blanks and one digit fill the
                        // column of the question number, so this works for numbers below 10 only.
                        std::string unanswered;
                        for (int q = 2; q <= 8; ++q)
                            unanswered +=
                                "       " + std::to_string(q) + "         0      0      -\n";
                        return unanswered;
                    }() +
                    "1 student marked; questions right: mean 1 of 8, median 1 of 8\n"
                    "hardest: question 1, 1 of 1 right\n",
                1},
        MarkRow{"OutputNotWritten", slimming, smallClass, "",
                "casesheet: could not write the marked answers: No space left on device\n" +
                    smallClassOverview,
                1, "", "No space left on device"},
        MarkRow{"NothingRead", slimming, "1,2\n30.1,30.45\n", "",
                onInput + "the first line has no column named case or name: found 1,2 "
                          "separated by commas\n",
                2},
        MarkRow{"LargerThanAClass", slimming, "case,1\n" + std::string(largestClassList, '1'), "",
                onInput + "they are larger than 1 MiB; give a class's answers, a student a row\n",
                2},
        MarkRow{"NameColumnWithoutAClassList", slimming, "name,1\nAna,30\n", "",
                onInput + "the first line names students by name, which needs their class list\n",
                2},
        MarkRow{"ListAndAnswersBothOnStandardInput",
                {"slimming", "--mark", "-", "--class", "-"},
                "name,1\nBo,30\n",
                "",
                "casesheet: --class and --mark cannot both read standard input; give one a file "
                "(try casesheet --help)\n",
                2,
                "Bo\n"},
        MarkRow{"NotBesideASheet",
                {"slimming", "--mark", "-", "--case", "3"},
                "",
                "",
                "casesheet: --mark marks the answers of the cases that its rows name, and prints "
                "no sheet; leave out --case (try casesheet --help)\n",
                2}),
    testkit::rowName);

// Reads the file byte for byte, without any change of line ends. A file that cannot be opened
// gives an empty string, so a caller must check that it found something.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The marked file as LibreOffice Calc opens it: nothing a student or a teacher typed runs, and
// each such cell reads as the text typed, behind the apostrophe; a plain negative number stays
// a number.
TEST(MarkedFileInASpreadsheet, RunsNoFormulaAndKeepsEveryAnswerReadable)
{
    // The test needs a program that many machines lack, so it is skipped there and not failed.
    if (access("/usr/bin/soffice", X_OK) != 0)
        GTEST_SKIP() << "LibreOffice Calc is not installed (Debian's libreoffice-calc-nogui)";
    const filetargets::Folder folder;
    filetargets::ProcessOptions options;
    // Has a formula in the case, in answers and in a carried column, the tab that can hide one,
    // and one negative number that must stay a number.
    options.input = "case,1,2,3,note\n=1+1,30.1,,,\n48213,+30.45,-0.16,@SUM(1),\"\tx\"\n"
                    "48213,-1+2,30.45,,\"=HYPERLINK(\"\"http://example.org\"\",\"\"x\"\")\"\n";
    // The marked file goes straight from the program's standard output to the folder where Calc
    // will read it.
    options.outputFile = folder.path() + "/marked.csv";
    const filetargets::ProcessRun marked =
        filetargets::runProcess({CASESHEET, "slimming", "--mark", "-"}, options);
    // Status 1 is the expected one: '=1+1 is not a case, so its row is not marked, and the note
    // column is carried through.
    ASSERT_EQ(marked.status, 1) << marked.err;

    // The profile inside the folder keeps this run apart from the user's own LibreOffice settings
    // and from an instance already open. The fods format is a single XML text, so the cells can be
    // searched for as strings.
    const filetargets::ProcessRun converted = filetargets::runProcess(
        {"/usr/bin/soffice", "--headless", "--norestore",
         "-env:UserInstallation=file://" + folder.path() + "/profile", "--convert-to", "fods",
         "--outdir", folder.path(), folder.path() + "/marked.csv"});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::string fods = fileText(folder.path() + "/marked.fods");
    // Guards the next check: an empty or missing file has no formula either and would pass it.
    ASSERT_NE(fods.find("<table:table-cell"), std::string::npos) << converted.out;
    EXPECT_EQ(fods.find("table:formula="), std::string::npos);
    // Each text is matched from the opening to the closing tag of its paragraph, so the cell must
    // hold exactly what was typed after the apostrophe. XML writes the apostrophe and quotes as
    // entities, and this format writes a tab as an element.
    for (const char* typed :
         {"&apos;=1+1</text:p>", "&apos;+30.45</text:p>", "&apos;@SUM(1)</text:p>",
          "&apos;<text:tab/>x</text:p>", "&apos;-1+2</text:p>",
          "&apos;=HYPERLINK(&quot;http://example.org&quot;,&quot;x&quot;)</text:p>"})
        EXPECT_NE(fods.find(std::string("<text:p>") + typed), std::string::npos) << typed;
    // The value type float shows that -0.16 was taken as a number; with an apostrophe before it,
    // it would have been text.
    EXPECT_NE(fods.find("office:value-type=\"float\" office:value=\"-0.16\""), std::string::npos);
}

} // namespace
